/*
 * Lists the resources that a template or scene names, by walking its JSON without building any
 * objects, and loads a scene's ahead of its build. ResourceLister goes down through objects, their
 * templates, components and children, and each known component field with a list function adds its
 * names to one shared result. A template, scene or data file that cannot be loaded is passed over,
 * so a list may be incomplete but the walk goes on. preloadScene takes such a list and asks the
 * store for each entry.
 */
#include "platform/content/named_resources.hpp"

#include "platform/content/content_requirements.hpp"
#include "platform/content/resource_store.hpp"

#include <set>

namespace engine {

namespace {

using nlohmann::json;

// Serves one walk: the findings gather in `found_` and take() moves them out. The store is held by
// reference and must outlive the lister.
class ResourceLister {
public:
    explicit ResourceLister(ResourceStore& store) : store_(store) {}

    void templateNamed(const std::string& name) {
        // The name is recorded before the template is loaded, which is what ends a cycle: if a
        // holds b and b holds a, the second visit to a returns here. Repeated use of a template
        // adds nothing new either.
        if (!visited_.insert(name).second) {
            return; // a template that contains itself further down is listed once
        }
        if (JsonRef tree = load([&] { return store_.loadTemplate(name); })) {
            object(*tree);
        }
    }
    void sceneNamed(const std::string& name) {
        if (JsonRef scene = load([&] { return store_.loadScene(name); })) {
            sceneOf(*scene);
        }
    }
    void sceneOf(const json& scene) {
        // The key is tested first because operator[] on a const json must not be given a missing
        // key.
        if (scene.is_object() && scene.contains("objects")) {
            list(scene["objects"], [&](const json& item) { object(item); });
        }
    }
    NamedResources take() { return std::move(found_); }

private:
    // Turns a failed load into a null reference, which callers test before use. Without it one bad
    // file would end the whole listing.
    template <class Load> JsonRef load(Load loadIt) {
        try {
            return loadIt();
        } catch (const std::exception&) {
            return nullptr;
        }
    }

    template <class Each> static void list(const json& value, Each each) {
        if (value.is_array()) {
            for (const json& item : value) {
                each(item);
            }
        }
    }

    void object(const json& description) {
        if (!description.is_object()) {
            return;
        }
        // A description may name a template and also have components and children of its own, so
        // all three are followed. The is_string test matters because get would throw here, outside
        // load's try.
        if (auto found = description.find("template");
            found != description.end() && found->is_string()) {
            templateNamed(found->get<std::string>());
        }
        if (auto found = description.find("components"); found != description.end()) {
            list(*found, [&](const json& entry) { component(entry); });
        }
        if (auto found = description.find("children"); found != description.end()) {
            list(*found, [&](const json& child) { object(child); });
        }
    }

    void component(const json& entry) {
        if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
            return;
        }
        // Names can be recognised only through the registered type's fields, so a component of an
        // unknown type adds nothing.
        const ComponentType* type = TypeRegistry::global().find(entry["type"].get<std::string>());
        if (!type) {
            return;
        }
        auto fields = [&](const json& values) {
            for (const auto& [key, value] : values.items()) {
                // Keys that are no field of the type, and fields without a list function, are
                // skipped.
                if (const FieldInfo* field = type->findField(key); field && field->list) {
                    field->list(value, found_);
                }
            }
        };
        // Shared fields are listed first and the entry's own after them. A field present in both
        // has both values listed.
        if (auto from = entry.find("fieldsFrom"); from != entry.end() && from->is_string()) {
            JsonRef shared = load([&] { return store_.loadData(from->get<std::string>()); });
            if (shared && shared->is_object()) {
                fields(*shared);
            }
        }
        fields(entry);
    }

    ResourceStore& store_;
    NamedResources found_;
    std::set<std::string> visited_;
};

} // namespace

NamedResources resourcesOfTemplate(ResourceStore& store, const std::string& name) {
    ResourceLister lister(store);
    lister.templateNamed(name);
    return lister.take();
}

// If the scene cannot be loaded the result is empty, with no error to the caller.
NamedResources resourcesOfScene(ResourceStore& store, const std::string& name) {
    ResourceLister lister(store);
    lister.sceneNamed(name);
    return lister.take();
}

NamedResources resourcesOfScene(ResourceStore& store, const nlohmann::json& scene) {
    ResourceLister lister(store);
    lister.sceneOf(scene);
    return lister.take();
}

void preloadScene(ResourceStore& store, const nlohmann::json& scene) {
    const NamedResources named = resourcesOfScene(store, scene);
    // The try is inside the loop, so one resource that fails does not keep the rest from loading.
    auto each = [](const std::vector<std::string>& names, auto load) {
        for (const std::string& resource : names) {
            try {
                load(resource);
            } catch (const std::exception&) {
                // reported by the build, which names the field
            }
        }
    };
    each(named.clips, [&](const std::string& n) { store.loadClip(n); });
    each(named.pictures, [&](const std::string& n) { store.loadPicture(n); });
    each(named.sprites, [&](const std::string& n) { store.loadSprite(n); });
    // The atlases the code itself takes sprites from (the item icons, the safe's pictures): their
    // lists are read as the managers start, in the switch frame.
    std::vector<std::string> atlases;
    for (const ContentRequirement& need : ContentRequirements::global().all()) {
        if (need.kind == "sprite") {
            // Several requirements may name the same atlas; addOnce keeps it to one load.
            NamedResources::addOnce(atlases, need.in);
        }
    }
    each(atlases, [&](const std::string& n) { store.loadAtlas(n); });
}

} // namespace engine
