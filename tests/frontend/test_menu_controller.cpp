/*
 * Builds a small menu from JSON and drives its controller by operation name, as buttons do, then
 * reads back the panels, the log, the save store and the loading bar. Time moves only when a test
 * runs frames, so delays can be checked to the frame. The save store is one object shared by the
 * whole process, so tests that need a save present or absent delete the file, reload the store and
 * only then build what reads it. The percentage text and the separate loading bar are tested
 * without the menu.
 */
#include "platform/content/scene_loader.hpp" // the fixture uses it

#include "../core/temp_data_dir.hpp"
#include "audio/menu_audio_manager.hpp"
#include "core/save_manager.hpp"
#include "frontend/loading_bar.hpp"
#include "frontend/menu_controller.hpp"
#include "frontend/show_logo_controller.hpp"
#include "platform/files.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/operations.hpp"
#include "platform/ui/text.hpp"
#include "support/engine_fixture.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

constexpr float kFrame = 1.0f / 60.0f;

// The menu's controller with its panels, loading bar and percentage, as the menu scene has them.
const char* kMenu = R"({"name": "Menu", "components": [
    {"type": "MenuController", "about": "About", "load": "Loading", "settings": "Settings",
     "levelPanel": "Levels", "supportPanel": "Support", "loadingBar": "Loading/Bar",
     "percent": "Loading/Percent", "supportPageUrl": "https://example.org/support",
     "homePageUrl": "file:///etc/passwd"}],
  "children": [
    {"name": "About", "active": false}, {"name": "Settings", "active": false},
    {"name": "Levels", "active": false}, {"name": "Support", "active": false},
    {"name": "Loading", "active": false, "children": [
      {"name": "Bar", "components": [{"type": "Image"}]},
      {"name": "Percent", "components": [{"type": "Text"}]}]}]})";

// C++ initialises members in the order of declaration, so data exists before menu is built.
// Swapping the two would build the menu before its temporary data folder is set up.
class MenuControllerTest : public testing_support::EngineTest {
protected:
    MenuControllerTest() : menu(build(json::parse(kMenu))) {
        controller = menu.getComponent<MenuController>();
        runFrames(1);
    }

    // Calls an operation as a button bound to it would.
    void press(const std::string& operation) {
        const engine::Operation* op = engine::Operations::find("MenuController", operation);
        // ASSERT leaves only this helper, not the test that called it: an unknown operation is
        // recorded as a failure and the test goes on.
        ASSERT_NE(op, nullptr) << operation << " is not bound";
        op->call(*controller, {});
    }
    // The panels exist for the whole test, so this relies on the lookup passing over inactive
    // objects: null means closed. It searches the whole world by name, not just this menu.
    bool shown(const std::string& panel) { return runtime.world().findByName(panel) != nullptr; }
    engine::Image& bar() { return *controller->loadingBar; }
    std::string percentText() { return controller->percent->text; }

    TempDataDir data;
    engine::SceneObject& menu;
    MenuController* controller = nullptr;
};

// Each case gives the presses in order and the panels left open after the last. ShowAbout then
// ShowSettings must leave Settings alone, so opening one panel has to close the other.
TEST_F(MenuControllerTest, OnePanelAtATimeASecondPressClosesItAndBackClosesAny) {
    struct Case {
        std::vector<std::string> presses;
        std::vector<std::string> open;
    };
    const std::vector<Case> cases = {
        {{"ShowAbout"}, {"About"}},
        {{"ShowAbout", "ShowAbout"}, {}},
        {{"ShowAbout", "ShowSettings"}, {"Settings"}},
        {{"ShowSettings", "ShowAbout"}, {"About"}},
        {{"ShowSettings", "ShowLevelPanel"}, {"Levels"}},
        {{"ShowLevelPanel", "ShowSettings"}, {"Settings"}},
        {{"ShowLevelPanel", "ShowAbout"}, {"About"}},
        {{"ShowSupportPanel", "ShowSupportPanel"}, {}},
        {{"ShowSupportPanel", "ShowAbout"}, {"About"}},
        {{"ShowSupportPanel", "ShowLevelPanel"}, {"Levels"}},
        {{"ShowSettings", "ClosePanels"}, {}},
        {{"ShowSupportPanel", "ClosePanels", "ShowSupportPanel"}, {"Support"}},
    };
    for (const Case& c : cases) {
        std::string trace;
        // This closes the panels without telling the controller. The first case leaves About open
        // and the second presses ShowAbout twice: a controller going by a flag of its own would
        // close on the first press and open on the second, and the case would fail.
        for (const auto& panel : menu.children()) {
            panel->setActive(false); // every case starts with the panels closed
        }
        for (const auto& p : c.presses) {
            press(p);
            trace += p + " ";
        }
        std::vector<std::string> open;
        // The vectors are compared in order, so a case expecting several panels would have to list
        // them in this order.
        for (const auto& name : {"About", "Settings", "Levels", "Support"}) {
            if (shown(name)) {
                open.push_back(name);
            }
        }
        EXPECT_EQ(open, c.open) << trace;
    }
}

TEST_F(MenuControllerTest, WebLinksOpenOnlyWebAddressesAndExitQuits) {
    std::vector<std::string> opened;
    // Replaces the opening of a real page and records each address that gets through. Of the two
    // presses only the https address may arrive here; the other must end as a warning in the log.
    runtime.app().openUrlHandler = [&](const std::string& url) {
        opened.push_back(url);
        return true;
    };
    press("SupportProject");
    press("GoToLink");
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/support"}));
    EXPECT_EQ(log.countAt(engine::LogLevel::Warning), 1) << "the file address was refused";

    press("ExitGame");
    EXPECT_TRUE(runtime.app().quitRequested);
}

TEST_F(MenuControllerTest, StartClearsTheEndingOfASaveButMakesNoSave) {
    struct Case {
        bool saved;
        bool finished;
    };
    for (const Case c : {Case{true, true}, Case{true, false}, Case{false, false}}) {
        SCOPED_TRACE(c.saved ? "with a save" : "without a save");
        std::filesystem::remove(SaveManager::savePath());
        SaveManager::getInstance().reload(); // the file went behind the store's back
        if (c.saved) {
            SaveManager::getInstance().initSave();
            SaveManager::getInstance().updateAptName("apt_3");
            SaveManager::getInstance().setFinished(c.finished);
        }
        // A second menu in the same world, built once the save is as the case wants it. press
        // still reaches the fixture's controller, so this one is called directly.
        engine::SceneObject& other = build(json::parse(kMenu));
        MenuController& start = *other.getComponent<MenuController>();
        press("ShowAbout");
        // No frame runs between this call and the checks, so the ending must be cleared within
        // StartGame itself and not by the delayed load.
        start.StartGame();
        EXPECT_EQ(engine::fileExists(SaveManager::savePath()), c.saved);
        if (c.saved) {
            EXPECT_FALSE(SaveManager::getInstance().isFinished());
            EXPECT_EQ(SaveManager::getInstance().getAptName(), "apt_3") << "the room is kept";
        }
        // Removed long before the one second that a start waits, so this copy never gets as far as
        // loading a scene during the next case.
        runtime.world().destroy(other);
        runFrames(1);
    }
}

TEST_F(MenuControllerTest, OneSecondAfterStartTheBarShowsAndAFailedLoadGivesTheMenuBack) {
    press("ShowSettings");
    press("StartGame");
    press("StartGame"); // a second press starts no second load
    EXPECT_FALSE(shown("Settings")) << "starting closes the panels";
    EXPECT_FALSE(shown("Loading"));

    // Stops one frame short of the second, so the single frame after it is exactly the one that
    // must show the panel.
    runSeconds(1 - kFrame);
    EXPECT_FALSE(shown("Loading")) << "the loading panel waits one second";
    runFrames(1);
    ASSERT_TRUE(shown("Loading"));
    EXPECT_NEAR(bar().fillAmount(), 1.0f / 240, 1e-6) << "1/240 of the bar per frame of 1/60 s";
    // 1/240 is about 0.42 percent, which rounds to 0, so the bar has begun to move while the text
    // has not.
    EXPECT_EQ(percentText(), "0%");

    // The test content has no game scene: the loader reports the failure, and the menu must not
    // be left behind a frozen bar.
    runFrames(1);
    EXPECT_EQ(log.countAt(engine::LogLevel::Error), 1) << "one load was asked for";
    EXPECT_TRUE(
        log.contains("MenuController on Menu: the scene Apartment did not load; the menu stays"));
    EXPECT_FALSE(shown("Loading"));
    press("StartGame");
    // The failed load must have reset the start as well as hidden the panel: 1.1 s covers the
    // one-second wait and the frames in which the second load is tried and fails.
    runSeconds(1.1);
    EXPECT_EQ(log.countAt(engine::LogLevel::Error), 2) << "the start button works again";
}

// Rounds to the nearest whole number. Cutting off the fraction would give 0% for 0.0051 and 99%
// for 0.996, where 1% and 100% are expected.
TEST(LoadingText, PercentOfTheFillAsAWholeNumber) {
    const std::map<float, std::string> cases = {{0.0f, "0%"},    {0.004f, "0%"}, {0.0042f, "0%"},
                                                {0.0051f, "1%"}, {0.5f, "50%"},  {0.996f, "100%"},
                                                {1.0f, "100%"}};
    for (const auto& [fill, text] : cases) {
        EXPECT_EQ(MenuController::percentText(fill), text) << fill;
    }
}

class LoadingBarTest : public testing_support::EngineTest {
protected:
    LoadingBar& makeBar(float loadTime) {
        // One object carries the image, the text and the bar, and the path "." makes both
        // references point back to that same object.
        engine::SceneObject& object = build(json::parse(R"({"name": "Bar",
            "components": [{"type": "Image"}, {"type": "Text"},
                           {"type": "LoadingBar", "loadingBar": ".", "percent": "."}]})"));
        LoadingBar& bar = *object.getComponent<LoadingBar>();
        // Set before the caller runs any frame, so the whole fill uses this time.
        bar.loadTime = loadTime;
        return bar;
    }
};

// With 4 s and frames of 1/60 s the bar gains 1/240 a frame: 120 frames give half, 240 fill it,
// and 300 must not go beyond 1. A load time of 0 has to be full after one frame instead of
// dividing by zero.
TEST_F(LoadingBarTest, FillsOverItsLoadTime) {
    struct Case {
        float loadTime;
        int frames;
        float fill;
        std::string text;
    };
    for (const Case& c :
         {Case{4, 1, 1.0f / 240, "0%"}, Case{4, 120, 0.5f, "50%"}, Case{4, 240, 1.0f, "100%"},
          Case{4, 300, 1.0f, "100%"}, Case{0, 1, 1.0f, "100%"}}) {
        SCOPED_TRACE(std::to_string(c.loadTime) + " s, " + std::to_string(c.frames) + " frames");
        LoadingBar& bar = makeBar(c.loadTime);
        // A leftover fill the bar must discard: if it counted on from here, the one-frame case
        // would read about 0.704 instead of 0.004.
        bar.loadingBar->setFillAmount(0.7f);
        runFrames(c.frames);
        EXPECT_NEAR(bar.loadingBar->fillAmount(), c.fill, 1e-4) << "the first frame starts at 0";
        EXPECT_EQ(bar.percent->text, c.text);
        runtime.world().destroy(bar.object());
        // A frame of zero length steps the world after the removal without moving time on.
        runFrames(1, 0);
    }
}

TEST_F(MenuControllerTest, TheContinueMarkShowsOnlyForAnUnfinishedSave) {
    struct Case {
        const char* title;
        bool saved;
        bool finished;
        bool shown;
    };
    for (const Case& c :
         {Case{"no save", false, false, false}, Case{"after the ending", true, true, false},
          Case{"a game to continue", true, false, true}}) {
        SCOPED_TRACE(c.title);
        std::filesystem::remove(SaveManager::savePath());
        SaveManager::getInstance().reload(); // the file went behind the store's back
        if (c.saved) {
            SaveManager::getInstance().initSave();
            SaveManager::getInstance().setFinished(c.finished);
        }
        // Built only after the save is prepared, so the mark meets the right state whether it
        // looks on creation or in its first frame.
        engine::SceneObject& mark = build(json::parse(
            R"({"name": "Mark", "components": [{"type": "Image"}, {"type": "LoadLast"}]})"));
        runFrames(1);
        EXPECT_EQ(mark.getComponent<engine::Image>()->enabled(), c.shown);
        EXPECT_EQ(engine::fileExists(SaveManager::savePath()), c.saved) << "the mark makes no save";
        runtime.world().destroy(mark);
        runFrames(1);
    }
}

TEST_F(MenuControllerTest, TheLogoStartsTheMenuMusic) {
    // The root is changed before the build so that the name frontend_theme can be found in this
    // content folder.
    runtime.resources().setRoot(AFTERHOURS_TEST_CONTENT "/frontend_game");
    engine::SceneObject& logo = build(json::parse(R"({"name": "Logo",
        "components": [{"type": "ShowLogoController", "audioManager": "Audio"}],
        "children": [{"name": "Audio", "components": [
            {"type": "AudioSource", "playOnAwake": false},
            {"type": "MenuAudioManager", "music1Source": "Audio", "music2Source": "Audio/Second",
             "levelBGMusic": "frontend_theme"}],
          "children": [{"name": "Second", "components": [{"type": "AudioSource"}]}]}]})"));
    MenuAudioManager& music = *logo.getComponentInChildren<MenuAudioManager>();
    runFrames(1);
    EXPECT_EQ(logo.getComponent<ShowLogoController>()->menuAudioManager.getIfAlive(), &music);
    // The theme starts on the second source and is faded in, so after one frame the fade must
    // still be under way.
    EXPECT_TRUE(music._crossFading);
    EXPECT_TRUE(music.music2Source->isPlaying());
    EXPECT_EQ(music.music2Source->clip()->name, "frontend_theme");
}

TEST_F(MenuControllerTest, EscapeClosesTheOpenPanel) {
    press("ShowSettings");
    // Without this check the test would also pass if the panel had never opened.
    ASSERT_TRUE(shown("Settings"));
    runtime.input().keyDownEvent("Escape");
    runFrames(1);
    EXPECT_FALSE(shown("Settings"));
}

TEST_F(MenuControllerTest, ANewGameReplacesTheSaveWithTheFirstRoom) {
    SaveManager& save = SaveManager::getInstance();
    save.initSave();
    save.updateAptName("apt_6");
    // Unlike StartGame, which keeps the saved room, this must drop apt_6 at once; no frame is run
    // before the checks.
    press("StartNewGame");
    EXPECT_EQ(save.getAptName(), "apt_0_0");
    EXPECT_FALSE(save.isFinished());
}

} // namespace
