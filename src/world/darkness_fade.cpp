/*
 * Runs a fade as a coroutine; `clock` and `elapsed` are held by reference, so both must outlive
 * it.
 */
#include "world/darkness_fade.hpp"

#include "platform/scene/behaviour.hpp"

engine::Sequence fadeDarkness(const engine::Behaviour& clock, float& elapsed, float duration,
                              float from, float to, std::function<void(float)> setDarkness) {
    elapsed = 0;
    const float delta = to - from;
    // A duration of 0 or less sets no darkness at all, which also keeps the division below from a
    // zero.
    while (elapsed < duration) {
        elapsed += clock.frameTime();
        co_await engine::nextFrame();
        setDarkness(from + delta * elapsed / duration);
    }
}
