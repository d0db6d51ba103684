#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

namespace engine {

class Component;
class LoadContext;

// The resources a piece of content names through its fields, as the field tables know them: a
// field that holds a picture, a sprite or a template's name says so, whatever it is called.
struct NamedResources {
    std::vector<std::string> pictures;  // picture resource names
    std::vector<std::string> sprites;   // "atlas:sprite", or a picture taken as one sprite
    std::vector<std::string> templates; // templates built by name later (a door's next room)
    std::vector<std::string> clips;     // sound clip resource names
    // Sprites the code shows for a field's value in a close-up the object opens: wanted once
    // the room is on the screen, not while the player is still walking to it.
    std::vector<std::string> closeUps;

    // Adds a name to one of the lists unless it is there already.
    static void addOnce(std::vector<std::string>& list, const std::string& name);
};

// One public field of a behaviour or record, as content, the linter and the state dump see it.
// `target` points at the registered type itself (not at a base). `list` adds the resources a
// content value of the field names.
struct FieldInfo {
    std::string name;
    std::function<void(void* target, const nlohmann::json& value, LoadContext& context)> read;
    std::function<nlohmann::json(const void* target)> write;
    std::function<void(const nlohmann::json& value, NamedResources& out)> list;
};

struct ComponentType {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    std::function<void*(Component&)> target;
    std::vector<FieldInfo> fields;

    const FieldInfo* findField(std::string_view fieldName) const;
};

struct RecordType {
    std::string name;
    std::vector<FieldInfo> fields;
    const FieldInfo* findField(std::string_view fieldName) const;
};

// Every component type that content can name, with its fields; enumerations with the names of
// their members. Types register once, through the registration objects in field.hpp.
class TypeRegistry {
public:
    static TypeRegistry& global();

    void add(ComponentType type);
    const ComponentType* find(std::string_view name) const;
    const ComponentType* find(std::type_index type) const;
    std::vector<std::string> names() const;
    std::string nameOf(const Component& component) const;

    void addRecord(std::type_index type, RecordType record);
    const RecordType* findRecord(std::type_index type) const;

    void addEnum(std::type_index type, std::string name,
                 std::vector<std::pair<std::string, int>> members);
    // The member's value by name, or nothing.
    std::optional<int> enumValue(std::type_index type, std::string_view member) const;
    std::string enumName(std::type_index type, int value) const;
    bool hasEnum(std::type_index type) const;

private:
    struct EnumType {
        std::string name;
        std::vector<std::pair<std::string, int>> members;
    };
    std::map<std::string, ComponentType, std::less<>> byName_;
    std::map<std::type_index, std::string> nameByType_;
    std::map<std::type_index, RecordType> records_;
    std::map<std::type_index, EnumType> enums_;
};

} // namespace engine
