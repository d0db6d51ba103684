/*
 * Turns pointer events into calls. Each pointer handler passes its event kind to trigger(), which
 * runs the matching entries in order. Code that calls trigger() directly goes through the same
 * path and the same check for being active and enabled.
 */
#include "platform/ui/click_trigger.hpp"

#include "platform/failure.hpp"
#include "platform/scene/scene_object.hpp"

namespace engine {

namespace {
const EnumRegistration<PointerEventKind> kinds("PointerEventKind",
                                               {{"PointerDown", PointerEventKind::PointerDown},
                                                {"PointerUp", PointerEventKind::PointerUp},
                                                {"PointerClick", PointerEventKind::PointerClick}});

// Callbacks have no field here, so content can fill only the bindings; callbacks come from code.
const RecordRegistration<ClickEntry> entry("ClickEntry", [](auto& f) {
    f.add("event", &ClickEntry::event).add("calls", &ClickEntry::bindings);
});

const ComponentRegistration<ClickTrigger> registration("ClickTrigger", [](auto& f) {
    f.add("entries", &ClickTrigger::entries);
});

std::string_view kindName(PointerEventKind kind) {
    switch (kind) {
    case PointerEventKind::PointerDown:
        return "PointerDown";
    case PointerEventKind::PointerUp:
        return "PointerUp";
    case PointerEventKind::PointerClick:
        return "PointerClick";
    }
    return "Pointer";
}
} // namespace

void ClickTrigger::trigger(PointerEventKind event) {
    if (!acceptsPointer()) {
        return;
    }
    // Names the source in failure lines, e.g. "Slot.ClickTrigger.PointerClick".
    std::string where = object().name() + ".ClickTrigger." + std::string(kindName(event));
    // A callback may replace the entries (an inventory slot reassigns its own), so run a copy.
    std::vector<ClickEntry> current = entries;
    // When a callback replaces the entries, the rest of the old ones still run and the new ones
    // wait for the next event.
    for (const ClickEntry& entry : current) {
        if (entry.event != event) {
            continue;
        }
        for (const OperationCall& binding : entry.bindings) {
            invokeOperation(binding, where);
        }
        for (const auto& callback : entry.callbacks) {
            // Calling an empty std::function would throw, so an unset callback is skipped instead
            // of being reported as a failure.
            if (callback) {
                runGuarded(where, callback);
            }
        }
    }
}

bool ClickTrigger::acceptsPointer() const {
    return isActiveAndEnabled();
}

void ClickTrigger::pointerDown(const PointerEvent&) {
    trigger(PointerEventKind::PointerDown);
}

void ClickTrigger::pointerUp(const PointerEvent&) {
    trigger(PointerEventKind::PointerUp);
}

void ClickTrigger::pointerClick(const PointerEvent&) {
    trigger(PointerEventKind::PointerClick);
}

} // namespace engine
