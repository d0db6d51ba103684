/*
 * Fades the text on its own object in and then out with two chained sequences, the second started
 * by the first when its fade has finished.
 */
#include "story/hidding_chapter.hpp"

#include "platform/content/field.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/ui/text.hpp"
#include "story/text_fade.hpp"

#include <stdexcept>

namespace {

const engine::ComponentRegistration<HiddingChapter> registration("HiddingChapter", [](auto& f) {
    f.add("color1", &HiddingChapter::color1)
        .add("color2", &HiddingChapter::color2)
        .add("maxLight", &HiddingChapter::maxLight);
});

} // namespace

void HiddingChapter::onFirstFrame() {
    sr = engine::Ref<engine::Text>(object().getComponent<engine::Text>());
    // Checked before the sequence starts, so that the fades are not handed an empty reference.
    if (!sr) {
        throw std::runtime_error("HiddingChapter on '" + object().name() +
                                 "' needs a Text on the same object");
    }
    startSequence("FadeTextToFullAlpha", FadeTextToFullAlpha(3, sr));
}

engine::Sequence HiddingChapter::FadeTextToFullAlpha(float t, engine::Ref<engine::Text> i) {
    co_await raiseTextAlpha(*this, i, t);
    // The fade out has its own fixed 3 seconds, whatever t was for the fade in.
    startSequence("FadeTextToZeroAlpha", FadeTextToZeroAlpha(3, i));
}

engine::Sequence HiddingChapter::FadeTextToZeroAlpha(float t, engine::Ref<engine::Text> i) {
    co_await lowerTextAlpha(*this, i, t);
}
