#include "platform/ui/pointer_events.hpp"

#include "platform/content/field.hpp"
#include "platform/failure.hpp"
#include "platform/runtime.hpp"
#include "platform/ui/pointer_handler.hpp"
#include "platform/ui/widget_raycast.hpp"

#include <algorithm>

namespace engine {

namespace {
const ComponentRegistration<PointerEvents> registration("PointerEvents");

// The one that acts when a scene holds several (one kept from the menu, one in the game).
Ref<PointerEvents> current;

std::vector<PointerHandler*> enabledHandlersOn(const SceneObject& object) {
    std::vector<PointerHandler*> handlers;
    for (PointerHandler* handler : object.getComponents<PointerHandler>()) {
        if (dynamic_cast<Component*>(handler)->isActiveAndEnabled()) {
            handlers.push_back(handler);
        }
    }
    return handlers;
}

// The object of the top-most widget under the point, or its nearest ancestor that handles the
// pointer; what lies below the top-most widget is blocked by it.
SceneObject* handlerObjectAt(const World& world, Vec2 point) {
    std::vector<WidgetHit> hits = raycastWidgets(world, point);
    if (hits.empty()) {
        return nullptr;
    }
    for (SceneObject* o = hits.front().object; o; o = o->parent()) {
        if (!enabledHandlersOn(*o).empty()) {
            return o;
        }
    }
    return nullptr;
}

// Presses, drags and clicks go to the handlers that accept the pointer now; the ends of a press
// or a hover reach every enabled handler, so none is left pressed or highlighted.
enum class Reach { Accepting, Enabled };

template <class Step>
void dispatch(SceneObject* object, std::string_view step, Reach reach, Step call) {
    if (!object) {
        return;
    }
    for (PointerHandler* handler : enabledHandlersOn(*object)) {
        if (reach == Reach::Enabled || handler->acceptsPointer()) {
            auto* component = dynamic_cast<Component*>(handler);
            std::string where =
                object->name() + "." + component->typeName() + "." + std::string(step);
            runGuarded(where, [&] { call(*handler); });
        }
    }
}
} // namespace

void PointerEvents::onEnable() {
    if (!current || !current->isActiveAndEnabled()) {
        current = this;
    }
}

void PointerEvents::onDisable() {
    if (current.getIfAlive() == this) {
        current.reset();
    }
    presses_.clear();
    hovered_.reset();
}

bool PointerEvents::isCurrent() {
    if (!current || !current->isActiveAndEnabled()) {
        current = this;
    }
    return current.getIfAlive() == this;
}

void PointerEvents::tick() {
    if (!isCurrent()) {
        return;
    }
    const InputState& input = runtime().input();
    std::vector<Touch> touches = input.touches;
    for (const Touch& touch : touches) {
        auto seen = std::find_if(presses_.begin(), presses_.end(),
                                 [&](const Press& p) { return p.fingerId == touch.fingerId; });
        bool known = seen != presses_.end();
        switch (touch.phase) {
        case TouchPhase::Began:
            if (!known) {
                press(touch.fingerId, touch.position);
            }
            break;
        case TouchPhase::Moved:
            if (known) {
                drag(*seen, touch.position);
            }
            break;
        case TouchPhase::Stationary:
            break;
        case TouchPhase::Ended:
        case TouchPhase::Canceled: {
            // A finger that went down and up within one frame is seen only as ended.
            if (!known && touch.phase == TouchPhase::Ended) {
                press(touch.fingerId, touch.position);
                seen = presses_.end() - 1;
                known = true;
            }
            if (known) {
                Press finished = *seen;
                presses_.erase(seen);
                release(finished, touch.position, touch.phase == TouchPhase::Ended);
            }
            break;
        }
        }
    }
    // Fingers the input no longer lists (a lost touch) end without a click.
    std::erase_if(presses_, [&](const Press& p) {
        return std::none_of(touches.begin(), touches.end(),
                            [&](const Touch& t) { return t.fingerId == p.fingerId; });
    });
    // Without a mouse (a phone, the headless runs) the position never moves and nothing hovers.
    if (input.mousePosition != lastMousePosition_) {
        mouseSeen_ = true;
        lastMousePosition_ = input.mousePosition;
    }
    if (mouseSeen_) {
        hover(input.mousePosition);
    }
}

PointerEvent PointerEvents::eventFor(int fingerId, Vec2 position, Vec2 pressPosition) const {
    const InputState& input = runtime().input();
    return {fingerId, position, pressPosition, input.screenWidth, input.screenHeight};
}

void PointerEvents::press(int fingerId, Vec2 position) {
    SceneObject* handler = handlerObjectAt(object().world(), position);
    presses_.push_back({fingerId, position, Ref<SceneObject>(handler)});
    PointerEvent event = eventFor(fingerId, position, position);
    dispatch(handler, "pointerDown", Reach::Accepting,
             [&](PointerHandler& h) { h.pointerDown(event); });
}

void PointerEvents::drag(Press& press, Vec2 position) {
    PointerEvent event = eventFor(press.fingerId, position, press.pressPosition);
    dispatch(press.handler.getIfAlive(), "pointerDrag", Reach::Accepting,
             [&](PointerHandler& h) { h.pointerDrag(event); });
}

void PointerEvents::release(const Press& press, Vec2 position, bool mayClick) {
    SceneObject* pressed = press.handler.getIfAlive();
    PointerEvent event = eventFor(press.fingerId, position, press.pressPosition);
    dispatch(pressed, "pointerUp", Reach::Enabled, [&](PointerHandler& h) { h.pointerUp(event); });
    if (mayClick && pressed && handlerObjectAt(object().world(), position) == pressed) {
        dispatch(pressed, "pointerClick", Reach::Accepting,
                 [&](PointerHandler& h) { h.pointerClick(event); });
    }
}

void PointerEvents::hover(Vec2 mousePosition) {
    SceneObject* now = handlerObjectAt(object().world(), mousePosition);
    SceneObject* before = hovered_.getIfAlive();
    if (now == before) {
        return;
    }
    dispatch(before, "pointerExit", Reach::Enabled, [](PointerHandler& h) { h.pointerExit(); });
    hovered_ = now;
    dispatch(now, "pointerEnter", Reach::Accepting, [](PointerHandler& h) { h.pointerEnter(); });
}

} // namespace engine
