// click, look-at and tap-object played on a small scene with a button, a camera and colliders.

#include "platform/harness/script_player.hpp"
#include "platform/harness/targets.hpp"
#include "platform/physics/camera.hpp"
#include "platform/physics/raycast.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/rect_layout.hpp"
#include "support/engine_fixture.hpp"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Casts a ray from the game camera through every finger that goes down, as the player view
// does, and notes what it hit.
class TapJournal : public engine::Behaviour {
public:
    std::vector<std::string> hits;

    void tick() override {
        for (const engine::Touch& touch : runtime().input().touches) {
            // A finger stays in the touch list for several frames, so counting other phases too
            // would note one tap more than once.
            if (touch.phase != engine::TouchPhase::Began) {
                continue;
            }
            engine::Camera* camera = engine::gameCamera(runtime().world());
            auto hit = engine::raycast(runtime().world(), camera->screenPointToRay(touch.position));
            // A ray that misses is noted as well, so a tap that lands beside its target shows up
            // in the list instead of vanishing.
            hits.push_back(hit ? hit->object->name() : "nothing");
        }
    }
};

class ScriptTargetsTest : public testing_support::EngineTest {
public:
    ScriptTargetsTest() {
        // The scene comes first, because StartButton is looked up in it a few lines below.
        runtime.scenes().loadNow("app_harness");
        journal = &makeObject("Journal").addComponent<TapJournal>();
        engine::SceneObject* start = runtime.world().findByName("StartButton");
        start->getComponent<engine::Button>()->onClick.subscribe([this] { ++clicks; });
    }

    // Thirty frames are half a second, enough for the latest line used here, at 0.2 s. The
    // player's finish is not called, so a check timed past the run would not be reported. The
    // clock runs on between calls within one test.
    engine::ScriptPlayer play(const std::string& script, int frames = 30) {
        engine::ScriptPlayer player(engine::InputScript::parse(script, "targets.script"));
        for (int i = 0; i < frames; ++i) {
            player.beforeFrame(runtime, runtime.clock().time + 1.0f / 60.0f);
            runtime.runFrame(1.0f / 60.0f);
        }
        return player;
    }

    engine::Vec3 cameraForward() {
        return runtime.world().findByName("Player")->transform().forward();
    }
    engine::Vec3 directionTo(const std::string& name) {
        auto* object = runtime.world().findByName(name);
        // The aim point's position is taken as a direction from the world origin, so comparing it
        // with the camera's forward vector needs the camera to stand there.
        return engine::aimPointOf(*object).normalized();
    }

    TapJournal* journal = nullptr;
    int clicks = 0;
};

TEST_F(ScriptTargetsTest, ClickPressesAndReleasesTheNamedButton) {
    auto player = play("at 0.1 click StartButton\n");
    EXPECT_TRUE(player.failures().empty());
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScriptTargetsTest, LookAtTurnsTheCameraToTheColliderCentreOrThePosition) {
    for (const char* name : {"Door", "Shelf", "Lamp"}) {
        SCOPED_TRACE(name);
        // One frame is enough, as a line at 0 is due in the first. The camera keeps its last
        // heading, so each name starts from a different view.
        auto player = play(std::string("at 0 look-at ") + name + "\n", 1);
        EXPECT_TRUE(player.failures().empty());
        // The dot product of two unit vectors is the cosine of the angle between them; 1e-4 below
        // 1 allows about 0.8 degrees.
        EXPECT_NEAR(engine::dot(cameraForward(), directionTo(name)), 1.0f, 1e-4f);
    }
}

TEST_F(ScriptTargetsTest, TapObjectTapsWhereTheObjectIsSeen) {
    auto player = play("at 0 tap-object Door\nat 0.2 tap-object Shelf\n");
    EXPECT_TRUE(player.failures().empty());
    EXPECT_THAT(journal->hits, ElementsAre("Door", "Shelf"));
}

TEST_F(ScriptTargetsTest, AWidgetOfTheSameNameDoesNotHideTheObjectInTheRoom) {
    // A close-up view is named after the thing it shows; it stands first in tree order here.
    engine::SceneObject& view = makeObject("Door");
    view.setParent(runtime.world().findByName("Interface"));
    // With a layout under Interface this second Door is a widget. Both look-at and tap-object have
    // to pass over it and find the one with a collider.
    view.addComponent<engine::RectLayout>();
    auto player = play("at 0 look-at Door\nat 0.1 tap-object Door\n");
    EXPECT_TRUE(player.failures().empty());
    EXPECT_THAT(journal->hits, ElementsAre("Door"));
}

TEST_F(ScriptTargetsTest, TargetsThatCannotBeUsedFailTheRunWithTheReason) {
    auto player = play("at 0 click HiddenButton\n"
                       "at 0 click Door\n"
                       "at 0 tap-object Nowhere\n");
    // A failed line does not stop the script: the three are due in the same frame, and each leaves
    // its own entry in script order.
    ASSERT_EQ(player.failures().size(), 3u);
    EXPECT_THAT(player.failures()[0], HasSubstr("no active object is named 'HiddenButton'"));
    EXPECT_THAT(player.failures()[1], HasSubstr("'Door' is not an interface widget on a canvas"));
    EXPECT_THAT(player.failures()[2], HasSubstr("no active object is named 'Nowhere'"));
    EXPECT_EQ(clicks, 0);
    // A target that is refused must not send a touch either, so neither the button nor the ray
    // sees anything.
    EXPECT_TRUE(journal->hits.empty());
}

TEST_F(ScriptTargetsTest, ClickPlaysBySightOnlyWhatIsDrawnAndTakesThePress) {
    struct Case {
        const char* script;
        const char* failure; // empty: the press goes through
    };
    const Case cases[] = {
        {"at 0 click CoveredButton\n", "'Cover' lies over it"},
        {"at 0 click GhostButton\n", "is not drawn there"},
        {"at 0 click OffButton\n", "lies off the screen"},
        {"at 0 click ThumbToggle\n", ""}, // an invisible hit area around a drawn box
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // Two frames leave room for the press in the first and the release in the second.
        auto player = play(c.script, 2);
        if (*c.failure == '\0') {
            EXPECT_TRUE(player.failures().empty());
        } else {
            ASSERT_EQ(player.failures().size(), 1u);
            EXPECT_THAT(player.failures()[0], HasSubstr(c.failure));
        }
    }
}

TEST_F(ScriptTargetsTest, TapObjectFailsWhereAnotherColliderOrAWidgetTakesTheTap) {
    auto behind = play("at 0 tap-object Crate\n", 2);
    ASSERT_EQ(behind.failures().size(), 1u);
    EXPECT_THAT(behind.failures()[0], HasSubstr("is hidden: a tap there hits 'Door'"));

    // The veil is switched on only now, so the failure above can come only from the Door collider.
    // Shelf can be tapped in another test, which leaves the veil as the reason it fails here.
    runtime.world().findByPath("Interface/Veil")->setActive(true);
    auto covered = play("at 0 tap-object Shelf\n", 2);
    ASSERT_EQ(covered.failures().size(), 1u);
    EXPECT_THAT(covered.failures()[0], HasSubstr("covered by the interface widget 'Veil'"));
    EXPECT_TRUE(journal->hits.empty()) << "no finger went down";
}

TEST_F(ScriptTargetsTest, WithoutAGameCameraLookAtSaysSo) {
    // The game camera goes away with Player, while Door stays active, so the failure is about the
    // camera and not about the target.
    runtime.world().findByName("Player")->setActive(false);
    auto player = play("at 0 look-at Door\n", 1);
    ASSERT_EQ(player.failures().size(), 1u);
    EXPECT_THAT(player.failures()[0], HasSubstr("no game camera"));
}

} // namespace
