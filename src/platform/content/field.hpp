#pragma once

#include "platform/content/content_error.hpp"
#include "platform/content/load_context.hpp"
#include "platform/content/resource_store.hpp"
#include "platform/content/type_registry.hpp"
#include "platform/handle.hpp"
#include "platform/math.hpp"
#include "platform/scene/component.hpp"
#include "platform/scene/scene_object.hpp"

#include <nlohmann/json.hpp>

#include <string>
#include <type_traits>
#include <vector>

namespace engine {

// How a value of type T is read from content and written to a state dump. The primary template
// serves records registered with RecordRegistration; the specialisations below serve the rest.
template <class T, class Enable = void> struct FieldCodec {
    static void read(const nlohmann::json& j, T& value, LoadContext& ctx) {
        const RecordType* record = TypeRegistry::global().findRecord(typeid(T));
        if (!record) {
            ctx.fail("this field's type cannot be set from content");
        }
        if (!j.is_object()) {
            ctx.fail("expected an object of fields");
        }
        std::string outer = ctx.field;
        for (const auto& [key, item] : j.items()) {
            const FieldInfo* f = record->findField(key);
            ctx.field = outer + "." + key;
            if (!f) {
                ctx.fail("unknown field of " + record->name);
            }
            f->read(&value, item, ctx);
        }
        ctx.field = outer;
    }
    static nlohmann::json write(const T& value) {
        nlohmann::json out = nlohmann::json::object();
        if (const RecordType* record = TypeRegistry::global().findRecord(typeid(T))) {
            for (const auto& f : record->fields) {
                out[f.name] = f.write(&value);
            }
        }
        return out;
    }
    static void list(const nlohmann::json& j, NamedResources& out) {
        const RecordType* record = TypeRegistry::global().findRecord(typeid(T));
        if (!record || !j.is_object()) {
            return;
        }
        for (const auto& [key, item] : j.items()) {
            if (const FieldInfo* f = record->findField(key); f && f->list) {
                f->list(item, out);
            }
        }
    }
};

// Adds the resources a content value of type T names; values that name none add nothing.
template <class T> void listNamedResources(const nlohmann::json& j, NamedResources& out) {
    if constexpr (requires { FieldCodec<T>::list(j, out); }) {
        FieldCodec<T>::list(j, out);
    }
}

template <> struct FieldCodec<bool> {
    static void read(const nlohmann::json& j, bool& value, LoadContext& ctx) {
        if (!j.is_boolean()) {
            ctx.fail("expected true or false");
        }
        value = j.get<bool>();
    }
    static nlohmann::json write(bool value) { return value; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
    static void read(const nlohmann::json& j, T& value, LoadContext& ctx) {
        if (!j.is_number()) {
            ctx.fail("expected a number");
        }
        if constexpr (std::is_integral_v<T>) {
            if (!j.is_number_integer() && !j.is_number_unsigned()) {
                ctx.fail("expected a whole number");
            }
        }
        value = j.get<T>();
    }
    static nlohmann::json write(T value) { return value; }
};

template <> struct FieldCodec<std::string> {
    static void read(const nlohmann::json& j, std::string& value, LoadContext& ctx) {
        if (!j.is_string()) {
            ctx.fail("expected a string");
        }
        value = j.get<std::string>();
    }
    static nlohmann::json write(const std::string& value) { return value; }
};

template <class T> struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    static void read(const nlohmann::json& j, T& value, LoadContext& ctx) {
        if (j.is_number_integer()) {
            value = static_cast<T>(j.get<int>());
        } else if (j.is_string()) {
            auto found = TypeRegistry::global().enumValue(typeid(T), j.get<std::string>());
            if (!found) {
                ctx.fail("'" + j.get<std::string>() + "' is not a member of this enumeration");
            }
            value = static_cast<T>(*found);
        } else {
            ctx.fail("expected an enumeration member's name or number");
        }
    }
    static nlohmann::json write(T value) {
        return TypeRegistry::global().enumName(typeid(T), static_cast<int>(value));
    }
};

// Vectors and colours are arrays of numbers: [x, y], [x, y, z], [r, g, b] or [r, g, b, a].
void readFloats(const nlohmann::json& j, float* out, std::size_t minCount, std::size_t maxCount,
                LoadContext& ctx);

template <> struct FieldCodec<Vec2> {
    static void read(const nlohmann::json& j, Vec2& v, LoadContext& ctx) {
        readFloats(j, &v.x, 2, 2, ctx);
    }
    static nlohmann::json write(Vec2 v) { return {v.x, v.y}; }
};
template <> struct FieldCodec<Vec3> {
    static void read(const nlohmann::json& j, Vec3& v, LoadContext& ctx) {
        readFloats(j, &v.x, 3, 3, ctx);
    }
    static nlohmann::json write(Vec3 v) { return {v.x, v.y, v.z}; }
};
template <> struct FieldCodec<Color> {
    static void read(const nlohmann::json& j, Color& c, LoadContext& ctx) {
        c.a = 1;
        readFloats(j, &c.r, 3, 4, ctx);
    }
    static nlohmann::json write(Color c) { return {c.r, c.g, c.b, c.a}; }
};

template <class T> struct FieldCodec<std::vector<T>> {
    static void read(const nlohmann::json& j, std::vector<T>& list, LoadContext& ctx) {
        if (!j.is_array()) {
            ctx.fail("expected a list");
        }
        list.clear();
        list.reserve(j.size());
        std::string outer = ctx.field;
        for (std::size_t i = 0; i < j.size(); ++i) {
            ctx.field = outer + "[" + std::to_string(i) + "]";
            list.emplace_back();
            FieldCodec<T>::read(j[i], list.back(), ctx);
        }
        ctx.field = outer;
    }
    static nlohmann::json write(const std::vector<T>& list) {
        nlohmann::json out = nlohmann::json::array();
        for (const auto& item : list) {
            out.push_back(FieldCodec<T>::write(item));
        }
        return out;
    }
    static void list(const nlohmann::json& j, NamedResources& out) {
        if (j.is_array()) {
            for (const auto& item : j) {
                listNamedResources<T>(item, out);
            }
        }
    }
};

// A reference is the path of an object from the root of the same template ("." for the root)
// or, in a scene, from a root of the scene; a path that starts with '/' names an object that is
// already in the world ("/Hud/Panel"). For a component type the object's first component
// of that type is taken. It is resolved once the whole tree exists.
template <class T> struct FieldCodec<Ref<T>> {
    static void read(const nlohmann::json& j, Ref<T>& ref, LoadContext& ctx) {
        if (j.is_null()) {
            ref.reset();
            return;
        }
        if (!j.is_string()) {
            ctx.fail("expected the path of an object");
        }
        std::string path = j.get<std::string>();
        std::string where = ctx.where();
        auto resolve = ctx.resolveObject;
        Ref<T>* target = &ref;
        ctx.deferred.push_back([target, path, where, resolve] {
            SceneObject* object = resolve ? resolve(path) : nullptr;
            if (!object) {
                throw ContentError(where + ": no object at path '" + path + "'");
            }
            if constexpr (std::is_same_v<T, SceneObject>) {
                *target = Ref<T>(object);
            } else {
                T* component = object->getComponent<T>();
                if (!component) {
                    throw ContentError(where + ": object '" + path +
                                       "' has no component of the field's type");
                }
                *target = Ref<T>(component);
            }
        });
    }
    static nlohmann::json write(const Ref<T>& ref) {
        if (!ref) {
            return nullptr;
        }
        if constexpr (std::is_same_v<T, SceneObject>) {
            return ref->name();
        } else {
            return ref->object().name();
        }
    }
};

template <> struct FieldCodec<SpriteRef> {
    static void read(const nlohmann::json& j, SpriteRef& value, LoadContext& ctx);
    static nlohmann::json write(const SpriteRef& value);
    static void list(const nlohmann::json& j, NamedResources& out) {
        if (j.is_string()) {
            NamedResources::addOnce(out.sprites, j.get<std::string>());
        }
    }
};
template <> struct FieldCodec<PictureRef> {
    static void read(const nlohmann::json& j, PictureRef& value, LoadContext& ctx);
    static nlohmann::json write(const PictureRef& value);
    static void list(const nlohmann::json& j, NamedResources& out) {
        if (j.is_string()) {
            NamedResources::addOnce(out.pictures, j.get<std::string>());
        }
    }
};
template <> struct FieldCodec<ClipRef> {
    static void read(const nlohmann::json& j, ClipRef& value, LoadContext& ctx);
    static nlohmann::json write(const ClipRef& value);
    static void list(const nlohmann::json& j, NamedResources& out) {
        if (j.is_string()) {
            NamedResources::addOnce(out.clips, j.get<std::string>());
        }
    }
};

// The field table of a registered type, built by a registration. A base class lists its fields
// in a function template taking Fields<T>& that each derived registration calls, so the order
// in which registrations run never matters.
template <class T> class Fields {
public:
    template <class M, class C>
    requires std::is_base_of_v<C, T> Fields& add(std::string name, M C::*member) {
        fields_.push_back(
            FieldInfo{std::move(name),
                      [member](void* target, const nlohmann::json& j, LoadContext& ctx) {
                          FieldCodec<M>::read(j, static_cast<T*>(target)->*member, ctx);
                      },
                      [member](const void* target) {
                          return FieldCodec<M>::write(static_cast<const T*>(target)->*member);
                      },
                      &listNamedResources<M>});
        return *this;
    }

    // A string field that names a template the behaviour builds later (a door's next room):
    // read and written as a string, and listed among the resources the content names.
    template <class C>
    requires std::is_base_of_v<C, T> Fields& addTemplateName(std::string name,
                                                             std::string C::*member) {
        add(std::move(name), member);
        fields_.back().list = [](const nlohmann::json& j, NamedResources& out) {
            if (j.is_string()) {
                NamedResources::addOnce(out.templates, j.get<std::string>());
            }
        };
        return *this;
    }

    // The field added last stands for more resources than its value names: the sprites the code
    // shows for that value in a close-up (a close-up's name for the sheets it draws), so that a
    // room's list of pictures holds them and they are ready when the room is.
    template <class Lister> Fields& showing(Lister named) {
        fields_.back().list = [named](const nlohmann::json& j, NamedResources& out) {
            if (j.is_string()) {
                for (const std::string& sprite : named(j.get<std::string>())) {
                    NamedResources::addOnce(out.closeUps, sprite);
                }
            }
        };
        return *this;
    }

    std::vector<FieldInfo> take() { return std::move(fields_); }

private:
    std::vector<FieldInfo> fields_;
};

// Registers a component type under the name content uses, with its fields:
//   const engine::ComponentRegistration<Panorama> registration("Panorama", [](auto& f) {
//       f.add("soundNumber", &Panorama::soundNumber);
//   });
template <class T> class ComponentRegistration {
public:
    template <class Describe> ComponentRegistration(std::string name, Describe describe) {
        Fields<T> fields;
        describe(fields);
        ComponentType type;
        type.name = std::move(name);
        type.type = typeid(T);
        type.create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
        type.target = [](Component& c) -> void* { return static_cast<T*>(&c); };
        type.fields = fields.take();
        TypeRegistry::global().add(std::move(type));
    }
    explicit ComponentRegistration(std::string name)
        : ComponentRegistration(std::move(name), [](Fields<T>&) {}) {}
};

// Registers a plain record (a list element such as a sound group) with its fields.
template <class T> class RecordRegistration {
public:
    template <class Describe> RecordRegistration(std::string name, Describe describe) {
        Fields<T> fields;
        describe(fields);
        TypeRegistry::global().addRecord(typeid(T), RecordType{std::move(name), fields.take()});
    }
};

// Registers the member names of an enumeration, so content may write them by name.
template <class E> class EnumRegistration {
public:
    EnumRegistration(std::string name, std::vector<std::pair<std::string, E>> members) {
        std::vector<std::pair<std::string, int>> values;
        for (auto& [n, v] : members) {
            values.emplace_back(n, static_cast<int>(v));
        }
        TypeRegistry::global().addEnum(typeid(E), std::move(name), std::move(values));
    }
};

} // namespace engine
