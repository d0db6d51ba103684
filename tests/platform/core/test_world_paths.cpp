/*
 * Looks objects up by slash-separated path among two roots of the same name, one of them already
 * queued for destruction.
 */
#include "platform/scene/scene_object.hpp"
#include "platform/scene/world.hpp"
#include "support/engine_fixture.hpp"

namespace {

using WorldPaths = testing_support::EngineTest;

TEST_F(WorldPaths, APathFromARootFindsTheObjectActiveOrNotAndSkipsARootOnItsWayOut) {
    engine::World& world = runtime.world();
    engine::SceneObject& leaving = makeObject("Hud");
    engine::SceneObject& hud = makeObject("Hud");
    engine::SceneObject& panel = makeObject("Panel", &hud);
    engine::SceneObject& dial = makeObject("Dial", &panel);
    panel.setActive(false);
    world.destroy(leaving); // queued until the frame's destruction point

    // A leading slash makes no difference, and no level may be left out: Dial lies under Panel, so
    // Hud/Dial finds nothing. Panel is inactive, yet it and its child are found.
    const std::vector<std::pair<std::string, engine::SceneObject*>> cases = {
        {"Hud", &hud},          {"/Hud", &hud},        {"Hud/Panel/Dial", &dial},
        {"/Hud/Panel", &panel}, {"Hud/Dial", nullptr}, {"Menu", nullptr},
        {"", nullptr},
    };
    for (const auto& [path, expected] : cases) {
        EXPECT_EQ(world.findByPath(path), expected) << path;
    }
}

} // namespace
