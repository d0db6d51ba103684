#include "story/level_scenario.hpp"

#include "platform/ui/text.hpp"

#include <stdexcept>

engine::Sequence LevelScenario::StartEnterAnimation() {
    throw std::logic_error("LevelScenario::StartEnterAnimation is not written yet");
}

engine::Sequence LevelScenario::StartApt2Animation() {
    throw std::logic_error("LevelScenario::StartApt2Animation is not written yet");
}

engine::Sequence LevelScenario::StartApt7Animation() {
    throw std::logic_error("LevelScenario::StartApt7Animation is not written yet");
}

engine::Sequence LevelScenario::StartApt8Animation() {
    throw std::logic_error("LevelScenario::StartApt8Animation is not written yet");
}

engine::Sequence LevelScenario::ShowDialogs(float, int) {
    throw std::logic_error("LevelScenario::ShowDialogs is not written yet");
}

engine::Sequence LevelScenario::FadeTextToFullAlpha(float, engine::Ref<engine::Text>) {
    throw std::logic_error("LevelScenario::FadeTextToFullAlpha is not written yet");
}

engine::Sequence LevelScenario::FadeTextToZeroAlpha(float, engine::Ref<engine::Text>) {
    throw std::logic_error("LevelScenario::FadeTextToZeroAlpha is not written yet");
}

engine::Sequence LevelScenario::Up(float, float, float) {
    throw std::logic_error("LevelScenario::Up is not written yet");
}

engine::Sequence LevelScenario::UpApt7(float, float, float) {
    throw std::logic_error("LevelScenario::UpApt7 is not written yet");
}

engine::Sequence LevelScenario::Left(float, float, float) {
    throw std::logic_error("LevelScenario::Left is not written yet");
}

engine::Sequence LevelScenario::LeftApt7(float, float, float) {
    throw std::logic_error("LevelScenario::LeftApt7 is not written yet");
}

engine::Sequence LevelScenario::HideDialog(float) {
    throw std::logic_error("LevelScenario::HideDialog is not written yet");
}

engine::Sequence LevelScenario::CameraZoom(float) {
    throw std::logic_error("LevelScenario::CameraZoom is not written yet");
}

engine::Sequence LevelScenario::HallucinationsSquare(float, float, float, float) {
    throw std::logic_error("LevelScenario::HallucinationsSquare is not written yet");
}

engine::Sequence LevelScenario::ChangeTexture(std::string, std::string) {
    throw std::logic_error("LevelScenario::ChangeTexture is not written yet");
}

engine::Sequence LevelScenario::ShowChangedTexture(engine::PictureRef, engine::PictureRef) {
    throw std::logic_error("LevelScenario::ShowChangedTexture is not written yet");
}

engine::Sequence LevelScenario::moveCamera(float, std::function<void(float)>) {
    throw std::logic_error("LevelScenario::moveCamera is not written yet");
}
