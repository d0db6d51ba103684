#pragma once

#include "platform/handle.hpp"
#include "platform/math.hpp"
#include "platform/scene/behaviour.hpp"
#include "platform/ui/pointer_handler.hpp"

#include <vector>

namespace engine {

class SceneObject;

// Turns the fingers of the input state into widget presses, drags, releases and clicks, once a
// frame, before the game's behaviours tick: a click's callbacks therefore run in the tick phase of
// the frame in which the finger is released. Each finger is followed on its own. A press goes to
// the handler object of the top-most widget under the finger (see PointerHandler); a release over
// the same object clicks it. The mouse position (desktop) moves the hover highlight.
//
// Scenes place one on an object of their interface; when several are active, only the one that
// became active first acts.
class PointerEvents : public Behaviour {
public:
    static constexpr int kTickOrder = -1000;

    int tickOrder() const override { return kTickOrder; }
    void onEnable() override;
    void onDisable() override;
    void tick() override;

    // Whether a finger is pressing a widget handler now.
    bool isPressing() const { return !presses_.empty(); }

private:
    struct Press {
        int fingerId = 0;
        Vec2 pressPosition;
        Ref<SceneObject> handler;
    };

    bool isCurrent();
    PointerEvent eventFor(int fingerId, Vec2 position, Vec2 pressPosition) const;
    void press(int fingerId, Vec2 position);
    void drag(Press& press, Vec2 position);
    void release(const Press& press, Vec2 position, bool mayClick);
    void hover(Vec2 mousePosition);

    std::vector<Press> presses_;
    Ref<SceneObject> hovered_;
    Vec2 lastMousePosition_;
    bool mouseSeen_ = false;
};

} // namespace engine
