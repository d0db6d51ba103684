#include "puzzles/safe_manager.hpp"

#include "core/save_manager.hpp"
#include "platform/content/field.hpp"
#include "platform/content/resource_store.hpp"
#include "platform/log.hpp"
#include "platform/runtime.hpp"

#include <stdexcept>

SafeState SafeManager::getCurrentState() const {
    return SaveManager::getInstance().getSafeState();
}

void SafeManager::Startup() {
    engine::ResourceStore& resources = runtime().resources();
    safeImages = resources.loadAllSprites("safe/safe_atlas");
    mirorPC = resources.loadAllSprites("miror_pc_atlas");
    boardImages = resources.loadAllSprites("Boards");
    engine::Log::info("Safe manager starting...");
    safe = runtime().world().findWithTag("HiddenInterectiveObject");
    if (safeNumbers) {
        safeNumbers->setActive(false);
    }
    setStatus(ManagerStatus::Started);
    exitLeft = runtime().world().findWithTag("ExitLeft");
    currentState = SaveManager::getInstance().getSafeState();
    tempState = SaveManager::getInstance().getTempSafeState();
}
void SafeManager::Show() {
    throw std::logic_error("SafeManager::Show is not written yet");
}
void SafeManager::ShowMirror() {
    throw std::logic_error("SafeManager::ShowMirror is not written yet");
}
void SafeManager::ShowPC() {
    throw std::logic_error("SafeManager::ShowPC is not written yet");
}
void SafeManager::ShowBoard() {
    throw std::logic_error("SafeManager::ShowBoard is not written yet");
}
void SafeManager::ShowElectBoard() {
    throw std::logic_error("SafeManager::ShowElectBoard is not written yet");
}
void SafeManager::Hide() {
    throw std::logic_error("SafeManager::Hide is not written yet");
}
void SafeManager::CutPicture() {
    throw std::logic_error("SafeManager::CutPicture is not written yet");
}
void SafeManager::enableSafe() {
    throw std::logic_error("SafeManager::enableSafe is not written yet");
}
void SafeManager::OpenSafe() {
    throw std::logic_error("SafeManager::OpenSafe is not written yet");
}

namespace {
const engine::ComponentRegistration<SafeManager> registration("SafeManager", [](auto& f) {
    f.add("safeNumbers", &SafeManager::safeNumbers)
        .add("safeKey", &SafeManager::safeKey)
        .add("flashlight", &SafeManager::flashlight);
});
} // namespace
