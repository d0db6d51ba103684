#pragma once

#include "viewer_fixture.hpp"
#include "world/panorama.hpp"

#include <string>

namespace player_tests {

// The viewer in a named room, with helpers to hold a finger away from the drag anchor.
class PlayerLookTest : public PlayerViewTest {
protected:
    // Makes a room of that name the current one. Its own start-up is kept from running: only
    // the name matters to the view.
    void enterRoom(const std::string& name) {
        engine::SceneObject& room = makeObject(name);
        Panorama& panorama = room.addComponent<Panorama>();
        panorama.setEnabled(false);
        runtime.services().publish<Panorama>(panorama);
    }

    // Puts a finger down and drags it until the state is DRAG, which anchors the drag where the
    // finger then is; then holds it `fromAnchor` away (pixels) for that frame.
    void startDrag(engine::Vec2 fromAnchor) {
        const engine::Vec2 start{600, 400};
        runtime.input().touchDown(0, start);
        runFrames(1);
        anchor = start + engine::Vec2{60, 0};
        runtime.input().touchMove(0, anchor);
        runFrames(1);
        ASSERT_EQ(controller->CurrentState(), InputController::eState::DRAG);
        ASSERT_EQ(viewer->stateStartTouchPosition, anchor);
        holdAt(fromAnchor);
    }
    // Moves the held finger to this offset from the anchor and runs a frame.
    void holdAt(engine::Vec2 fromAnchor) {
        runtime.input().touchMove(0, anchor + fromAnchor);
        runFrames(1);
    }

    float height() const { return 1080.0f; }

    engine::Vec2 anchor;
};

} // namespace player_tests
