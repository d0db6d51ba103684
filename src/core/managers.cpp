#include "core/managers.hpp"

#include "core/save_manager.hpp"
#include "platform/content/field.hpp"
#include "platform/content/object_builder.hpp"
#include "platform/log.hpp"
#include "platform/scene/scene_object.hpp"
#include "player/player_manager.hpp"
#include "story/darkness_screen_effect.hpp"

#include <array>

namespace {

const engine::ComponentRegistration<Managers> registration("Managers");

enum Kind { kInventory, kDialogs, kSounds, kSafe, kKinds };

// One published manager: a weak reference for its lifetime and the pointer to the manager type
// itself, taken from the type registry, so that this file needs only the types' declarations.
struct Published {
    engine::Ref<engine::Component> component;
    void* manager = nullptr;

    void* get() const { return component ? manager : nullptr; }
};

std::array<Published, kKinds>& published() {
    static std::array<Published, kKinds> managers;
    return managers;
}

Published publish(engine::Component* component) {
    if (component == nullptr) {
        return {};
    }
    const engine::ComponentType* type = engine::TypeRegistry::global().find(typeid(*component));
    // A stand-in of another type (a test's) takes part in the start-up but is no manager of the
    // kind, so its accessor stays empty.
    void* manager =
        type && type->name == component->typeName() ? type->target(*component) : nullptr;
    return {engine::Ref<engine::Component>(component), manager};
}

} // namespace

const std::vector<std::string>& Managers::managerTypeNames() {
    static const std::vector<std::string> names = {"InventoryManager", "DialogsManager",
                                                   "SoundsManager", "SafeManager"};
    return names;
}

InventoryManager* Managers::Inventory() {
    return static_cast<InventoryManager*>(published()[kInventory].get());
}
DialogsManager* Managers::Dialogs() {
    return static_cast<DialogsManager*>(published()[kDialogs].get());
}
SoundsManager* Managers::Sounds() {
    return static_cast<SoundsManager*>(published()[kSounds].get());
}
SafeManager* Managers::Safe() {
    return static_cast<SafeManager*>(published()[kSafe].get());
}

void Managers::onCreate() {
    object().keepAcrossLoads();
    SaveManager::getInstance().initSave();

    _startSequence.assign(kKinds, nullptr);
    startComponents_.assign(kKinds, nullptr);
    for (int kind = 0; kind < kKinds; ++kind) {
        engine::Component* found = nullptr;
        for (const auto& component : object().components()) {
            if (component->typeName() == managerTypeNames()[kind] &&
                dynamic_cast<IGameManager*>(component.get())) {
                found = component.get();
                break;
            }
        }
        published()[kind] = publish(found);
        _startSequence[kind] = found ? dynamic_cast<IGameManager*>(found) : nullptr;
        startComponents_[kind] = engine::Ref<engine::Component>(found);
    }
    startSequence("StartupManagers", StartupManagers());
}

engine::Sequence Managers::StartupManagers() {
    for (std::size_t kind = 0; kind < _startSequence.size(); ++kind) {
        if (_startSequence[kind] == nullptr) {
            throw engine::MissingObjectError("no " + managerTypeNames()[kind] + " on " +
                                             object().name());
        }
        _startSequence[kind]->Startup();
    }
    co_await engine::nextFrame();

    const int numModules = static_cast<int>(_startSequence.size());
    int numReady = 0;
    while (numReady < numModules) {
        const int previous = numReady;
        numReady = 0;
        for (std::size_t kind = 0; kind < _startSequence.size(); ++kind) {
            if (!startComponents_[kind]) {
                throw engine::MissingObjectError("the " + managerTypeNames()[kind] + " of " +
                                                 object().name() + " was destroyed");
            }
            if (_startSequence[kind]->status() == ManagerStatus::Started) {
                ++numReady;
            }
        }
        if (numReady > previous) {
            engine::Log::info("Progress: " + std::to_string(numReady) + "/" +
                              std::to_string(numModules));
        }
        co_await engine::nextFrame();
    }
    engine::Log::info("All managers started up");

    const std::string room = SaveManager::getInstance().getAptName();
    if (DarcScreenEffect* overlay = DarcScreenEffect::Instance().get()) {
        overlay->SetDarcScreen(1.0f);
    } else {
        // Content fault; the room still starts, so the game stays playable.
        engine::Log::error("Managers: the scene has no darkness overlay (DarcScreenEffect)");
    }
    engine::SceneObject& instance = engine::instantiate(runtime(), room);
    instance.setName(room);
    // The saved room starts with a level view.
    if (PlayerManager* player = PlayerManager::Instance()) {
        player->verticalRotationAngle = 0;
    }
}
