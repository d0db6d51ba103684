#include "frontend/menu_controller.hpp"

#include "core/save_manager.hpp"
#include "frontend/loading_text.hpp"
#include "platform/content/field.hpp"
#include "platform/content/resource_store.hpp"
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
        .add("confirmNewGame", &MenuController::confirmNewGame)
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
        .add("StartGame", &MenuController::StartGame)
        .add("ClosePanels", &MenuController::ClosePanels)
        .add("AskNewGame", &MenuController::AskNewGame)
        .add("StartNewGame", &MenuController::StartNewGame);
});

// The scene the start button goes to.
constexpr const char* kGameScene = "Apartment";

// A panel the content left out is simply not there to show or hide.
void setPanel(const engine::Ref<engine::SceneObject>& panel, bool active) {
    if (panel) {
        panel->setActive(active);
    }
}

} // namespace

void MenuController::onFirstFrame() {
    if (loadingBar) {
        loadingBar->setFillAmount(0);
    }
    // The room the game resumes in and the game itself are what Start shows: their pictures
    // can get ready while the player reads the menu, the room's panorama first (it fills the
    // screen; over a network it comes ahead of the game's sprite sheets).
    engine::LookAhead& ahead = runtime().resources().lookAhead();
    SaveManager& saves = SaveManager::getInstance();
    try {
        ahead.expectTemplate(saves.hasSave() ? saves.getAptName()
                                             : SaveManager::initialSave().aptName);
    } catch (const std::exception&) {
        // A save that cannot be read is set right when the game starts; only the hint is lost.
    }
    ahead.expectScene(kGameScene);
}

void MenuController::tick() {
    if (runtime().input().keyDown("Escape")) {
        ClosePanels();
    }
}

void MenuController::showOnly(const engine::Ref<engine::SceneObject>& panel) {
    const bool open = panel && panel->activeSelf();
    ClosePanels();
    setPanel(panel, !open);
}

void MenuController::ShowAbout() {
    showOnly(about);
}

void MenuController::ShowSettings() {
    showOnly(settings);
}

void MenuController::ShowLevelPanel() {
    showOnly(levelPanel);
}

void MenuController::ShowSupportPanel() {
    showOnly(supportPanel);
}

void MenuController::ClosePanels() {
    for (const auto* panel : {&about, &settings, &levelPanel, &supportPanel, &confirmNewGame}) {
        setPanel(*panel, false);
    }
}

void MenuController::AskNewGame() {
    showOnly(confirmNewGame);
}

void MenuController::StartNewGame() {
    if (starting_) {
        return;
    }
    // The save goes back to the first room; the game scene then starts from there.
    if (SaveManager::getInstance().hasSave()) {
        SaveManager::getInstance().reset();
    }
    StartGame();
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
    ClosePanels();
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
