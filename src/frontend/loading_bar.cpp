#include "frontend/loading_bar.hpp"

#include "frontend/loading_text.hpp"
#include "platform/content/field.hpp"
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
    loadingBar->setFillAmount(0);
}

void LoadingBar::tick() {
    engine::Image& bar = *loadingBar;
    if (!(bar.fillAmount() > 1)) {
        bar.setFillAmount(advanceLoadingFill(bar.fillAmount(), frameTime(), loadTime));
    }
    percent->text = loadingPercentText(bar.fillAmount());
}
