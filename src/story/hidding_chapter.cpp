#include "story/hidding_chapter.hpp"

#include "platform/ui/text.hpp"

#include <stdexcept>

void HiddingChapter::onFirstFrame() {
    throw std::logic_error("HiddingChapter::onFirstFrame is not written yet");
}

engine::Sequence HiddingChapter::FadeTextToFullAlpha(float, engine::Ref<engine::Text>) {
    throw std::logic_error("HiddingChapter::FadeTextToFullAlpha is not written yet");
}

engine::Sequence HiddingChapter::FadeTextToZeroAlpha(float, engine::Ref<engine::Text>) {
    throw std::logic_error("HiddingChapter::FadeTextToZeroAlpha is not written yet");
}
