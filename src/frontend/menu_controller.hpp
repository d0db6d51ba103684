#pragma once

#include "platform/content/scene_loader.hpp"
#include "platform/handle.hpp"
#include "platform/scene/behaviour.hpp"
#include "platform/sequence/sequence.hpp"

#include <memory>
#include <string>

namespace engine {
class SceneObject;
class Image;
class Text;
} // namespace engine

// The main menu's buttons: the panels, the two web pages, quitting, and the start button that
// continues the saved game (or begins a new one) behind a time-driven loading bar.
class MenuController : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> about;
    engine::Ref<engine::SceneObject> load;
    engine::Ref<engine::SceneObject> settings;
    engine::Ref<engine::SceneObject> levelPanel;
    engine::Ref<engine::SceneObject> supportPanel;
    // Optional: the question asked before a new game replaces the save.
    engine::Ref<engine::SceneObject> confirmNewGame;
    // Seconds in which the loading bar fills.
    float loadTime = 4;
    engine::Ref<engine::Image> loadingBar;
    engine::Ref<engine::Text> percent;
    // The web pages the menu opens (http or https only).
    std::string supportPageUrl;
    std::string homePageUrl;

    void onFirstFrame() override;
    // Escape closes the open panel, as Back does.
    void tick() override;

    // One panel at a time: each of these opens its panel and closes the others, and a second
    // press closes it again.
    void ShowAbout();
    void ShowSettings();
    void ShowLevelPanel();
    void ShowSupportPanel();
    void SupportProject();
    void GoToLink();
    void ExitGame();
    void StartGame();
    // Closes whichever panel is open (the panels' Back buttons).
    void ClosePanels();
    // Asks before a new game replaces the save; StartNewGame is the answer "yes".
    void AskNewGame();
    void StartNewGame();

    engine::Sequence WaitUntilStart();

    // The text of the percentage shown for a fill amount: "0%" .. "100%".
    static std::string percentText(float fillAmount);

private:
    // Opens `panel` alone, or closes it when it is already open.
    void showOnly(const engine::Ref<engine::SceneObject>& panel);

    bool starting_ = false;
    std::shared_ptr<engine::AsyncSceneLoad> loading_;
};
