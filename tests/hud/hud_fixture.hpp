#pragma once

#include "../audio/audio_test_support.hpp"
#include "../core/temp_data_dir.hpp"
#include "audio/sounds_manager.hpp"
#include "core/dialogs_manager.hpp"
#include "core/inventory_manager.hpp"
#include "core/managers.hpp"
#include "core/save_manager.hpp"
#include "hud/inventory_popup.hpp"
#include "hud/light_items.hpp"
#include "hud/ui_controller.hpp"
#include "platform/render/animator.hpp"
#include "platform/ui/click_trigger.hpp"
#include "platform/ui/image.hpp"
#include "story/level_scenario.hpp"
#include "support/engine_fixture.hpp"
#include "world/panorama.hpp"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

// The small game scene of tests/content/hud: the managers, the HUD with its window of six slots,
// the phone and settings panels and the four collider objects, a darkness overlay, one door glow,
// and a storage room ("hud_storage") with the light pictures and the wall socket.
class HudTest : public testing_support::EngineTest {
public:
    static constexpr const char* kRoom = "hud_storage";

    HudTest() : EngineTest(AFTERHOURS_TEST_CONTENT "/hud") {}

    // Starts the game scene in the storage room holding `items` (in pick-up order), with the
    // saved phone progress `phoneIndex`, and runs until the room has had its first frame.
    void start(const std::vector<std::string>& items = {"Phone"}, int phoneIndex = 0) {
        SaveManager& save = SaveManager::getInstance();
        save.initSave();
        save.updateAptName(kRoom);
        for (const std::string& item : save.getItemList()) {
            save.removeItem(item); // a new game's own items
        }
        for (const std::string& item : items) {
            save.addItemToSave(item);
            save.addEqupedItemToSave(item);
        }
        save.updatePhoneIndex(phoneIndex);
        runtime.scenes().loadNow("hud_apartment");
        for (int frame = 0; frame < 10 && Panorama::currentName() != kRoom; ++frame) {
            runFrames(1);
        }
        if (Panorama::currentName() != kRoom) {
            throw std::runtime_error("the HUD scene never started its room");
        }
        // Named clips, short enough that the two effect sources are free again a few frames on.
        SoundsManager& sounds = *Managers::Sounds();
        sounds.sounds = {
            {CURRENT_LEVEL::INVENTORY_SOUNDS, 1, audio_testing::clips("inv_", 7, kClipSeconds)},
            {CURRENT_LEVEL::LEVEL_3, 1, audio_testing::clips("storage_", 5, kClipSeconds)}};
        runFrames(1);
        markSounds();
    }

    // The first object of that name in tree order, active or not.
    engine::SceneObject& object(const std::string& name) {
        for (const auto& root : runtime.world().roots()) {
            if (engine::SceneObject* found = findIn(*root, name)) {
                return *found;
            }
        }
        throw std::runtime_error("the HUD scene has no " + name);
    }
    bool active(const std::string& name) { return object(name).activeSelf(); }
    bool animatorOpen(const std::string& name) {
        return object(name).getComponent<engine::Animator>()->getBool("isOpen");
    }

    UIController& hud() { return *object("Hud").getComponent<UIController>(); }
    InventoryPopup& popup() { return *object("InventoryPopup").getComponent<InventoryPopup>(); }
    InventoryManager& inventory() { return *Managers::Inventory(); }
    engine::Image& slot(int index) {
        return *object("Slot" + std::to_string(index)).getComponent<engine::Image>();
    }

    // Clicks the slot that shows `item` the way the pointer does, and returns the sounds that
    // started; then lets the short clips end.
    std::vector<std::string> clickItem(const std::string& item) {
        hud().ShowInventoryPopup();
        for (int index = 0; index < 6; ++index) {
            engine::Image& icon = slot(index);
            if (icon.object().activeSelf() && icon.sprite && icon.sprite->name == item) {
                icon.object().getComponent<engine::ClickTrigger>()->trigger(
                    engine::PointerEventKind::PointerClick);
                std::vector<std::string> started = soundsStarted();
                runSeconds(2 * kClipSeconds);
                return started;
            }
        }
        throw std::runtime_error("no slot shows " + item);
    }

    // The clips that the sound manager's sources started since the last call, effects first.
    std::vector<std::string> soundsStarted() {
        std::vector<std::string> started;
        std::vector<std::uint64_t> now = generations();
        std::vector<engine::AudioSource*> all = sources();
        for (std::size_t i = 0; i < all.size(); ++i) {
            if (now[i] != generations_[i] && all[i]->clip()) {
                started.push_back(all[i]->clip()->name);
            }
        }
        generations_ = now;
        return started;
    }
    void markSounds() { generations_ = generations(); }

    TempDataDir data;

private:
    static constexpr double kClipSeconds = 0.1;

    static engine::SceneObject* findIn(engine::SceneObject& object, const std::string& name) {
        if (object.name() == name) {
            return &object;
        }
        for (const auto& child : object.children()) {
            if (engine::SceneObject* found = findIn(*child, name)) {
                return found;
            }
        }
        return nullptr;
    }

    // The statics that outlive a test: the dialog table, the window's counters, the socket's flag.
    std::vector<engine::AudioSource*> sources() {
        SoundsManager& sounds = *Managers::Sounds();
        std::vector<engine::AudioSource*> all;
        for (const auto& source : sounds.audioSources) {
            all.push_back(source.get());
        }
        all.push_back(sounds.voiceSource.get());
        return all;
    }
    std::vector<std::uint64_t> generations() {
        std::vector<std::uint64_t> out;
        for (engine::AudioSource* source : sources()) {
            out.push_back(source->playGeneration());
        }
        return out;
    }

    std::vector<std::uint64_t> generations_;
};
