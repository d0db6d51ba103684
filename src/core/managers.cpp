#include "core/managers.hpp"

#include "core/darkness_overlay.hpp"
#include "core/player_view.hpp"
#include "core/save_manager.hpp"
#include "platform/bounded_json.hpp"
#include "platform/content/content_error.hpp"
#include "platform/content/field.hpp"
#include "platform/content/object_builder.hpp"
#include "platform/content/resource_store.hpp"
#include "platform/failure.hpp"
#include "platform/log.hpp"
#include "platform/runtime.hpp"
#include "platform/scene/scene_object.hpp"

#include <array>

namespace {

const engine::ComponentRegistration<Managers> registration("Managers");

// One published manager: a weak reference for its lifetime and the pointer to the manager type
// itself, taken from the type registry, so that this file needs only the types' declarations.
struct Published {
    engine::Ref<engine::Component> component;
    void* manager = nullptr;

    void* get() const { return component ? manager : nullptr; }
};

// The run's published managers: they go with the runtime, so a new run starts with none.
struct PublishedManagers {
    std::array<Published, Managers::kKinds> kinds;
};

std::array<Published, Managers::kKinds>& table() {
    return engine::Runtime::current().services().value<PublishedManagers>().kinds;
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

const std::vector<std::string>& Managers::kindNames() {
    static const std::vector<std::string> names = {"Inventory", "Dialogs", "Sounds", "Safe"};
    return names;
}

void* Managers::publishedManager(Kind kind) {
    return table()[kind].get();
}

void Managers::onCreate() {
    object().keepAcrossLoads();
    SaveManager& save = SaveManager::getInstance();
    save.initSave();
    // A saved room the content does not have would leave the screen dark for good, at every
    // start: the save is set aside like a corrupt one before any manager reads it.
    const std::string room = save.getAptName();
    if (const std::string fault = roomFault(room); !fault.empty()) {
        save.discardUnusable(fault);
    }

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
        table()[kind] = publish(found);
        _startSequence[kind] = found ? dynamic_cast<IGameManager*>(found) : nullptr;
        startComponents_[kind] = engine::Ref<engine::Component>(found);
    }
    startSequence("StartupManagers", StartupManagers());
}

std::string Managers::roomFault(const std::string& room) {
    if (room.empty()) {
        return "\"aptName\" names no room";
    }
    try {
        engine::ResourceStore::checkName(room);
    } catch (const engine::ContentError&) {
        return "\"aptName\" is not a room name: " + engine::excerpt(room);
    }
    try {
        if (runtime().resources().loadTemplate(room) == nullptr) {
            return "\"aptName\" names the room " + engine::excerpt(room) +
                   ", which the content does not have";
        }
    } catch (const engine::ContentError&) {
        // A template that exists but is broken is the content's fault, reported when the room
        // is built; the save is not to blame.
    }
    return {};
}

engine::Sequence Managers::StartupManagers() {
    // The kinds still counted: a manager that is missing or fails to start is reported once and
    // left out, so that the game goes on with the others.
    std::vector<int> counted;
    for (int kind = 0; kind < kKinds; ++kind) {
        const std::string& name = managerTypeNames()[kind];
        const std::string where = object().name() + "." + name + ".Startup";
        if (_startSequence[kind] == nullptr) {
            engine::reportFailure(where, std::make_exception_ptr(engine::MissingObjectError(
                                             "no " + name + " on " + object().name())));
            continue;
        }
        if (engine::runGuarded(where, [&] { _startSequence[kind]->Startup(); })) {
            counted.push_back(kind);
        }
    }
    co_await engine::nextFrame();

    int numModules = static_cast<int>(counted.size());
    int numReady = 0;
    while (numReady < numModules) {
        const int previous = numReady;
        numReady = 0;
        for (auto kind = counted.begin(); kind != counted.end();) {
            if (!startComponents_[*kind]) {
                engine::reportFailure(object().name() + ".Managers.StartupManagers",
                                      std::make_exception_ptr(engine::MissingObjectError(
                                          "the " + managerTypeNames()[*kind] + " of " +
                                          object().name() + " was destroyed")));
                kind = counted.erase(kind);
                --numModules;
                continue;
            }
            if (_startSequence[*kind]->status() == ManagerStatus::Started) {
                ++numReady;
            }
            ++kind;
        }
        if (numReady > previous) {
            engine::Log::info("Progress: " + std::to_string(numReady) + "/" +
                              std::to_string(numModules));
        }
        co_await engine::nextFrame();
    }
    engine::Log::info("All managers started up");

    const std::string room = SaveManager::getInstance().getAptName();
    if (DarknessOverlay* overlay = DarknessOverlay::Instance().get()) {
        overlay->SetDarcScreen(1.0f);
    } else {
        // Content fault; the room still starts, so the game stays playable.
        engine::Log::error("Managers: the scene has no darkness overlay (DarcScreenEffect)");
    }
    engine::SceneObject& instance = engine::instantiate(runtime(), room);
    instance.setName(room);
    // The saved room starts with a level view.
    if (engine::Ref<PlayerView> player = PlayerView::Instance()) {
        player->levelView();
    }
}
