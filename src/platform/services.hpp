#pragma once

#include "platform/handle.hpp"
#include "platform/scene/component.hpp"
#include "platform/type_name.hpp"

#include <any>
#include <typeindex>
#include <unordered_map>

namespace engine {

// The game-wide services of one runtime (`runtime().services()`): at most one component of each
// kind, published by whoever owns it, absent again once that component is destroyed, and gone
// with the runtime, so that a new run (or a test's fresh runtime) starts with none. Beside them,
// plain per-run values of the game (the pending story level), made on first use.
class Services {
public:
    // Makes `service` the one of kind T (a later publish of the same kind replaces it).
    template <class T> void publish(T& service) {
        publish(std::type_index(typeid(T)), service, static_cast<void*>(&service));
    }
    // The same for a kind known only at run time (`asKind` is the component seen as that kind).
    void publish(std::type_index kind, Component& component, void* asKind) {
        slots_[kind] = Slot{Ref<Component>(component), asKind};
    }
    // Withdraws `service` if it is the one of kind T.
    template <class T> void withdraw(const T& service) {
        auto found = slots_.find(std::type_index(typeid(T)));
        if (found != slots_.end() && found->second.asKind == static_cast<const void*>(&service)) {
            slots_.erase(found);
        }
    }

    // The service of kind T. Absent when none was published or it was destroyed: using it raises
    // MissingObjectError naming the kind.
    template <class T> Ref<T> find() const {
        auto found = slots_.find(std::type_index(typeid(T)));
        if (found != slots_.end() && found->second.component) {
            return Ref<T>(static_cast<T*>(found->second.asKind));
        }
        return Ref<T>::missing("missing object: no " + readableTypeName<T>() + " is running");
    }

    // The per-run value of type T, default-made on first use.
    template <class T> T& value() {
        std::any& slot = values_[std::type_index(typeid(T))];
        if (!slot.has_value()) {
            slot = T{};
        }
        return *std::any_cast<T>(&slot);
    }

    void clear() {
        slots_.clear();
        values_.clear();
    }

private:
    struct Slot {
        Ref<Component> component;
        void* asKind = nullptr;
    };
    std::unordered_map<std::type_index, Slot> slots_;
    std::unordered_map<std::type_index, std::any> values_;
};

} // namespace engine
