#pragma once

#include "core/messenger_handler.hpp"

#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// How a broadcast treats an event name that has no entry.
enum class MessengerMode { DONT_REQUIRE_LISTENER = 0, REQUIRE_LISTENER = 1 };

// A bad registration or removal on the bus.
class ListenerException : public std::runtime_error {
public:
    explicit ListenerException(const std::string& message) : std::runtime_error(message) {}
};

// A bad broadcast on the bus.
class BroadcastException : public std::runtime_error {
public:
    explicit BroadcastException(const std::string& message) : std::runtime_error(message) {}
};

// The bus's one table and the checks that every Messenger form shares. The table lives from first
// use to the end of the process, across scene loads; it is never cleared.
class MessengerInternal {
public:
    using ListenerException = ::ListenerException;
    using BroadcastException = ::BroadcastException;
    using HandlerList = std::vector<std::shared_ptr<const ListenerHandle>>;

    // The handlers registered under one name, all of one signature.
    struct Entry {
        HandlerList handlers;
        std::optional<std::type_index> signature;
        std::string signatureName;
    };

    static inline MessengerMode DEFAULT_MODE = MessengerMode::REQUIRE_LISTENER;

    static std::map<std::string, Entry, std::less<>>& eventTable();

    static void AddListener(const std::string& eventType,
                            std::shared_ptr<const ListenerHandle> handler);
    static void RemoveListener(const std::string& eventType, const ListenerHandle& handler);

    // A copy of the handlers registered under the name, each checked to be of type T. No entry
    // gives an empty list; an entry of another signature, or one without handlers, fails.
    template <class T>
    static std::vector<std::shared_ptr<const T>> GetInvocationList(const std::string& eventType) {
        std::vector<std::shared_ptr<const T>> handlers;
        auto& table = eventTable();
        auto found = table.find(eventType);
        if (found == table.end()) {
            return handlers;
        }
        if (found->second.handlers.empty()) {
            throw CreateBroadcastSignatureException(eventType);
        }
        DropHandlersOfGoneOwners(eventType);
        handlers.reserve(found->second.handlers.size());
        for (const auto& handler : found->second.handlers) {
            auto typed = std::dynamic_pointer_cast<const T>(handler);
            if (!typed) {
                throw CreateBroadcastSignatureException(eventType);
            }
            handlers.push_back(std::move(typed));
        }
        return handlers;
    }

    static void OnListenerAdding(const std::string& eventType,
                                 const ListenerHandle& listenerBeingAdded);
    static void OnListenerRemoving(const std::string& eventType,
                                   const ListenerHandle& listenerBeingRemoved);
    static void OnListenerRemoved(const std::string& eventType);
    static void OnBroadcasting(const std::string& eventType, MessengerMode mode);
    static BroadcastException CreateBroadcastSignatureException(const std::string& eventType);
    // A listener whose owner was destroyed without removing its handler would be called on a
    // dead object: its handlers are taken out and the broadcast fails, naming the owner's type,
    // before any handler runs.
    static void DropHandlersOfGoneOwners(const std::string& eventType);
};
