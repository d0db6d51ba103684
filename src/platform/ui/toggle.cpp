/*
 * Holds an on/off state that a click flips and mirrors it in the enabled flag of an optional mark.
 * A change is stored and shown first, then announced to content's bindings and after them to the
 * code's listeners.
 */
#include "platform/ui/toggle.hpp"

#include "platform/scene/scene_object.hpp"
#include "platform/ui/widget.hpp"

namespace engine {

namespace {
const ComponentRegistration<Toggle> registration("Toggle", [](auto& f) { Toggle::describe(f); });
} // namespace

void Toggle::describe(Fields<Toggle>& f) {
    f.add("interactable", &Toggle::interactable)
        .add("graphic", &Toggle::graphic)
        .add("isOn", &Toggle::isOn_)
        .add("onValueChanged", &Toggle::onValueChangedBindings);
}

void Toggle::onCreate() {
    // Content sets isOn_ through its field without touching the mark, so the two are matched here.
    showState();
}

void Toggle::setIsOn(bool on) {
    if (on == isOn_) {
        return;
    }
    setIsOnWithoutNotify(on);
    std::string where = object().name() + ".Toggle.onValueChanged";
    // A copy is walked so that an operation may change the bindings while they run.
    for (const OperationCall& binding : std::vector<OperationCall>(onValueChangedBindings)) {
        invokeOperation(binding, where, on);
    }
    onValueChanged.notify(where, on);
}

void Toggle::setIsOnWithoutNotify(bool on) {
    isOn_ = on;
    showState();
}

void Toggle::showState() {
    if (Widget* mark = graphic.getIfAlive()) {
        mark->setEnabled(isOn_);
    }
}

bool Toggle::acceptsPointer() const {
    return interactable && isActiveAndEnabled();
}

void Toggle::pointerClick(const PointerEvent&) {
    if (acceptsPointer()) {
        setIsOn(!isOn_);
    }
}

} // namespace engine
