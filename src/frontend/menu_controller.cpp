#include "frontend/menu_controller.hpp"

#include "core/save_manager.hpp"
#include "frontend/loading_text.hpp"
#include "platform/content/field.hpp"
#include "platform/content/scene_loader.hpp"
#include "platform/log.hpp"
#include "platform/runtime.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/operations.hpp"
#include "platform/ui/text.hpp"

namespace {

const engine::ComponentRegistration<MenuController> registration("MenuController", [](auto& f) {
    f.add("about", &MenuController::about)
        .add("load", &MenuController::load)
        .add("settings", &MenuController::settings)
        .add("levelPanel", &MenuController::levelPanel)
        .add("supportPanel", &MenuController::supportPanel)
        .add("loadTime", &MenuController::loadTime)
        .add("loadingBar", &MenuController::loadingBar)
        .add("percent", &MenuController::percent)
        .add("supportPageUrl", &MenuController::supportPageUrl)
        .add("homePageUrl", &MenuController::homePageUrl);
});

const engine::OperationRegistration<MenuController> operations([](auto& ops) {
    ops.add("ShowAbout", &MenuController::ShowAbout)
        .add("ShowSettings", &MenuController::ShowSettings)
        .add("ShowLevelPanel", &MenuController::ShowLevelPanel)
        .add("ShowSupportPanel", &MenuController::ShowSupportPanel)
        .add("SupportProject", &MenuController::SupportProject)
        .add("GoToLink", &MenuController::GoToLink)
        .add("ExitGame", &MenuController::ExitGame)
        .add("StartGame", &MenuController::StartGame);
});

// The scene the start button goes to.
constexpr const char* kGameScene = "Apartment";

// A panel the content left out is simply not there to show or hide.
void setPanel(const engine::Ref<engine::SceneObject>& panel, bool active) {
    if (panel) {
        panel->setActive(active);
    }
}

void flipPanel(const engine::Ref<engine::SceneObject>& panel) {
    if (panel) {
        panel->setActive(!panel->activeSelf());
    }
}

} // namespace

void MenuController::onFirstFrame() {
    if (loadingBar) {
        loadingBar->setFillAmount(0);
    }
}

void MenuController::ShowAbout() {
    flipPanel(about);
    setPanel(settings, false);
}

void MenuController::ShowSettings() {
    flipPanel(settings);
    setPanel(about, false);
    setPanel(levelPanel, false);
}

void MenuController::ShowLevelPanel() {
    flipPanel(levelPanel);
    setPanel(about, false);
    setPanel(settings, false);
    setPanel(supportPanel, false);
}

void MenuController::ShowSupportPanel() {
    setPanel(supportPanel, true);
}

void MenuController::SupportProject() {
    runtime().app().openUrl(supportPageUrl);
}

void MenuController::GoToLink() {
    runtime().app().openUrl(homePageUrl);
}

void MenuController::ExitGame() {
    runtime().app().quit();
}

void MenuController::StartGame() {
    // A second press while the game is already on its way would start a second load.
    if (starting_) {
        return;
    }
    starting_ = true;
    if (SaveManager::getInstance().hasSave()) {
        SaveManager::getInstance().setFinished(false);
    }
    setPanel(levelPanel, false);
    setPanel(about, false);
    setPanel(settings, false);
    setPanel(supportPanel, false);
    startSequence("WaitUntilStart", WaitUntilStart());
}

engine::Sequence MenuController::WaitUntilStart() {
    co_await engine::waitSeconds(1);
    setPanel(load, true);
    loading_ = runtime().scenes().loadAsync(kGameScene);
    while (!loading_->done) {
        if (loadingBar) {
            engine::Image& bar = *loadingBar;
            bar.setFillAmount(advanceLoadingFill(bar.fillAmount(), frameTime(), loadTime));
            if (percent) {
                percent->text = percentText(bar.fillAmount());
            }
        }
        co_await engine::nextFrame();
    }
    // A load that worked has replaced the menu, and this sequence with it. Still running, the
    // load failed (the loader has logged why): give the menu back rather than leave it stuck.
    engine::Log::warning("MenuController on " + object().name() + ": the scene " + kGameScene +
                         " did not load; the menu stays");
    setPanel(load, false);
    starting_ = false;
}

std::string MenuController::percentText(float fillAmount) {
    return loadingPercentText(fillAmount);
}
