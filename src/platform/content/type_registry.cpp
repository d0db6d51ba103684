/*
 * Keeps the tables through which content finds C++ types: components by name, with a second table
 * from C++ type to name, and records and enumerations by C++ type. The find functions return
 * pointers into the maps, which stay valid while other entries are added because std::map does not
 * move its nodes. No table is locked, so additions must not run while another thread looks
 * something up.
 */
#include "platform/content/type_registry.hpp"

#include "platform/failure.hpp"
#include "platform/scene/component.hpp"

#include <algorithm>
#include <stdexcept>

namespace engine {

namespace {
// The first field with the name wins. The pointer leads into the caller's vector, so it lasts only
// until that vector changes.
template <class List> const FieldInfo* findIn(const List& fields, std::string_view name) {
    for (const auto& f : fields) {
        if (f.name == name) {
            return &f;
        }
    }
    return nullptr;
}
} // namespace

void NamedResources::addOnce(std::vector<std::string>& list, const std::string& name) {
    if (!name.empty() && std::find(list.begin(), list.end(), name) == list.end()) {
        list.push_back(name);
    }
}

const FieldInfo* ComponentType::findField(std::string_view fieldName) const {
    return findIn(fields, fieldName);
}

const FieldInfo* RecordType::findField(std::string_view fieldName) const {
    return findIn(fields, fieldName);
}

// Built on the first call, so a static object in another source file can register a type during
// start-up, whatever order the files are initialised in.
TypeRegistry& TypeRegistry::global() {
    static TypeRegistry registry;
    return registry;
}

void TypeRegistry::add(ComponentType type) {
    for (const FieldInfo& f : type.fields) {
        // A component's entry in content uses these keys itself, so a field of that name could
        // never be set.
        if (f.name == "type" || f.name == "fieldsFrom") {
            throw std::logic_error("component type '" + type.name + "' registers a field named '" +
                                   f.name +
                                   "', which content reserves; register it under another name");
        }
    }
    if (byName_.count(type.name)) {
        throw std::logic_error("component type '" + type.name + "' is registered twice");
    }
    nameByType_[type.type] = type.name;
    // The key needs its own copy, since moving `type` into the map takes type.name with it.
    std::string name = type.name;
    byName_.emplace(std::move(name), std::move(type));
}

const ComponentType* TypeRegistry::find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : &it->second;
}

// Goes from type to name and from there to the entry, so the ComponentType itself is stored only
// once.
const ComponentType* TypeRegistry::find(std::type_index type) const {
    auto it = nameByType_.find(type);
    return it == nameByType_.end() ? nullptr : find(it->second);
}

std::vector<std::string> TypeRegistry::names() const {
    std::vector<std::string> out;
    for (const auto& [name, type] : byName_) {
        out.push_back(name);
    }
    return out;
}

std::string TypeRegistry::nameOf(const Component& component) const {
    // typeid looks at the object behind the reference, so a component passed as its base class is
    // found under its actual class.
    auto it = nameByType_.find(typeid(component));
    if (it != nameByType_.end()) {
        return it->second;
    }
    // Unregistered types (test helpers) are named by their C++ type.
    return readableTypeName(typeid(component));
}

// A second record for the same type replaces the first, where add() throws for a repeated
// component name.
void TypeRegistry::addRecord(std::type_index type, RecordType record) {
    records_[type] = std::move(record);
}

const RecordType* TypeRegistry::findRecord(std::type_index type) const {
    auto it = records_.find(type);
    return it == records_.end() ? nullptr : &it->second;
}

void TypeRegistry::addEnum(std::type_index type, std::string name,
                           std::vector<std::pair<std::string, int>> members) {
    enums_[type] = EnumType{std::move(name), std::move(members)};
}

// Gives nothing both for an unregistered enumeration and for an unknown member; hasEnum tells the
// two apart.
std::optional<int> TypeRegistry::enumValue(std::type_index type, std::string_view member) const {
    auto it = enums_.find(type);
    if (it == enums_.end()) {
        return std::nullopt;
    }
    for (const auto& [name, value] : it->second.members) {
        if (name == member) {
            return value;
        }
    }
    return std::nullopt;
}

// When two members share a value, the one listed first gives the name. A value without a member
// comes back as its digits, so 7 becomes "7".
std::string TypeRegistry::enumName(std::type_index type, int value) const {
    auto it = enums_.find(type);
    if (it != enums_.end()) {
        for (const auto& [name, v] : it->second.members) {
            if (v == value) {
                return name;
            }
        }
    }
    return std::to_string(value);
}

bool TypeRegistry::hasEnum(std::type_index type) const {
    return enums_.count(type) > 0;
}

} // namespace engine
