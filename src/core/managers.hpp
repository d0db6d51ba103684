#pragma once

#include "core/game_manager.hpp"
#include "platform/handle.hpp"
#include "platform/scene/behaviour.hpp"
#include "platform/sequence/sequence.hpp"

#include <string>
#include <vector>

class InventoryManager;
class DialogsManager;
class SoundsManager;
class SafeManager;

// Boots the game scene. It sits on one object with the four game managers; on create it makes
// sure the save file exists, publishes the managers through the accessors below, starts them in
// order, waits frame by frame until all report Started, then puts the player into the saved room.
class Managers : public engine::Behaviour {
public:
    // The current manager of each kind, published by the running game's Managers. Absent when
    // there is none (or it was destroyed): using an absent one raises MissingObjectError naming
    // the kind. Each is defined beside its manager's type, so this layer needs only their names.
    static engine::Ref<InventoryManager> Inventory();
    static engine::Ref<DialogsManager> Dialogs();
    static engine::Ref<SoundsManager> Sounds();
    static engine::Ref<SafeManager> Safe();

    enum Kind { kInventory, kDialogs, kSounds, kSafe, kKinds };
    // The published manager of a kind as its own type T.
    template <class T> static engine::Ref<T> published(Kind kind) {
        if (void* manager = publishedManager(kind)) {
            return engine::Ref<T>(static_cast<T*>(manager));
        }
        return engine::Ref<T>::missing("missing object: no " + managerTypeNames()[kind] +
                                       " (Managers." + kindNames()[kind] + ") is running");
    }

    // The managers in start order: Inventory, Dialogs, Sounds, Safe (nullptr for a missing one).
    std::vector<IGameManager*> _startSequence;

    void onCreate() override;
    engine::Sequence StartupManagers();

    // The content type names that fill the four kinds, in start order. A component fills a kind
    // when its type name (the registered one, or the C++ class name for an unregistered type)
    // is the kind's name.
    static const std::vector<std::string>& managerTypeNames();

private:
    // Why the saved room cannot be started (no template of that name, a name the content store
    // refuses), or nothing when it can.
    std::string roomFault(const std::string& room);
    static void* publishedManager(Kind kind);
    static const std::vector<std::string>& kindNames();

    // The components behind _startSequence, so that a destroyed manager is noticed.
    std::vector<engine::Ref<engine::Component>> startComponents_;
};
