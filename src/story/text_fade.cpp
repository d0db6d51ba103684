#include "story/text_fade.hpp"

#include "platform/scene/behaviour.hpp"
#include "platform/ui/text.hpp"

#include <stdexcept>

engine::Sequence raiseTextAlpha(const engine::Behaviour&, engine::Ref<engine::Text>, float) {
    throw std::logic_error("text_fade::raiseTextAlpha is not written yet");
}

engine::Sequence lowerTextAlpha(const engine::Behaviour&, engine::Ref<engine::Text>, float) {
    throw std::logic_error("text_fade::lowerTextAlpha is not written yet");
}
