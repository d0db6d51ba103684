#pragma once

#include "core/game_events.hpp"
#include "core/messenger_internal.hpp"

#include <functional>
#include <memory>
#include <string>

// The process-wide event bus: handlers registered under an event name are called in order of
// registration, at once, by every broadcast of that name with the same argument types.
// Messenger<> carries no argument, Messenger<T>, Messenger<T, U> and Messenger<T, U, V> one to
// three. Misuse raises ListenerException or BroadcastException; the bus never logs.
//
//   Messenger<bool>::AddListener(GameEvent::CONTROL_ENABLE, this, &Hud::OnControlEnable);
//   Messenger<bool>::Broadcast(GameEvent::CONTROL_ENABLE, true);
//   Messenger<bool>::RemoveListener(GameEvent::CONTROL_ENABLE, this, &Hud::OnControlEnable);
template <class... Args> class Messenger {
public:
    static void AddListener(const std::string& eventType, Callback<Args...> handler) {
        MessengerInternal::AddListener(eventType,
                                       std::make_shared<Callback<Args...>>(std::move(handler)));
    }
    template <class R>
    static void AddListener(const std::string& eventType, CallbackWithResult<R, Args...> handler) {
        MessengerInternal::AddListener(
            eventType, std::make_shared<CallbackWithResult<R, Args...>>(std::move(handler)));
    }
    // Shorthand for the handler of a member function; its result type picks the handler kind.
    template <class Owner, class R, class... Params>
    static void AddListener(const std::string& eventType, Owner* owner,
                            R (Owner::*operation)(Params...)) {
        AddListener(eventType, Handler<R, Args...>(owner, operation));
    }

    static void RemoveListener(const std::string& eventType, const Callback<Args...>& handler) {
        MessengerInternal::RemoveListener(eventType, handler);
    }
    template <class R>
    static void RemoveListener(const std::string& eventType,
                               const CallbackWithResult<R, Args...>& handler) {
        MessengerInternal::RemoveListener(eventType, handler);
    }
    template <class Owner, class R, class... Params>
    static void RemoveListener(const std::string& eventType, Owner* owner,
                               R (Owner::*operation)(Params...)) {
        RemoveListener(eventType, Handler<R, Args...>(owner, operation));
    }

    static void Broadcast(const std::string& eventType, Args... args) {
        Broadcast(eventType, args..., MessengerInternal::DEFAULT_MODE);
    }
    static void Broadcast(const std::string& eventType, Args... args, MessengerMode mode) {
        MessengerInternal::OnBroadcasting(eventType, mode);
        // The list is a copy: handlers added or removed by a handler do not change this broadcast.
        for (const auto& handler :
             MessengerInternal::GetInvocationList<Callback<Args...>>(eventType)) {
            (*handler)(args...);
        }
    }

    // The forms for handlers with a result of type R: each result goes to returnCall before the
    // next handler runs. Name R explicitly when passing a lambda: Broadcast<int>(name, ..., f).
    template <class R>
    static void Broadcast(const std::string& eventType, Args... args,
                          const std::function<void(R)>& returnCall) {
        Broadcast<R>(eventType, args..., returnCall, MessengerInternal::DEFAULT_MODE);
    }
    template <class R>
    static void Broadcast(const std::string& eventType, Args... args,
                          const std::function<void(R)>& returnCall, MessengerMode mode) {
        MessengerInternal::OnBroadcasting(eventType, mode);
        for (const auto& handler :
             MessengerInternal::GetInvocationList<CallbackWithResult<R, Args...>>(eventType)) {
            returnCall((*handler)(args...));
        }
    }
};
