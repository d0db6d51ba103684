#pragma once

#include "../audio/audio_test_support.hpp"
#include "../core/temp_data_dir.hpp"
#include "audio/sounds_manager.hpp"
#include "core/dialogs_manager.hpp"
#include "core/inventory_manager.hpp"
#include "core/managers.hpp"
#include "core/save_manager.hpp"
#include "hud/ui_controller.hpp"
#include "platform/physics/collider.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "player/player_manager.hpp"
#include "puzzles/safe_manager.hpp"
#include "story/darkness_screen_effect.hpp"
#include "support/engine_fixture.hpp"

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Saved progress that a test starts from.
struct Progress {
    SafeState safeState = SafeState::PICTURE;
    SafeState tempState = SafeState::PICTURE;
    int phoneIndex = 0;
    std::vector<std::string> items;
};

// The bedroom of tests/content/puzzles: the managers, a player, a HUD with the close-up panel
// and its four dials, the phone with its screen and keypad, the electrical board and the
// darkness overlay, and the room "apt_2" with the painting, the safe, a lamp and a door.
class PuzzleTest : public testing_support::EngineTest {
public:
    PuzzleTest() : EngineTest(AFTERHOURS_TEST_CONTENT "/puzzles") {}

    // Starts the game scene in the bedroom with this saved progress, runs until the room has had
    // its first frame, and gives the level sounds clips named "<group>/<number>".
    void start() { start(Progress{}); }
    void start(const Progress& progress) {
        SaveManager& save = SaveManager::getInstance();
        save.initSave();
        save.updateAptName("apt_2");
        save.updateSafeState(progress.safeState);
        save.updateTempSafeState(progress.tempState);
        save.updatePhoneIndex(progress.phoneIndex);
        for (const std::string& item : progress.items) {
            save.addItemToSave(item);
        }
        runtime.scenes().loadNow("puzzles_apartment");
        runFrames(3);
        Managers::Sounds()->sounds = {
            namedGroup(CURRENT_LEVEL::LEVEL_2, "LEVEL_2", 13),
            namedGroup(CURRENT_LEVEL::INVENTORY_SOUNDS, "INVENTORY_SOUNDS", 9)};
    }

    SafeManager& safe() { return *Managers::Safe(); }
    InventoryManager& inventory() { return *Managers::Inventory(); }
    PlayerManager& viewer() { return *PlayerManager::Instance(); }
    SaveManager& save() { return SaveManager::getInstance(); }

    // An object by its path from a root, active or not ("Hud/SafePanel/SafeKey").
    engine::SceneObject& at(std::string_view path) {
        const auto slash = path.find('/');
        for (const auto& root : runtime.world().roots()) {
            if (root->name() != path.substr(0, slash)) {
                continue;
            }
            engine::SceneObject* found = slash == std::string_view::npos
                                             ? root.get()
                                             : root->findChild(path.substr(slash + 1));
            if (found) {
                return *found;
            }
        }
        throw std::runtime_error("the test scene has nothing at " + std::string(path));
    }
    template <class T> T& on(std::string_view path) {
        T* component = at(path).getComponent<T>();
        if (!component) {
            throw std::runtime_error("nothing of that kind at " + std::string(path));
        }
        return *component;
    }

    // The picture on the close-up panel, or "" without one.
    std::string picture() {
        return safe().safeImage->sprite ? safe().safeImage->sprite->name : std::string();
    }
    // The line the HUD shows, or "" when none.
    std::string line() { return on<UIController>("HudController").visibleLine(); }
    // The voice line sounding now, or "".
    std::string voice() {
        engine::AudioSource* source = Managers::Sounds()->voiceSource.getIfAlive();
        return source && source->isPlaying() && source->clip() ? source->clip()->name : "";
    }
    // The effects sounding now.
    std::vector<std::string> effects() {
        std::vector<std::string> names;
        for (const auto& source : Managers::Sounds()->audioSources) {
            if (source && source->isPlaying() && source->clip()) {
                names.push_back(source->clip()->name);
            }
        }
        return names;
    }
    // Silences the level sounds, so that the next request is seen on its own.
    void quiet() {
        Managers::Sounds()->StopAllSounds();
        Managers::Sounds()->StopVoice();
    }
    // The cut control as the player meets it: on the painting's close-up, opened first (in
    // silence, so that what the cut plays is all that is heard).
    void cut() {
        if (!safe().isOpen()) {
            safe().Show();
            quiet();
        }
        safe().CutPicture();
    }
    void equip(const std::string& item) {
        inventory().AddItem(item);
        inventory().EquipItem(item);
    }

    bool collidersEnabled(std::string_view path) {
        for (engine::Collider* collider : at(path).getComponents<engine::Collider>()) {
            if (!collider->enabled()) {
                return false;
            }
        }
        return true;
    }
    bool exitShown() { return on<engine::Image>("Hud/ExitLeft").enabled(); }
    engine::Vec3 panelPosition() { return at("Hud/SafePanel").transform().localPosition(); }
    float darkness() { return DarcScreenEffect::Instance()->darkness(); }
    engine::Text& dial(std::string_view name) {
        return on<engine::Text>("Hud/SafePanel/Dials/" + std::string(name));
    }

    // Whether a log line holds this text (failures carry the object and step in front).
    bool logMentions(std::string_view text) {
        for (const auto& line : log.lines()) {
            if (line.text.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    TempDataDir data;

private:
    static SoundsManager::SoundData namedGroup(CURRENT_LEVEL level, const std::string& name,
                                               int count) {
        SoundsManager::SoundData group;
        group.level = level;
        group.clips = audio_testing::clips(name + "/", count, 0.5);
        return group;
    }
};
