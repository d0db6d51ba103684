/*
 * Fades a text by stepping its alpha once per frame and suspending in between. The sequences keep
 * a reference to the clock behaviour, which must therefore outlive them.
 */
#include "story/text_fade.hpp"

#include "platform/scene/behaviour.hpp"
#include "platform/ui/text.hpp"

namespace {

void setAlpha(engine::Text& text, float alpha) {
    text.color.a = alpha;
}

} // namespace

// A text destroyed during its fade ends the fade quietly: there is nothing left to show.

engine::Sequence raiseTextAlpha(const engine::Behaviour& clock, engine::Ref<engine::Text> text,
                                float seconds) {
    if (!text) {
        co_return;
    }
    setAlpha(*text, 0);
    while (text && text->color.a < 1) {
        // With seconds at 2, a frame of 0.5 s adds 0.25, so four such frames take the alpha from 0
        // to 1.
        setAlpha(*text, text->color.a + clock.frameTime() / seconds);
        co_await engine::nextFrame();
    }
}

engine::Sequence lowerTextAlpha(const engine::Behaviour& clock, engine::Ref<engine::Text> text,
                                float seconds) {
    if (!text) {
        co_return;
    }
    setAlpha(*text, 1);
    while (text && text->color.a > 0) {
        setAlpha(*text, text->color.a - clock.frameTime() / seconds);
        co_await engine::nextFrame();
    }
}
