#include "frontend/menu_controller.hpp"

#include "platform/content/field.hpp"

#include <stdexcept>

namespace {

const engine::ComponentRegistration<MenuController> registration("MenuController", [](auto& f) {
    f.add("about", &MenuController::about)
        .add("load", &MenuController::load)
        .add("settings", &MenuController::settings)
        .add("levelPanel", &MenuController::levelPanel)
        .add("supportPanel", &MenuController::supportPanel)
        .add("loadTime", &MenuController::loadTime)
        .add("supportPageUrl", &MenuController::supportPageUrl)
        .add("homePageUrl", &MenuController::homePageUrl);
});

} // namespace

void MenuController::onFirstFrame() {
    throw std::logic_error("MenuController::onFirstFrame is not written yet");
}
void MenuController::ShowAbout() {
    throw std::logic_error("MenuController::ShowAbout is not written yet");
}
void MenuController::ShowSettings() {
    throw std::logic_error("MenuController::ShowSettings is not written yet");
}
void MenuController::ShowLevelPanel() {
    throw std::logic_error("MenuController::ShowLevelPanel is not written yet");
}
void MenuController::ShowSupportPanel() {
    throw std::logic_error("MenuController::ShowSupportPanel is not written yet");
}
void MenuController::SupportProject() {
    throw std::logic_error("MenuController::SupportProject is not written yet");
}
void MenuController::GoToLink() {
    throw std::logic_error("MenuController::GoToLink is not written yet");
}
void MenuController::ExitGame() {
    throw std::logic_error("MenuController::ExitGame is not written yet");
}
void MenuController::StartGame() {
    throw std::logic_error("MenuController::StartGame is not written yet");
}
engine::Sequence MenuController::WaitUntilStart() {
    throw std::logic_error("MenuController::WaitUntilStart is not written yet");
}
std::string MenuController::percentText(float) {
    throw std::logic_error("MenuController::percentText is not written yet");
}
