#pragma once

#include "platform/content/field.hpp"
#include "platform/handle.hpp"
#include "platform/scene/behaviour.hpp"
#include "platform/sequence/sequence.hpp"

#include <functional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <variant>

namespace engine {

class Component;
class SceneObject;

// The public operations of behaviour types that content binds to widgets (a button's click, a
// toggle's change, a click trigger's entries). A behaviour type registers them once, in its .cpp,
// beside its ComponentRegistration:
//
//   const engine::OperationRegistration<MenuController> operations([](auto& ops) {
//       ops.add("StartGame", &MenuController::StartGame).add("ShowAbout",
//       &MenuController::ShowAbout);
//   });
//
// and content binds one by the object's path, the registered component type and the name:
//
//   "onClick": [{"target": "Menu", "component": "MenuController", "operation": "StartGame"}]
//
// An operation takes no argument or one bool, int, float or string; content may give it in
// "argument". An operation that returns a Sequence is started as a sequence of its behaviour.

// A value content gives an operation: none, or a bool, int, float or string.
using OperationArgument = std::variant<std::monostate, bool, int, float, std::string>;

enum class ArgumentKind { None, Bool, Int, Float, String };

std::string_view argumentKindName(ArgumentKind kind);
ArgumentKind kindOf(const OperationArgument& argument);

struct Operation {
    std::string name;
    ArgumentKind argument = ArgumentKind::None;
    // The component of the operation's type on an object, or nullptr.
    std::function<Component*(SceneObject&)> find;
    // Calls it on that component with an argument of the right kind (see adaptArgument).
    std::function<void(Component&, const OperationArgument&)> call;
};

// Converts an argument to the kind an operation takes: an int is accepted for a float. Returns
// nothing when it does not fit.
std::optional<OperationArgument> adaptArgument(const OperationArgument& given, ArgumentKind wanted);

class Operations {
public:
    template <class T, class R, class... A>
    requires(sizeof...(A) <= 1) static void add(std::string name, R (T::*operation)(A...)) {
        Operation op;
        op.name = name;
        op.argument = argumentKindOf<A...>();
        op.find = [](SceneObject& object) -> Component* { return object.getComponent<T>(); };
        op.call = [operation, name](Component& component, const OperationArgument& argument) {
            T& self = static_cast<T&>(component);
            if constexpr (sizeof...(A) == 0) {
                finish<T>(self, name, [&] { return (self.*operation)(); });
            } else {
                using Arg = std::decay_t<std::tuple_element_t<0, std::tuple<A...>>>;
                finish<T>(self, name, [&] { return (self.*operation)(std::get<Arg>(argument)); });
            }
        };
        addOperation(typeid(T), std::move(op));
    }

    // The operation of a C++ type, or of a registered component type name, or nullptr.
    static const Operation* find(std::type_index type, std::string_view name);
    static const Operation* find(std::string_view componentType, std::string_view name);

private:
    template <class... A> static constexpr ArgumentKind argumentKindOf() {
        if constexpr (sizeof...(A) == 0) {
            return ArgumentKind::None;
        } else {
            using Arg = std::decay_t<std::tuple_element_t<0, std::tuple<A...>>>;
            static_assert(std::is_same_v<Arg, bool> || std::is_same_v<Arg, int> ||
                              std::is_same_v<Arg, float> || std::is_same_v<Arg, std::string>,
                          "a bound operation takes no argument or one bool, int, float or string");
            if constexpr (std::is_same_v<Arg, bool>) {
                return ArgumentKind::Bool;
            } else if constexpr (std::is_same_v<Arg, int>) {
                return ArgumentKind::Int;
            } else if constexpr (std::is_same_v<Arg, float>) {
                return ArgumentKind::Float;
            } else {
                return ArgumentKind::String;
            }
        }
    }

    // Runs the call; a Sequence it returns becomes a sequence of the behaviour.
    template <class T, class Call> static void finish(T& self, const std::string& name, Call call) {
        using R = decltype(call());
        if constexpr (std::is_same_v<R, Sequence>) {
            static_assert(std::is_base_of_v<Behaviour, T>,
                          "only a behaviour can run a bound operation that returns a sequence");
            self.startSequence(name, call());
        } else {
            call();
        }
    }

    static void addOperation(const std::type_info& type, Operation operation);
};

// Lists a type's bound operations, in the style of ComponentRegistration.
template <class T> class OperationRegistration {
public:
    class Adder {
    public:
        template <class R, class... A> Adder& add(std::string name, R (T::*operation)(A...)) {
            Operations::add(std::move(name), operation);
            return *this;
        }
    };
    template <class Describe> explicit OperationRegistration(Describe describe) {
        Adder adder;
        describe(adder);
    }
};

// One binding of content to an operation: {"target": path, "component": type, "operation":
// name, "argument": value (optional)}. Content errors (unknown type or operation, an argument of
// the wrong kind, a target without that component) name the file, object and field.
struct OperationCall {
    Ref<SceneObject> target;
    std::string component;
    std::string operation;
    OperationArgument argument;
};

// Runs a binding. When the binding gives no argument and the operation takes one, `passed` (the
// widget's new value, e.g. a toggle's state) is given instead when its kind fits. A failure (a
// missing target, or one that leaves the operation) is logged under `where` and ends only this
// call; returns whether the operation ran to its end.
bool invokeOperation(const OperationCall& call, std::string_view where,
                     const OperationArgument& passed = {});

template <> struct FieldCodec<OperationCall> {
    static void read(const nlohmann::json& j, OperationCall& call, LoadContext& ctx);
    static nlohmann::json write(const OperationCall& call);
};

} // namespace engine
