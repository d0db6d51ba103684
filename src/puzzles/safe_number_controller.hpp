#pragma once

#include "platform/handle.hpp"
#include "platform/math.hpp"
#include "platform/scene/behaviour.hpp"

#include <string>

namespace engine {
class SceneObject;
class Text;
} // namespace engine

// One code dial of the safe: a text widget showing a digit that a vertical swipe over it counts
// up (swipe up) or down (swipe down), by touch or, with isPC, by the mouse. After every gesture
// that ends over the dial the safe checks its combination.
class SafeNumberController : public engine::Behaviour {
public:
    // How far a mouse swipe may lean from the vertical: the sine of 30 degrees.
    static constexpr float kMouseBand = 0.5f;

    engine::Vec2 firstPressPos;
    engine::Vec2 secondPressPos;
    engine::Vec2 currentSwipe;
    engine::Ref<engine::Text> uiText;
    // The name of the widget that must lie under the pointer for this dial to react.
    std::string inputValue;
    bool isPC = false;
    // Half-width of the sideways band a touch swipe's direction must fall in; 0 accepts none.
    float delta = 0;
    // Put in front of the digit when the dial is rewritten.
    std::string spaces;

    void onFirstFrame() override;
    void tick() override;

    void Swipe();
    void SwipeMouse();
    bool IsPointerOverUIObject(const std::string& number) const;
    std::string increaseNumber() const;
    std::string decreaseNumber() const;

private:
    // The end of a gesture over the dial at `position`: step the digit if the direction falls
    // in the band, then let the safe check the dials.
    void finishGesture(engine::Vec2 position, float band);
    void playClick() const;
};

// Steps a dial up by one from a control (a tap instead of a swipe).
class NumberController2 : public engine::Behaviour {
public:
    void increaseNumber(engine::SceneObject& number);
    // The same for content, which names the dial by its path from a root of the world
    // ("Hud/SafePanel/Dials/First") or, failing that, by its object name.
    void increaseNumberAt(std::string dialPath);
};

// The digit a dial's text shows: a whole number with optional white space around it. A text that
// is not one is a content fault, reported with the dial's name.
int readDialNumber(const engine::Text& dial);
