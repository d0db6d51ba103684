#pragma once

#include "platform/handle.hpp"
#include "platform/type_name.hpp"

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>

// What a bus handler is bound to: an owner and one of its operations. Two handles with the same
// target are the same listener, however separately they were built, so a listener can remove on
// destroy the handler it added on create by building it again.
struct HandlerTarget {
    const void* owner = nullptr;
    std::type_index operationType = typeid(void);
    std::array<unsigned char, 32> operationBytes{};
    std::string operationName;

    bool operator==(const HandlerTarget&) const = default;
};

// The type-erased face of a handler, as the event table stores it.
class ListenerHandle {
public:
    virtual ~ListenerHandle() = default;

    // The handler's signature (argument and result types), compared between the handlers of one
    // event name.
    virtual std::type_index signature() const = 0;
    virtual std::string signatureName() const = 0;
    // A handle with no operation to call; adding one leaves an event entry without handlers.
    virtual bool empty() const = 0;

    bool sameTarget(const ListenerHandle& other) const { return target_ == other.target_; }

    // True when the owner is a scene object or component that has been destroyed while its
    // handler was still registered: calling it would reach a dead object.
    bool ownerGone() const { return ownerLife_ && !ownerLife_->alive; }
    const std::string& ownerName() const { return ownerName_; }

protected:
    HandlerTarget target_;
    // The owner's life, for owners whose lifetime the engine tracks.
    std::shared_ptr<const engine::LifeToken> ownerLife_;
    std::string ownerName_;
};

// A bus handler with result R (void for none) and arguments Args. Build it from an owner and a
// member function, from a free function, or with bind() from an owner, an operation name and any
// callable.
template <class R, class... Args> class Handler final : public ListenerHandle {
public:
    using Function = std::function<R(Args...)>;

    template <class Owner, class Result, class... Params>
    Handler(Owner* owner, Result (Owner::*operation)(Params...)) {
        bindMember(owner, operation);
    }
    template <class Owner, class Result, class... Params>
    Handler(const Owner* owner, Result (Owner::*operation)(Params...) const) {
        bindMember(owner, operation);
    }
    explicit Handler(R (*function)(Args...)) {
        if (function != nullptr) {
            function_ = function;
        }
        storeOperation(function);
    }

    static Handler bind(const void* owner, std::string operationName, Function function) {
        Handler handler;
        handler.target_.owner = owner;
        handler.target_.operationName = std::move(operationName);
        handler.function_ = std::move(function);
        return handler;
    }

    R operator()(Args... args) const { return function_(std::forward<Args>(args)...); }

    std::type_index signature() const override { return typeid(Handler); }
    std::string signatureName() const override { return describeSignature(); }
    bool empty() const override { return !function_; }

    static std::string describeSignature() {
        std::string names;
        ((names += (names.empty() ? "" : ", ") + readableTypeName<Args>()), ...);
        std::string text = "Callback<" + names + ">";
        if constexpr (!std::is_void_v<R>) {
            text += " returning " + readableTypeName<R>();
        }
        return text;
    }

private:
    Handler() = default;

    template <class Operation> void storeOperation(Operation operation) {
        static_assert(sizeof(Operation) <= sizeof(HandlerTarget::operationBytes));
        target_.operationType = typeid(Operation);
        std::memcpy(target_.operationBytes.data(), &operation, sizeof(Operation));
    }

    template <class OwnerPointer, class Operation>
    void bindMember(OwnerPointer owner, Operation operation) {
        static_assert(
            std::is_void_v<R> ||
                std::is_convertible_v<std::invoke_result_t<Operation, OwnerPointer, Args...>, R>,
            "the operation's result does not fit the handler's result type");
        target_.owner = owner;
        storeOperation(operation);
        using Owner = std::remove_cv_t<std::remove_pointer_t<OwnerPointer>>;
        if constexpr (std::is_base_of_v<engine::Lifetime, Owner>) {
            if (owner != nullptr) {
                ownerLife_ = owner->lifeToken();
                ownerName_ = readableTypeName<Owner>();
            }
        }
        if (owner != nullptr && operation != nullptr) {
            function_ = [owner, operation](Args... args) -> R {
                return static_cast<R>((owner->*operation)(std::forward<Args>(args)...));
            };
        }
    }

    Function function_;
};

template <class... Args> using Callback = Handler<void, Args...>;
template <class R, class... Args> using CallbackWithResult = Handler<R, Args...>;
