#include "frontend/loading_bar.hpp"

#include "platform/content/field.hpp"

#include <stdexcept>

namespace {

const engine::ComponentRegistration<LoadingBar> registration("LoadingBar", [](auto& f) {
    f.add("loadTime", &LoadingBar::loadTime);
});

} // namespace

void LoadingBar::onFirstFrame() {
    throw std::logic_error("LoadingBar::onFirstFrame is not written yet");
}
void LoadingBar::tick() {
    throw std::logic_error("LoadingBar::tick is not written yet");
}
