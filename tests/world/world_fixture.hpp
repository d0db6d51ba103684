#pragma once

#include "../core/temp_data_dir.hpp"
#include "audio/audio_manager.hpp"
#include "core/dialogs_manager.hpp"
#include "core/inventory_manager.hpp"
#include "core/managers.hpp"
#include "core/save_manager.hpp"
#include "player/player_manager.hpp"
#include "story/darkness_screen_effect.hpp"
#include "support/engine_fixture.hpp"
#include "world/door_interactive.hpp"
#include "world/panorama.hpp"

#include <string>

// The small apartment of tests/content/world: the managers, a player, a HUD with the close-up
// panels and the darkness overlay, and two rooms named like the game's living and back rooms
// (so that their rooms' remarks apply).
class WorldTest : public testing_support::EngineTest {
public:
    WorldTest() : EngineTest(AFTERHOURS_TEST_CONTENT "/world") {}

    // Starts the game scene with this room saved, and runs until the room has had its first frame.
    void startIn(const std::string& room) {
        SaveManager::getInstance().initSave();
        SaveManager::getInstance().updateAptName(room);
        runtime.scenes().loadNow("world_apartment");
        runFrames(3);
    }

    std::string currentRoom() const { return Panorama::currentName(); }
    InventoryManager& inventory() const { return *Managers::Inventory(); }
    PlayerManager& viewer() const { return *PlayerManager::Instance(); }
    float darkness() const { return DarcScreenEffect::Instance()->darkness(); }

    template <class T> T& on(const std::string& objectName) {
        engine::SceneObject* object = runtime.world().findByName(objectName);
        if (!object || !object->getComponent<T>()) {
            throw std::runtime_error("the test room has no " + objectName);
        }
        return *object->getComponent<T>();
    }

    // What the player view does on a tap: control off, then Show.
    void tap(BaseInteractiveObj& target) {
        viewer().isAlive = false;
        target.Show();
    }

    TempDataDir data;
};
