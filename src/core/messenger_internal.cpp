/*
 * Keeps one table from event name to handlers and puts a throwing check in front of each change to
 * it. Adding and removing run their check first, then edit the list, and an entry is erased when
 * its last handler leaves, so a missing entry means no listener. The first handler under a name
 * fixes the signature that later ones must match. The broadcast checks work on the same table, but
 * no handler is called here.
 */
#include "core/messenger_internal.hpp"

#include <algorithm>

std::map<std::string, MessengerInternal::Entry, std::less<>>& MessengerInternal::eventTable() {
    // Built on the first call, so code that registers during static initialization already finds a
    // constructed table.
    static std::map<std::string, Entry, std::less<>> table;
    return table;
}

void MessengerInternal::AddListener(const std::string& eventType,
                                    std::shared_ptr<const ListenerHandle> handler) {
    OnListenerAdding(eventType, *handler);
    // The check above has already created the entry. An empty handler for a new name thus leaves
    // an entry without handlers, which passes REQUIRE_LISTENER but makes GetInvocationList()
    // throw.
    if (handler->empty()) {
        return;
    }
    Entry& entry = eventTable()[eventType];
    // An empty list takes its signature from the newcomer; a filled one has already been matched
    // against it.
    if (entry.handlers.empty()) {
        entry.signature = handler->signature();
        entry.signatureName = handler->signatureName();
    }
    entry.handlers.push_back(std::move(handler));
}

void MessengerInternal::RemoveListener(const std::string& eventType,
                                       const ListenerHandle& handler) {
    OnListenerRemoving(eventType, handler);
    // The lookup needs no end check because OnListenerRemoving() throws when the entry is missing.
    HandlerList& handlers = eventTable().find(eventType)->second.handlers;
    // Searches from the back, so the latest of several equal registrations goes: removing A from
    // [A, B, A] leaves [A, B].
    auto last = std::find_if(handlers.rbegin(), handlers.rend(), [&](const auto& registered) {
        return registered->sameTarget(handler);
    });
    if (last != handlers.rend()) {
        // base() points one element past the one a reverse iterator refers to, so the iterator is
        // advanced first to erase the match itself.
        handlers.erase(std::next(last).base());
    }
    OnListenerRemoved(eventType);
}

void MessengerInternal::OnListenerAdding(const std::string& eventType,
                                         const ListenerHandle& listenerBeingAdded) {
    Entry& entry = eventTable()[eventType];
    if (!entry.handlers.empty() && entry.signature != listenerBeingAdded.signature()) {
        throw ListenerException(
            "Attempting to add listener with inconsistent signature for event type " + eventType +
            ". Current listeners have type " + entry.signatureName +
            " and listener being added has type " + listenerBeingAdded.signatureName());
    }
}

void MessengerInternal::OnListenerRemoving(const std::string& eventType,
                                           const ListenerHandle& listenerBeingRemoved) {
    auto& table = eventTable();
    auto found = table.find(eventType);
    if (found == table.end()) {
        throw ListenerException("Attempting to remove listener for type " + eventType +
                                " but Messenger doesn't know about this event type.");
    }
    const Entry& entry = found->second;
    if (entry.handlers.empty()) {
        throw ListenerException("Attempting to remove listener with for event type " + eventType +
                                " but current listener is null.");
    }
    if (entry.signature != listenerBeingRemoved.signature()) {
        throw ListenerException(
            "Attempting to remove listener with inconsistent signature for event type " +
            eventType + ". Current listeners have type " + entry.signatureName +
            " and listener being removed has type " + listenerBeingRemoved.signatureName());
    }
}

void MessengerInternal::OnListenerRemoved(const std::string& eventType) {
    auto& table = eventTable();
    auto found = table.find(eventType);
    if (found != table.end() && found->second.handlers.empty()) {
        table.erase(found);
    }
}

void MessengerInternal::OnBroadcasting(const std::string& eventType, MessengerMode mode) {
    if (mode == MessengerMode::REQUIRE_LISTENER && !eventTable().contains(eventType)) {
        throw BroadcastException("Broadcasting message " + eventType + " but no listener found.");
    }
}

BroadcastException
MessengerInternal::CreateBroadcastSignatureException(const std::string& eventType) {
    return BroadcastException("Broadcasting message " + eventType +
                              " but listeners have a different signature than the broadcaster.");
}

// Expects an existing entry, which GetInvocationList() has looked up before calling.
void MessengerInternal::DropHandlersOfGoneOwners(const std::string& eventType) {
    auto found = eventTable().find(eventType);
    HandlerList& handlers = found->second.handlers;
    auto gone = std::find_if(handlers.begin(), handlers.end(),
                             [](const auto& handler) { return handler->ownerGone(); });
    if (gone == handlers.end()) {
        return;
    }
    // Copied before the erase, which may destroy the handler that supplies the name. The first
    // gone owner is named, though the handlers of all gone owners are removed.
    const std::string owner = (*gone)->ownerName();
    std::erase_if(handlers, [](const auto& handler) { return handler->ownerGone(); });
    // This may erase the entry and leave `handlers` and the caller's iterator dangling; the throw
    // that follows keeps both from being used again.
    OnListenerRemoved(eventType);
    throw BroadcastException("Broadcasting message " + eventType + " but a listener of " + owner +
                             " was destroyed without removing its handler.");
}
