/*
 * Runs a bar on the clock, not on the progress of a real load: a tick adds the frame's share of
 * loadTime to the fill, then rewrites the text from the new fill, so the two agree.
 */
#include "frontend/loading_bar.hpp"

#include "frontend/loading_text.hpp"
#include "platform/content/field.hpp"
#include "platform/log.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"

namespace {

const engine::ComponentRegistration<LoadingBar> registration("LoadingBar", [](auto& f) {
    f.add("loadTime", &LoadingBar::loadTime)
        .add("loadingBar", &LoadingBar::loadingBar)
        .add("percent", &LoadingBar::percent);
});

} // namespace

void LoadingBar::onFirstFrame() {
    if (!loadingBar) {
        // Said once here rather than failing every frame.
        engine::Log::warning("LoadingBar on " + object().name() + ": loadingBar is not set");
        return;
    }
    loadingBar->setFillAmount(0);
}

void LoadingBar::tick() {
    // Without a bar the tick ends here; a missing text below only skips the text.
    engine::Image* bar = loadingBar.getIfAlive();
    if (bar == nullptr) {
        return;
    }
    // Filling stops past 1, not at 1, so a bar at exactly 1 still takes one more step.
    if (!(bar->fillAmount() > 1)) {
        bar->setFillAmount(advanceLoadingFill(bar->fillAmount(), frameTime(), loadTime));
    }
    if (engine::Text* text = percent.getIfAlive()) {
        text->text = loadingPercentText(bar->fillAmount());
    }
}
