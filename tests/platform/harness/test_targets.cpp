/*
 * Checks how a harness finds things to press on the canvas and things to look at in the scene. The
 * canvas tests build widgets from JSON and compare pixel positions on a 1280 x 720 screen, whose
 * centre is the origin of the widget positions. The viewing tests turn a player towards an
 * object's aim point, then confirm the result by projecting that point to the screen and by
 * casting a ray back through the same pixel.
 */
#include "platform/harness/scene_probe.hpp"
#include "platform/harness/targets.hpp"
#include "platform/physics/camera.hpp"
#include "platform/physics/raycast.hpp"
#include "platform/ui/ui_fixture.hpp"

#include <string>
#include <vector>

namespace {

using engine::Vec2;
using engine::Vec3;
using ui_testing::canvas;
using ui_testing::widget;

class HarnessTargetsTest : public ui_testing::UiTest {};

const nlohmann::json image = {{"type", "Image"}};

TEST_F(HarnessTargetsTest, TouchTargetsAreTheActiveControlsThatReachOntoTheScreen) {
    const nlohmann::json pressable = nlohmann::json::array({image, {{"type", "Button"}}});
    nlohmann::json off = widget("Off", {0, 200}, {100, 100}, pressable);
    off["active"] = false;
    // Cover has no button and comes after Under, so it is no target itself but lies over Under's
    // centre. Away is centred at x = 640 + 2000, well past the right edge at 1280.
    build(canvas("Hud", {widget("Play", {100, 50}, {100, 100}, pressable),
                         widget("Under", {-300, 0}, {100, 100}, pressable),
                         widget("Cover", {-300, 0}, {200, 200}, {image}),
                         widget("Away", {2000, 0}, {100, 100}, pressable),
                         widget("Edge", {-640, 0}, {100, 100}, pressable),
                         widget("Picture", {300, 0}, {100, 100}, {image}), off}));
    runFrames(1);

    // The defaulted comparison lets whole vectors be compared, so the order of the targets is
    // checked too.
    struct Seen {
        std::string name;
        engine::ScreenRect rect;
        bool takesCentre;
        bool operator==(const Seen&) const = default;
    };
    std::vector<Seen> seen;
    for (const engine::TouchTarget& target : engine::touchTargets(runtime)) {
        seen.push_back({target.name, target.rect, target.takesCentre});
    }
    // Rectangles start at their lowest corner: Play is centred at (640 + 100, 360 + 50) = (740,
    // 410), and half its size less gives (690, 360).
    const std::vector<Seen> expected = {
        {"Play", {{690, 360}, {100, 100}}, true},
        {"Under", {{290, 310}, {100, 100}}, false}, // the picture over it takes the press
        {"Edge", {{-50, 310}, {100, 100}}, true},   // half off the screen still counts
    };
    EXPECT_EQ(seen, expected);
}

TEST_F(HarnessTargetsTest, AWidgetIsFoundByNameOnlyWhileActiveAndOnACanvas) {
    nlohmann::json hidden = widget("Start", {-300, 0}, {100, 100}, {image});
    hidden["active"] = false;
    build(canvas("Hud", {hidden, widget("Start", {100, 50}, {100, 100}, {image}),
                         widget("Gone", {0, 0}, {10, 10}, {image})}));
    // Loose has an image but no canvas above it, so it has no place on the screen.
    build({{"name", "Loose"}, {"components", {image}}});
    runtime.world().findByName("Gone")->setActive(false);

    struct FindCase {
        const char* name;
        std::optional<Vec2> centre;
    };
    const std::vector<FindCase> cases = {
        {"Start", Vec2{740, 410}}, // the active one of two
        {"Gone", std::nullopt},
        {"Loose", std::nullopt},
        {"Nobody", std::nullopt},
    };
    for (const FindCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(engine::widgetCentreByName(runtime.world(), c.name, 1280, 720), c.centre);
    }
}

TEST_F(HarnessTargetsTest, AViewerTurnedToFaceAnObjectSeesItsAimPointAtTheScreenCentre) {
    // This camera is built before the player's and sits on layer 5, so gameCamera has to pass it
    // over to return Eye.
    build({{"name", "UiCamera"}, {"layer", 5}, {"components", {{{"type", "Camera"}}}}});
    // The camera sits 0.5 above the player, so the angles have to be taken from the eye; taken
    // from the player's own position they would miss the screen centre.
    auto& player = build(
        {{"name", "Player"},
         {"children",
          {{{"name", "Eye"}, {"position", {0, 0.5, 0}}, {"components", {{{"type", "Camera"}}}}}}}});
    build({{"name", "Door"},
           {"position", {10, 0, 10}},
           {"components", {{{"type", "BoxCollider"}, {"center", {0, 2, 0}}}}}});
    build({{"name", "Lamp"},
           {"position", {-3, 0, -8}},
           {"children",
            {{{"name", "Shade"},
              {"position", {0, -4, 0}},
              {"components", {{{"type", "BoxCollider"}}}}}}}});
    // Above and slightly behind the eye: 5.5 up and 1 back, so the view has to turn round and look
    // up by about 80 degrees.
    build({{"name", "Mark"}, {"position", {0, 6, -1}}});

    engine::Camera* camera = engine::gameCamera(runtime.world());
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->object().name(), "Eye");

    struct AimCase {
        const char* name;
        Vec3 aim;
        bool hasCollider;
    };
    const std::vector<AimCase> cases = {
        {"Door", {10, 2, 10}, true},  // the collider's centre, not the position
        {"Lamp", {-3, -4, -8}, true}, // a child's collider
        {"Mark", {0, 6, -1}, false},  // no collider: its position
    };
    for (const AimCase& c : cases) {
        SCOPED_TRACE(c.name);
        engine::SceneObject* target = runtime.world().findByName(c.name);
        Vec3 aim = engine::aimPointOf(*target);
        EXPECT_NEAR((aim - c.aim).length(), 0, 1e-4f);

        // The player keeps the turn from the case before, so the result must not depend on where
        // it was facing.
        engine::turnToFace(player, *camera, aim);
        Vec3 seen = camera->worldToScreenPoint(aim, 1280, 720);
        EXPECT_NEAR(seen.x, 640, 0.01f);
        EXPECT_NEAR(seen.y, 360, 0.01f);
        // A point straight behind the camera can also project to the centre; the positive depth
        // rules that out.
        EXPECT_GT(seen.z, 0);
        if (c.hasCollider) {
            auto hit =
                engine::raycast(runtime.world(), camera->screenPointToRay({640, 360}, 1280, 720));
            ASSERT_TRUE(hit);
            // The ray may hit a child, as with Lamp's Shade, so the roots are compared.
            EXPECT_EQ(&hit->object->root(), target);
        }
    }
}

TEST_F(HarnessTargetsTest, FacingAnglesAreDegreesInTheEnginesConvention) {
    struct AngleCase {
        Vec3 target;
        engine::Euler angles;
    };
    // Headings and upward pitches come out within 0 to 360: a target to the left gives 270, not
    // -90, and one 45 degrees up gives 315. Straight down leaves the heading open, and 0 is
    // expected.
    const std::vector<AngleCase> cases = {
        {{0, 0, 5}, {0, 0, 0}},    {{5, 0, 0}, {0, 90, 0}},
        {{-5, 0, 0}, {0, 270, 0}}, {{0, -5, 5}, {45, 0, 0}}, // below: positive pitch looks down
        {{0, 5, 5}, {315, 0, 0}},                            // above
        {{0, -3, 0}, {90, 0, 0}},                            // straight down
    };
    for (const AngleCase& c : cases) {
        engine::Euler a = engine::facingAngles({0, 0, 0}, c.target);
        EXPECT_NEAR(a.pitch, c.angles.pitch, 1e-3f);
        EXPECT_NEAR(a.heading, c.angles.heading, 1e-3f);
        EXPECT_EQ(a.roll, 0);
    }
}

} // namespace
