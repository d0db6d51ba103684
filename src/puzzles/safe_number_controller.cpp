/*
 * Steps the dials of the safe one digit at a time and then asks the safe whether it opens.
 * SafeNumberController watches touch or mouse on each tick and turns an upright swipe over its
 * dial into a step up or down, while NumberController2 is driven by a control and only steps up. A
 * dial's text is the sole store of its value: a step reads the number back from it and writes the
 * next, and SafeManager compares those same texts with the combination.
 */
#include "puzzles/safe_number_controller.hpp"

#include "audio/sounds_manager.hpp"
#include "core/content_needs.hpp"
#include "core/managers.hpp"
#include "platform/content/field.hpp"
#include "platform/input/input_state.hpp"
#include "platform/log.hpp"
#include "platform/runtime.hpp"
#include "platform/ui/operations.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/widget_raycast.hpp"
#include "puzzles/safe_manager.hpp"

#include <cctype>
#include <stdexcept>
#include <string_view>

namespace {

const RequiresClips dialTick("LEVEL_2", {6}, "each step of a safe dial");

// Every step of a dial, by swipe or by control, sounds the same click.
void playStepClick() {
    if (engine::Ref<SoundsManager> sounds = Managers::Sounds()) {
        sounds->PlaySound(CURRENT_LEVEL::LEVEL_2, 6, false, 0.5f, false);
    }
}

void letSafeCheckDials() {
    if (engine::Ref<SafeManager> safe = Managers::Safe()) {
        safe->OpenSafe();
    }
}

bool isBlank(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

} // namespace

// Accepts blanks around the number, one optional sign and one to nine digits: " 7 " gives 7 and
// "-3" gives -3, while an empty text or "1a" throws with the dial's name.
int readDialNumber(const engine::Text& dial) {
    const std::string& text = dial.text;
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isBlank(text[begin])) {
        ++begin;
    }
    while (end > begin && isBlank(text[end - 1])) {
        --end;
    }
    std::size_t digitsFrom = begin;
    if (digitsFrom < end && (text[digitsFrom] == '-' || text[digitsFrom] == '+')) {
        ++digitsFrom;
    }
    // Nine digits is the limit that keeps stoi in range: 999999999 fits a 32-bit int, while ten
    // digits might not.
    bool number = digitsFrom < end && end - digitsFrom <= 9;
    for (std::size_t i = digitsFrom; number && i < end; ++i) {
        number = std::isdigit(static_cast<unsigned char>(text[i])) != 0;
    }
    if (!number) {
        throw std::invalid_argument("the dial '" + dial.object().name() + "' shows '" + text +
                                    "', which is not a number");
    }
    return std::stoi(text.substr(begin, end - begin));
}

void SafeNumberController::onFirstFrame() {
    // The text must sit on the same object as this controller; the steps write to it without a
    // further check.
    uiText = object().getComponent<engine::Text>();
}

void SafeNumberController::tick() {
    if (isPC) {
        SwipeMouse();
    } else {
        Swipe();
    }
}

void SafeNumberController::Swipe() {
    const engine::InputState& input = runtime().input();
    if (input.touches.empty()) {
        return;
    }
    const engine::Touch& touch = input.touches.front();
    // Only the first touch is followed. The press is recorded over the widget named by inputValue,
    // and the release must be over it too, so a swipe that ends outside changes nothing.
    if (touch.phase == engine::TouchPhase::Began && IsPointerOverUIObject(inputValue)) {
        firstPressPos = touch.position;
    }
    if (touch.phase == engine::TouchPhase::Ended && IsPointerOverUIObject(inputValue)) {
        finishGesture(touch.position, delta);
    }
}

void SafeNumberController::SwipeMouse() {
    const engine::InputState& input = runtime().input();
    if (input.mouseButtonDown(engine::MouseButton::Left) && IsPointerOverUIObject(inputValue)) {
        firstPressPos = input.mousePosition;
    }
    if (input.mouseButtonUp(engine::MouseButton::Left) && IsPointerOverUIObject(inputValue)) {
        finishGesture(input.mousePosition, kMouseBand);
    }
}

bool SafeNumberController::IsPointerOverUIObject(const std::string& number) const {
    const engine::InputState& input = runtime().input();
    // In touch mode the mouse position stands in while no touch is present.
    const engine::Vec2 pointer =
        isPC || input.touches.empty() ? input.mousePosition : input.touches.front().position;
    // Goes through the returned hits rather than just the first, so another widget under the same
    // point does not hide the dial.
    for (const engine::WidgetHit& hit : engine::raycastWidgets(runtime().world(), pointer)) {
        if (hit.object->name() == number) {
            return true;
        }
    }
    return false;
}

// Judges the direction, not the distance: the movement is scaled to length 1 and its x must lie
// inside the band. A move of (30, 40) becomes (0.6, 0.8), which a band of 0.5 rejects and one of
// 0.7 accepts as an upward swipe.
void SafeNumberController::finishGesture(engine::Vec2 position, float band) {
    secondPressPos = position;
    const engine::Vec2 moved = secondPressPos - firstPressPos;
    const float length = moved.length();
    // A press and release at the same point has length 0. It becomes the zero vector instead of a
    // division by zero, and since its y is neither above nor below 0, no step follows.
    currentSwipe = length > 0 ? moved * (1 / length) : engine::Vec2{};
    const bool upright = -band < currentSwipe.x && currentSwipe.x < band;
    if (currentSwipe.y > 0 && upright) {
        // The step replaces the whole text, so the prefix has to be added again each time;
        // readDialNumber skips it at the next step if it is blank.
        uiText->text = spaces + increaseNumber();
        playClick();
        engine::Log::info("up swipe");
    } else if (currentSwipe.y < 0 && upright) {
        uiText->text = spaces + decreaseNumber();
        playClick();
        engine::Log::info("down swipe");
    }
    // Runs even when the gesture moved no digit; OpenSafe itself decides whether there is anything
    // to do.
    letSafeCheckDials();
}

std::string SafeNumberController::increaseNumber() const {
    const int n = readDialNumber(*uiText);
    // Wraps at the top: 8 becomes 9, and 9 becomes 0.
    return n > 8 ? "0" : std::to_string(n + 1);
}

std::string SafeNumberController::decreaseNumber() const {
    const int n = readDialNumber(*uiText);
    // Wraps at the bottom: 1 becomes 0, and 0 becomes 9, as does a negative number.
    return n <= 0 ? "9" : std::to_string(n - 1);
}

void SafeNumberController::playClick() const {
    playStepClick();
}

void NumberController2::increaseNumber(engine::SceneObject& number) {
    playStepClick();
    engine::Text* dial = number.getComponent<engine::Text>();
    if (!dial) {
        throw std::invalid_argument("the dial '" + number.name() + "' has no text");
    }
    const int n = readDialNumber(*dial);
    // Writes the bare digit with no prefix, with the same wrap from 9 to 0 as an upward swipe.
    dial->text = n < 9 ? std::to_string(n + 1) : "0";
    letSafeCheckDials();
}

// Tries the text as a scene path first and as a plain object name second, so content may use
// either; a path match wins when both exist.
void NumberController2::increaseNumberAt(std::string dialPath) {
    engine::SceneObject* dial = runtime().world().findByPath(dialPath);
    if (!dial) {
        dial = runtime().world().findByName(dialPath);
    }
    if (!dial) {
        throw std::invalid_argument("there is no dial at '" + dialPath + "'");
    }
    increaseNumber(*dial);
}

namespace {
const engine::ComponentRegistration<SafeNumberController>
    dials("SafeNumberController", [](auto& f) {
        f.add("inputValue", &SafeNumberController::inputValue)
            .add("isPC", &SafeNumberController::isPC)
            .add("delta", &SafeNumberController::delta)
            .add("spaces", &SafeNumberController::spaces);
    });
const engine::ComponentRegistration<NumberController2> stepper("NumberController2");
const engine::OperationRegistration<NumberController2> stepperOperations([](auto& ops) {
    // The operation carries the name increaseNumber but is bound to the variant taking a string,
    // which finds the dial and hands it to the other.
    ops.add("increaseNumber", &NumberController2::increaseNumberAt);
});
} // namespace
