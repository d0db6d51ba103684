#pragma once

#include "platform/content/field.hpp"
#include "platform/scene/component.hpp"
#include "platform/ui/operations.hpp"
#include "platform/ui/pointer_handler.hpp"

#include <functional>
#include <vector>

namespace engine {

enum class PointerEventKind { PointerDown, PointerUp, PointerClick };

// One reaction of a click trigger: on that pointer event, content's bindings run, then the
// code's callbacks.
struct ClickEntry {
    PointerEventKind event = PointerEventKind::PointerClick;
    std::vector<OperationCall> bindings; // field "calls"
    std::vector<std::function<void()>> callbacks;

    static ClickEntry calling(PointerEventKind event, std::function<void()> callback) {
        ClickEntry entry;
        entry.event = event;
        entry.callbacks.push_back(std::move(callback));
        return entry;
    }
};

// Calls its entries on pointer events over its widget. The entries are plain data that game code
// may replace at any time, e.g. an inventory slot's click:
//   trigger.entries = {engine::ClickEntry::calling(engine::PointerEventKind::PointerClick,
//                                                  [this, item] { OnItem(item); })};
class ClickTrigger : public Component, public PointerHandler {
public:
    std::vector<ClickEntry> entries;

    // Runs every entry of that event as the pointer would.
    void trigger(PointerEventKind event);

    bool acceptsPointer() const override;
    void pointerDown(const PointerEvent& event) override;
    void pointerUp(const PointerEvent& event) override;
    void pointerClick(const PointerEvent& event) override;
};

} // namespace engine
