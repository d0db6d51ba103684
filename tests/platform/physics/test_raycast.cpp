/*
 * Checks the two halves of picking: turning a pixel into a world ray through a camera, and finding
 * the nearest collider along a ray. Scenes are built from JSON by small helpers, and each expected
 * distance follows from the collider's size, scale, centre and rotation. Objects that are
 * inactive, disabled or queued for destruction must let the ray through to what lies behind them.
 * Distances are in world units, whatever the length of the ray's direction.
 */
#include "platform/physics/camera.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/raycast.hpp"
#include "support/engine_fixture.hpp"

#include <cmath>
#include <string>
#include <vector>

namespace {

using engine::Vec2;
using engine::Vec3;

class RaycastTest : public testing_support::EngineTest {};

void expectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Describes a 2 x 2 x 2 box, whose near face is 1 closer than its position. Entries of extra under
// "collider" go into the collider; the others, such as rotation or scale, go onto the object.
nlohmann::json box(const std::string& name, Vec3 position, nlohmann::json extra = {}) {
    nlohmann::json collider = {{"type", "BoxCollider"}, {"size", {2, 2, 2}}};
    nlohmann::json object = {{"name", name}, {"position", {position.x, position.y, position.z}}};
    for (auto& [key, value] : extra.items()) {
        if (key == "collider") {
            // Each given key replaces the default whole, so a size of {6, 1, 1} leaves nothing of
            // {2, 2, 2}.
            collider.update(value);
        } else {
            object[key] = value;
        }
    }
    // This has to follow the loop: the array takes a copy of the collider, and later changes to it
    // would be lost.
    object["components"] = {collider};
    return object;
}

TEST_F(RaycastTest, ScreenPointsBecomeRaysThroughTheCamerasView) {
    // Half of the 60 degree vertical field of view. One unit ahead, the view reaches tan30 (about
    // 0.577) up and tan30 * aspect (about 1.026) sideways.
    const float tan30 = std::tan(30 * engine::kDegToRad);
    const float aspect = 1280.0f / 720.0f;
    struct RayCase {
        const char* what;
        Vec3 rotation; // pitch, heading, roll
        Vec2 pixel;
        Vec3 direction;
    };
    // With heading 90 the camera looks along +x and its right is -z, hence the negative z at the
    // right edge. Pitch 30 gives y = -sin 30 = -0.5 and z = cos 30 = sqrt(0.75).
    const std::vector<RayCase> cases = {
        {"centre looks forward", {0, 0, 0}, {640, 360}, {0, 0, 1}},
        {"top edge is half the field of view up", {0, 0, 0}, {640, 720}, Vec3{0, tan30, 1}},
        {"bottom-left corner", {0, 0, 0}, {0, 0}, Vec3{-tan30 * aspect, -tan30, 1}},
        {"heading 90 faces +x", {0, 90, 0}, {640, 360}, {1, 0, 0}},
        {"heading 90, right edge turns further right",
         {0, 90, 0},
         {1280, 360},
         Vec3{1, 0, -tan30 * aspect}},
        {"positive pitch looks down", {30, 0, 0}, {640, 360}, {0, -0.5f, std::sqrt(0.75f)}},
    };
    for (const RayCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto& viewer =
            build({{"name", "Viewer"},
                   {"position", {1, 2, 3}},
                   {"rotation", {c.rotation.x, c.rotation.y, c.rotation.z}},
                   {"children", {{{"name", "Eye"}, {"components", {{{"type", "Camera"}}}}}}}});
        // Viewers of earlier cases are still in the world, so the camera is looked up inside this
        // viewer only.
        engine::Camera* camera = engine::firstCameraIn(viewer);
        ASSERT_NE(camera, nullptr);
        // The content gives no field of view; the expected directions rest on this default.
        EXPECT_FLOAT_EQ(camera->fieldOfView, 60);
        engine::Ray ray = camera->screenPointToRay(c.pixel, 1280, 720);
        expectNear(ray.origin, {1, 2, 3});
        expectNear(ray.direction, c.direction.normalized());

        // Seen back through the same camera, a point on the ray lands on the same pixel.
        Vec3 seen = camera->worldToScreenPoint(ray.pointAt(7), 1280, 720);
        EXPECT_NEAR(seen.x, c.pixel.x, 1e-2f);
        EXPECT_NEAR(seen.y, c.pixel.y, 1e-2f);
        EXPECT_GT(seen.z, 0);
        // A point behind the camera is told apart by its negative depth.
        EXPECT_LT(camera->worldToScreenPoint(ray.pointAt(-7), 1280, 720).z, 0);
    }
}

// A 2 x 2 quad collider at z = 10, turned by a heading.
nlohmann::json quad(const std::string& name, float heading) {
    nlohmann::json object = nlohmann::json::parse(R"({"position": [0, 0, 10], "scale": [2, 2, 1],
        "components": [{"type": "MeshCollider", "shape": "Quad"}]})");
    object["name"] = name;
    object["rotation"] = {0, heading, 0};
    return object;
}

TEST_F(RaycastTest, TheNearestEnabledColliderOnAnActiveObjectIsHit) {
    struct CastCase {
        const char* what;
        std::vector<nlohmann::json> objects;
        engine::Ray ray;
        float maxDistance;
        std::string hitName; // empty: no hit
        float distance;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const engine::Ray forward{{0, 0, 0}, {0, 0, 1}};
    const nlohmann::json inactive = {{"active", false}};
    const nlohmann::json disabled = {{"collider", {{"enabled", false}}}};
    // A heading of 90 swings the 6 long x side onto the z axis, so the box reaches 3 towards the
    // ray and is hit at 10 - 3 = 7.
    const nlohmann::json turnedLong = {{"rotation", {0, 90, 0}},
                                       {"collider", {{"size", {6, 1, 1}}}}};
    // Scale 3 makes the box 6 deep, which again puts the near face at 7.
    const nlohmann::json deep = {{"scale", {1, 1, 3}}};
    // The collider's centre moves to z = 8, so its near face lies at 7.
    const nlohmann::json offset = {{"collider", {{"center", {0, 0, -2}}}}};
    // Reaches 10 to each side of the origin, so the ray starts inside it and must not report it.
    const nlohmann::json room = {{"collider", {{"size", {20, 20, 20}}}}};
    // An unturned box at z = 10 is hit at 9, which is why a limit of 8.5 misses it. A quad has no
    // thickness: it is hit at exactly 10, and not at all when edge-on.
    const std::vector<CastCase> cases = {
        {"hit", {box("A", {0, 0, 10})}, forward, inf, "A", 9},
        {"miss beside", {box("A", {5, 0, 10})}, forward, inf, "", 0},
        {"miss behind", {box("A", {0, 0, -10})}, forward, inf, "", 0},
        {"nearest of two",
         {box("Far", {0, 0, 10}), box("Near", {0, 0, 5})},
         forward,
         inf,
         "Near",
         4},
        {"inactive object",
         {box("Near", {0, 0, 5}, inactive), box("Far", {0, 0, 10})},
         forward,
         inf,
         "Far",
         9},
        {"disabled collider",
         {box("Near", {0, 0, 5}, disabled), box("Far", {0, 0, 10})},
         forward,
         inf,
         "Far",
         9},
        {"rotated box", {box("Long", {0, 0, 10}, turnedLong)}, forward, inf, "Long", 7},
        {"scaled box", {box("Deep", {0, 0, 10}, deep)}, forward, inf, "Deep", 7},
        {"offset centre", {box("A", {0, 0, 10}, offset)}, forward, inf, "A", 7},
        {"beyond the longest distance", {box("A", {0, 0, 10})}, forward, 8.5f, "", 0},
        {"a ray from inside a box sees past it",
         {box("Room", {0, 0, 0}, room), box("Door", {0, 0, 5})},
         forward,
         inf,
         "Door",
         4},
        {"unnormalised direction", {box("A", {0, 0, 10})}, {{0, 0, 0}, {0, 0, 5}}, inf, "A", 9},
        {"flat quad facing the ray", {quad("Quad", 0)}, forward, inf, "Quad", 10},
        {"flat quad seen edge-on", {quad("Quad", 90)}, forward, inf, "", 0},
    };
    for (const CastCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<engine::SceneObject*> built;
        for (const auto& description : c.objects) {
            built.push_back(&build(description));
        }
        std::optional<engine::RaycastHit> hit =
            engine::raycast(runtime.world(), c.ray, c.maxDistance);
        if (c.hitName.empty()) {
            // The message is evaluated only when the expectation fails, which is when hit holds a
            // value.
            EXPECT_FALSE(hit) << "hit " << hit->object->name();
        } else {
            ASSERT_TRUE(hit);
            EXPECT_EQ(hit->object->name(), c.hitName);
            EXPECT_EQ(&hit->collider->object(), hit->object);
            EXPECT_NEAR(hit->distance, c.distance, 1e-4f);
            // The distance counts world units, so the direction is normalised first; with {0, 0,
            // 5} the point would otherwise land at z = 45.
            expectNear(hit->point, c.ray.origin + c.ray.direction.normalized() * c.distance);
        }
        for (engine::SceneObject* object : built) {
            runtime.world().destroy(*object);
        }
        // Destruction is queued, so a frame has to run to clear this case's objects before the
        // next one builds its own.
        runFrames(1);
    }
}

// Three boxes stand on one ray with near faces at 4, 6 and 9. Each step takes the front one out of
// play, and no frame runs in between, so the ray must respect both changes at once.
TEST_F(RaycastTest, AnObjectQueuedForDestructionOrUnderAnInactiveParentIsNotHit) {
    auto& doomed = build(box("Doomed", {0, 0, 5}));
    auto& parent = build({{"name", "Parent"}, {"children", {box("Child", {0, 0, 7})}}});
    build(box("Far", {0, 0, 10}));
    const engine::Ray forward{{0, 0, 0}, {0, 0, 1}};

    EXPECT_EQ(engine::raycast(runtime.world(), forward)->object->name(), "Doomed");
    runtime.world().destroy(doomed); // waits for the frame's destruction point
    EXPECT_EQ(engine::raycast(runtime.world(), forward)->object->name(), "Child");
    parent.setActive(false);
    EXPECT_EQ(engine::raycast(runtime.world(), forward)->object->name(), "Far");
}

} // namespace
