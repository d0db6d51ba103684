#pragma once

#include "platform/content/field.hpp"
#include "platform/handle.hpp"
#include "platform/scene/component.hpp"
#include "platform/ui/notifier.hpp"
#include "platform/ui/operations.hpp"
#include "platform/ui/pointer_handler.hpp"

#include <vector>

namespace engine {

class RectLayout;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// A value between minValue and maxValue that follows the finger along the slider's rectangle
// while it is pressed. Its change notification runs only when the value changes.
class Slider : public Component, public PointerHandler {
public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    bool interactable = true;
    // Optional visuals kept in step with the value: the fill stretches from the start to the
    // value, the handle's anchors sit at the value.
    Ref<RectLayout> fillRect;
    Ref<RectLayout> handleRect;

    // Content's bindings (field "onValueChanged"); an operation taking a float gets the new value
    // when the binding gives no argument. Then the code's listeners run.
    std::vector<OperationCall> onValueChangedBindings;
    Notifier<float> onValueChanged;

    float value() const { return value_; }
    // Clamps to the range (and rounds with wholeNumbers); notifies only when the value changes.
    void setValue(float value);
    void setValueWithoutNotify(float value);
    // The value as a fraction 0..1 of the range.
    float normalizedValue() const;
    void setNormalizedValue(float fraction);

    bool acceptsPointer() const override;
    void pointerDown(const PointerEvent& event) override;
    void pointerDrag(const PointerEvent& event) override;

    void onCreate() override;

    static void describe(Fields<Slider>& f);

private:
    float constrain(float value) const;
    void followPointer(const PointerEvent& event);
    void showValue();

    float value_ = 0;
};

} // namespace engine
