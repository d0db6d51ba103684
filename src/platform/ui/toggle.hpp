#pragma once

#include "platform/content/field.hpp"
#include "platform/handle.hpp"
#include "platform/scene/component.hpp"
#include "platform/ui/notifier.hpp"
#include "platform/ui/operations.hpp"
#include "platform/ui/pointer_handler.hpp"

#include <vector>

namespace engine {

class Widget;

// An on/off switch; a click flips it. Its change notification runs only when the state changes.
class Toggle : public Component, public PointerHandler {
public:
    bool interactable = true;
    // The mark shown while on: its enabled flag follows the state (optional).
    Ref<Widget> graphic;

    // Content's bindings (field "onValueChanged"); an operation taking a bool gets the new state
    // when the binding gives no argument. Then the code's listeners run.
    std::vector<OperationCall> onValueChangedBindings;
    Notifier<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    // Notifies when the state changes; setting the same state does nothing.
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on);

    bool acceptsPointer() const override;
    void pointerClick(const PointerEvent& event) override;

    void onCreate() override;

    static void describe(Fields<Toggle>& f);

private:
    void showState();

    bool isOn_ = false;
};

} // namespace engine
