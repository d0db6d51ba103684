// SDL's events as the game reads them: no window is needed to feed events to the translator.
#ifdef AFTERHOURS_HAS_DESKTOP

#include "platform/backends/desktop/sdl_input.hpp"
#include "platform/input/input_state.hpp"

#include <gtest/gtest.h>

namespace {

using engine::desktop::SdlInput;
using engine::desktop::WindowMetrics;

// Feeds hand-built SDL events to an SdlInput and reads the outcome from the InputState it fills.
// Positions go in as SDL gives them, fractions of the window for fingers and points for the mouse,
// measured from the top left, and come out in pixels from the bottom left. State carries over
// between events, so the order matters: handle the events, call endFrame on the input, then
// beginFrame on the translator before the next frame's events.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 7) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.touchId = device;
    event.tfinger.fingerId = id;
    event.tfinger.x = x;
    event.tfinger.y = y;
    return event;
}

// The event starts zeroed, so fields not set here read as 0. A nonzero repeat marks the
// auto-repeat of a key already down.
SDL_Event key(Uint32 type, SDL_Scancode code, SDL_Keycode sym, Uint8 repeat = 0) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.scancode = code;
    event.key.keysym.sym = sym;
    event.key.repeat = repeat;
    return event;
}

// A high-density screen: the window is 640×360 points, drawn on 1280×720 pixels.
const WindowMetrics kRetina{640, 360, 1280, 720};

TEST(SdlInput, FingersBecomeTouchesInPixelsFromTheBottomLeft) {
    SdlInput translator;
    engine::InputState input;
    translator.handle(finger(SDL_FINGERDOWN, 9001, 0.25f, 0.25f), input, kRetina);
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.touches[0].fingerId, 0); // small ids for the game, whatever SDL's are
    // 0.25 of 1280 pixels is 320; y is flipped, so 0.25 from the top is 0.75 of 720, or 540 from
    // the bottom.
    EXPECT_FLOAT_EQ(input.touches[0].position.x, 320);
    EXPECT_FLOAT_EQ(input.touches[0].position.y, 540);

    translator.handle(finger(SDL_FINGERDOWN, 42, 0.5f, 1.0f), input, kRetina);
    EXPECT_EQ(input.touches[1].fingerId, 1);
    EXPECT_FLOAT_EQ(input.touches[1].position.y, 0);

    // Ending the frame closes the one in which the fingers came down, so the motion that follows
    // is reported as Moved rather than Began.
    input.endFrame();
    translator.beginFrame(input);
    translator.handle(finger(SDL_FINGERMOTION, 9001, 0.5f, 0.5f), input, kRetina);
    EXPECT_EQ(input.touches[0].phase, engine::TouchPhase::Moved);
    // The finger goes from (320, 540) to (640, 360), and upward is positive, hence 320 and -180.
    EXPECT_FLOAT_EQ(input.touches[0].deltaPosition.x, 320);
    EXPECT_FLOAT_EQ(input.touches[0].deltaPosition.y, -180);

    translator.handle(finger(SDL_FINGERUP, 9001, 0.5f, 0.5f), input, kRetina);
    EXPECT_EQ(input.touches[0].phase, engine::TouchPhase::Ended);
    input.endFrame();
    // The freed id goes to the next finger; an unknown finger's motion is ignored.
    translator.handle(finger(SDL_FINGERMOTION, 555, 0.1f, 0.1f), input, kRetina);
    // Finger 42 still holds id 1, so the lowest free id is 0. The new touch is added at the end,
    // and the count of 2 shows that the lifted finger is gone and finger 555 added nothing.
    translator.handle(finger(SDL_FINGERDOWN, 77, 0.1f, 0.1f), input, kRetina);
    EXPECT_EQ(input.touches.back().fingerId, 0);
    EXPECT_EQ(input.touchCount(), 2);
}

TEST(SdlInput, AQuickTapWithinOneFrameStillBeginsBeforeItEnds) {
    SdlInput translator;
    engine::InputState input;
    translator.handle(finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f), input, kRetina);
    // The release arrives before any frame has seen the press. It has to be held back, or the game
    // would never see the touch in its Began phase.
    translator.handle(finger(SDL_FINGERUP, 1, 0.5f, 0.5f), input, kRetina);
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.touches[0].phase, engine::TouchPhase::Began);
    input.endFrame();
    // This call delivers the release held back from the last frame; the touch then stays for one
    // frame as Ended and is dropped by endFrame.
    translator.beginFrame(input);
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.touches[0].phase, engine::TouchPhase::Ended);
    input.endFrame();
    EXPECT_EQ(input.touchCount(), 0);
}

TEST(SdlInput, TheMouseStaysReadableInPixels) {
    SdlInput translator;
    engine::InputState input;
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_RIGHT;
    down.button.x = 100;
    down.button.y = 60;
    translator.handle(down, input, kRetina);
    EXPECT_TRUE(input.mouseButtonDown(engine::MouseButton::Right));
    // Mouse events are in window points, two pixels to a point here: 100 becomes 200, and 60 from
    // the top becomes (360 - 60) * 2 = 600.
    EXPECT_FLOAT_EQ(input.mousePosition.x, 200);
    EXPECT_FLOAT_EQ(input.mousePosition.y, 600);

    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 640;
    motion.motion.y = 360;
    translator.handle(motion, input, kRetina);
    EXPECT_FLOAT_EQ(input.mousePosition.x, 1280);
    EXPECT_FLOAT_EQ(input.mousePosition.y, 0);
    // The motion event carries no button state, its field being zero, and must not be taken for a
    // release.
    EXPECT_TRUE(input.mouseButton(engine::MouseButton::Right));
}

TEST(SdlInput, KeysAreHeldByTheGamesNames) {
    struct Case {
        SDL_Scancode code;
        SDL_Keycode sym;
        const char* name;
    };
    const Case cases[] = {{SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, "Escape"},
                          {SDL_SCANCODE_AC_BACK, SDLK_AC_BACK, "Back"},
                          {SDL_SCANCODE_AC_HOME, SDLK_AC_HOME, "Home"},
                          {SDL_SCANCODE_MENU, SDLK_MENU, "Menu"},
                          {SDL_SCANCODE_A, SDLK_a, "A"},
                          {SDL_SCANCODE_SPACE, SDLK_SPACE, "Space"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh pair for each key keeps one case's held keys out of the next.
        SdlInput translator;
        engine::InputState input;
        translator.handle(key(SDL_KEYDOWN, c.code, c.sym), input, kRetina);
        EXPECT_TRUE(input.keyDown(c.name));
        input.endFrame();
        // Auto-repeat is not a new press.
        translator.handle(key(SDL_KEYDOWN, c.code, c.sym, 1), input, kRetina);
        EXPECT_FALSE(input.keyDown(c.name));
        EXPECT_TRUE(input.keyHeld(c.name));
        translator.handle(key(SDL_KEYUP, c.code, c.sym), input, kRetina);
        EXPECT_FALSE(input.keyHeld(c.name));
    }
}

TEST(SdlInput, ReleaseAllLiftsEverythingHeld) {
    SdlInput translator;
    engine::InputState input;
    translator.handle(finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f), input, kRetina);
    translator.handle(key(SDL_KEYDOWN, SDL_SCANCODE_A, SDLK_a), input, kRetina);
    // This press goes straight to the input, past the translator, so releaseAll must also lift a
    // button the translator was never told about.
    input.mouseDown(engine::MouseButton::Left, {1, 1});
    input.endFrame();
    translator.releaseAll(input);
    EXPECT_EQ(input.touches[0].phase, engine::TouchPhase::Ended);
    EXPECT_FALSE(input.keyHeld("A"));
    EXPECT_FALSE(input.mouseButton(engine::MouseButton::Left));
}

} // namespace

#endif
