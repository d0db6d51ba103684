/*
 * Keeps the table of operations that content can bind to widgets, and loads, saves and runs those
 * bindings. Registrations fill the table by C++ type and name. Reading a binding checks its names
 * and argument against that table at once, but checks its target only in a deferred step, once
 * object paths are resolved. invokeOperation() looks the operation up again by name, picks the
 * argument and makes the call under a guard, so the types must be registered before any binding is
 * read or run.
 */
#include "platform/ui/operations.hpp"

#include "platform/failure.hpp"
#include "platform/scene/scene_object.hpp"

#include <map>
#include <stdexcept>

namespace engine {

namespace {
using OperationTable = std::map<std::type_index, std::map<std::string, Operation, std::less<>>>;

// A function-local static is built on first use, so registrations that run during static
// initialisation in other source files find it ready whatever their order.
OperationTable& table() {
    static OperationTable operations;
    return operations;
}

OperationArgument argumentFromJson(const nlohmann::json& j, LoadContext& ctx) {
    if (j.is_null()) {
        return {};
    }
    if (j.is_boolean()) {
        return j.get<bool>();
    }
    // The JSON spelling decides the kind: 2 becomes an int and 2.0 a float. adaptArgument() later
    // lets the int serve a float operation.
    if (j.is_number_integer() || j.is_number_unsigned()) {
        return j.get<int>();
    }
    if (j.is_number_float()) {
        return j.get<float>();
    }
    if (j.is_string()) {
        return j.get<std::string>();
    }
    // Nothing is returned after this, so fail() must not come back.
    ctx.fail("expected a bool, a number or a string");
}

nlohmann::json argumentToJson(const OperationArgument& argument) {
    return std::visit(
        [](const auto& value) -> nlohmann::json {
            if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::monostate>) {
                return nullptr;
            } else {
                return value;
            }
        },
        argument);
}

const nlohmann::json& requiredString(const nlohmann::json& j, const char* key, LoadContext& ctx) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_string()) {
        ctx.fail(std::string("a binding needs a string \"") + key + "\"");
    }
    return *it;
}
} // namespace

std::string_view argumentKindName(ArgumentKind kind) {
    switch (kind) {
    case ArgumentKind::None:
        return "no";
    case ArgumentKind::Bool:
        return "a bool";
    case ArgumentKind::Int:
        return "an int";
    case ArgumentKind::Float:
        return "a float";
    case ArgumentKind::String:
        return "a string";
    }
    return "an unknown";
}

ArgumentKind kindOf(const OperationArgument& argument) {
    // The variant's index is used directly as the enum value, so ArgumentKind must list its kinds
    // in the same order as the alternatives of OperationArgument.
    return static_cast<ArgumentKind>(argument.index());
}

// An int 3 given for a float becomes 3.0f. No other conversion is made: a float for an int, or no
// argument for a bool, gives nothing.
std::optional<OperationArgument> adaptArgument(const OperationArgument& given,
                                               ArgumentKind wanted) {
    ArgumentKind kind = kindOf(given);
    if (kind == wanted) {
        return given;
    }
    if (wanted == ArgumentKind::Float && kind == ArgumentKind::Int) {
        return static_cast<float>(std::get<int>(given));
    }
    return std::nullopt;
}

// Names are unique within a type, so overloads cannot share one; two different types may use the
// same name.
void Operations::addOperation(const std::type_info& type, Operation operation) {
    auto& operations = table()[type];
    if (operations.count(operation.name)) {
        throw std::logic_error("operation '" + operation.name + "' of " + readableTypeName(type) +
                               " is registered twice");
    }
    // The key is copied out first because the operation, its name included, is moved from in the
    // same call.
    std::string name = operation.name;
    operations.emplace(std::move(name), std::move(operation));
}

// The returned pointer stays valid while other operations are added, since std::map does not move
// its elements. Deferred checks of bindings rely on this.
const Operation* Operations::find(std::type_index type, std::string_view name) {
    auto forType = table().find(type);
    if (forType == table().end()) {
        return nullptr;
    }
    auto it = forType->second.find(name);
    return it == forType->second.end() ? nullptr : &it->second;
}

const Operation* Operations::find(std::string_view componentType, std::string_view name) {
    const ComponentType* type = TypeRegistry::global().find(componentType);
    return type ? find(type->type, name) : nullptr;
}

bool invokeOperation(const OperationCall& call, std::string_view where,
                     const OperationArgument& passed) {
    // Failure lines show both ends of the binding, e.g. "Menu/Start.Button.onClick ->
    // MenuController.StartGame".
    std::string place = std::string(where) + " -> " + call.component + "." + call.operation;
    // Each failure below is thrown so that the guard can report it and the caller gets its result.
    return runGuarded(place, [&] {
        const Operation* operation = Operations::find(call.component, call.operation);
        if (!operation) {
            throw std::runtime_error("no bound operation " + call.component + "." + call.operation);
        }
        SceneObject& target = *call.target; // a missing target raises MissingObjectError
        Component* component = operation->find(target);
        if (!component) {
            throw std::runtime_error("object '" + target.name() + "' has no " + call.component);
        }
        // The binding's own argument wins over the widget's value. For example, a toggle passing
        // true reaches a bool operation only if the binding gave no argument. If the widget passed
        // nothing either, adaptArgument() finds no fit and the call fails.
        bool fromWidget = kindOf(call.argument) == ArgumentKind::None &&
                          operation->argument != ArgumentKind::None;
        std::optional<OperationArgument> argument =
            adaptArgument(fromWidget ? passed : call.argument, operation->argument);
        if (!argument) {
            throw std::runtime_error(call.component + "." + call.operation + " takes " +
                                     std::string(argumentKindName(operation->argument)) +
                                     " argument");
        }
        operation->call(*component, *argument);
    });
}

void FieldCodec<OperationCall>::read(const nlohmann::json& j, OperationCall& call,
                                     LoadContext& ctx) {
    if (!j.is_object()) {
        ctx.fail("expected a binding {\"target\", \"component\", \"operation\"}");
    }
    // Unknown keys are refused so that a misspelt "argument" is an error and not a binding that
    // quietly lacks one.
    for (const auto& [key, value] : j.items()) {
        if (key != "target" && key != "component" && key != "operation" && key != "argument") {
            ctx.fail("unknown field '" + key + "' of a binding");
        }
    }
    // The field path is extended for each part so that an error names the exact one, such as
    // "onClick.operation", and is put back at the end for the caller.
    std::string outer = ctx.field;
    call.component = requiredString(j, "component", ctx).get<std::string>();
    call.operation = requiredString(j, "operation", ctx).get<std::string>();

    ctx.field = outer + ".component";
    const ComponentType* type = TypeRegistry::global().find(call.component);
    if (!type) {
        ctx.fail("no component type named '" + call.component + "'");
    }
    ctx.field = outer + ".operation";
    const Operation* operation = Operations::find(type->type, call.operation);
    if (!operation) {
        ctx.fail(call.component + " has no bound operation named '" + call.operation + "'");
    }

    ctx.field = outer + ".argument";
    call.argument =
        j.contains("argument") ? argumentFromJson(j["argument"], ctx) : OperationArgument{};
    // No argument may stand for the widget's value; anything given must fit.
    if (kindOf(call.argument) != ArgumentKind::None) {
        // The converted value is what gets stored, so an int written for a float operation is
        // already a float when the binding runs.
        std::optional<OperationArgument> fitted = adaptArgument(call.argument, operation->argument);
        if (!fitted) {
            ctx.fail(call.component + "." + call.operation + " takes " +
                     std::string(argumentKindName(operation->argument)) + " argument");
        }
        call.argument = *fitted;
    }

    ctx.field = outer + ".target";
    if (!j.contains("target")) {
        ctx.fail("a binding needs a \"target\" object path");
    }
    FieldCodec<Ref<SceneObject>>::read(j["target"], call.target, ctx);
    // Runs after the target's path is resolved: the object must carry the component.
    std::string where = ctx.where();
    // The deferred check keeps a pointer to the binding, so the binding must stay at the same
    // address until that check has run. The location text is copied now because the field path
    // changes afterwards.
    OperationCall* bound = &call;
    ctx.deferred.push_back([bound, operation, where] {
        // A target that is empty at this point passes the check; running the binding then reports
        // it.
        if (bound->target && !operation->find(*bound->target)) {
            throw ContentError(where + ": object '" + bound->target->name() + "' has no " +
                               bound->component);
        }
    });
    ctx.field = outer;
}

nlohmann::json FieldCodec<OperationCall>::write(const OperationCall& call) {
    nlohmann::json out = {{"target", FieldCodec<Ref<SceneObject>>::write(call.target)},
                          {"component", call.component},
                          {"operation", call.operation}};
    // A missing "argument" reads back as none, so leaving it out keeps the binding open to the
    // widget's value.
    if (kindOf(call.argument) != ArgumentKind::None) {
        out["argument"] = argumentToJson(call.argument);
    }
    return out;
}

} // namespace engine
