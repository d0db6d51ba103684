/*
 * Turns JSON descriptions into scene objects in the world. The entry functions open a creation
 * batch and hand the description to a Builder, which goes depth first: it makes an object, or has
 * a nested Builder make it from a template, then applies its properties, components and children.
 * References wait as steps, since their targets may not exist yet; the outermost Builder runs them
 * once the tree stands and before the batch closes. An error travels up as an exception, and the
 * batch then frees the objects reported to it.
 */
#include "platform/content/object_builder.hpp"

#include "platform/bounded_json.hpp"
#include "platform/content/content_error.hpp"
#include "platform/content/field.hpp"
#include "platform/content/load_context.hpp"
#include "platform/content/type_registry.hpp"
#include "platform/runtime.hpp"

#include <set>

namespace engine {

namespace {

using nlohmann::json;

// A key outside this set fails the build, so a misspelt property is reported and not silently
// dropped. A property added to applyProperties has to be listed here too, or build refuses it
// first.
const std::set<std::string, std::less<>> kObjectKeys = {
    "name",  "tag",       "layer",      "active",   "position", "rotation",
    "scale", "placement", "components", "children", "template"};

// The top objects one file built, which its references are resolved against. Shared with the
// deferred reference steps, which outlive the builder.
struct BuiltRoots {
    std::vector<SceneObject*> list;
    bool isScene = false;
    World* world = nullptr;

    SceneObject* resolve(std::string_view path) const {
        // "/Root/Child" names an object already in the world (a room template pointing at the
        // game scene's HUD, which exists whenever a room is made).
        if (!path.empty() && path.front() == '/') {
            return world->findByPath(path);
        }
        if (list.empty()) {
            return nullptr;
        }
        // In a template the single root is "."; in a scene a path starts with a root's name.
        if (path == ".") {
            return list.front();
        }
        // A template's paths start below its root and leave out the root's name: "Door/Handle"
        // goes whole to findChild.
        if (!isScene) {
            return list.front()->findChild(path);
        }
        // "Hud/Score/Text" gives first = "Hud" and leaves "Score/Text" for findChild; a path
        // without a slash gives the root itself. The first root with a matching name decides, and
        // a later one of the same name is not tried.
        auto slash = path.find('/');
        std::string_view first = path.substr(0, slash);
        for (SceneObject* root : list) {
            if (root->name() == first) {
                return slash == std::string_view::npos ? root
                                                       : root->findChild(path.substr(slash + 1));
            }
        }
        return nullptr;
    }
};

// Builds one file's objects; references resolve against that file's own roots.
class Builder {
public:
    Builder(Runtime& runtime, std::string file, bool isScene = false)
        : runtime_(runtime), ctx_(runtime.resources(), std::move(file)),
          roots_(std::make_shared<BuiltRoots>()) {
        roots_->world = &runtime.world();
        roots_->isScene = isScene;
        // The lambda holds the roots through its own shared pointer, not through this builder: an
        // inner builder is gone by the time the outer one runs its reference steps.
        ctx_.resolveObject = [roots = roots_](std::string_view path) {
            return roots->resolve(path);
        };
    }

    // parentPath serves the error messages and also marks top objects: an empty one puts the
    // object among this file's roots, even when parent is set, as for a template placed under
    // another object.
    SceneObject& build(const json& description, SceneObject* parent,
                       const std::string& parentPath) {
        if (!description.is_object()) {
            ctx_.objectPath = parentPath;
            ctx_.field.clear();
            ctx_.fail("an object description must be a JSON object");
        }
        std::string name = "Object";
        if (description.contains("name")) {
            ctx_.objectPath = parentPath;
            ctx_.field = "name";
            if (!description["name"].is_string()) {
                ctx_.fail("expected a text but found " + excerptOf(description["name"]));
            }
            name = description["name"].get<std::string>();
        }
        std::string path = parentPath.empty() ? name : parentPath + "/" + name;
        ctx_.objectPath = path;
        ctx_.field.clear();
        for (const auto& [key, value] : description.items()) {
            if (!kObjectKeys.count(key)) {
                ctx_.field = key;
                ctx_.fail("unknown key of an object");
            }
        }

        SceneObject* object = nullptr;
        if (description.contains("template")) {
            ctx_.field = "template";
            if (!description["template"].is_string()) {
                ctx_.fail("expected a template name but found " +
                          excerptOf(description["template"]));
            }
            // The instance arrives with the template's own properties, components and children.
            // This description then works on top: its properties replace the template's, while its
            // components and children come in addition.
            object = &buildTemplate(description["template"].get<std::string>(), parent);
            ctx_.objectPath = path;
            // Without this test the default "Object" would overwrite the name the template gave
            // its root.
            if (description.contains("name")) {
                object->setName(name);
            }
        } else {
            object = &runtime_.world().createObject(name, parent);
        }
        // Registered before its properties, components and children are read: if one of them
        // fails, the entry functions take this list to tell the batch what to free.
        if (parentPath.empty()) {
            roots_->list.push_back(object);
        }
        applyProperties(*object, description);
        for (const json& entry :
             listAt(description, "components", "expected a list of components")) {
            addComponent(*object, entry, path);
        }
        for (const json& child : listAt(description, "children", "expected a list of objects")) {
            build(child, object, path);
        }
        return *object;
    }

    // The list under `key` of an object description; an empty one when there is none.
    const json& listAt(const json& description, const char* key, const char* expectation) {
        // Static because the function returns a reference, which a local array would leave
        // dangling. The contains test must come first, as operator[] on a const json needs the key
        // to exist.
        static const json none = json::array();
        if (!description.contains(key)) {
            return none;
        }
        const json& list = description[key];
        if (!list.is_array()) {
            ctx_.field = key;
            ctx_.fail(expectation);
        }
        return list;
    }

    // Moves this file's reference steps, then those of the templates it placed, into `into`.
    void takeReferenceSteps(std::vector<std::function<void()>>& into) {
        for (auto& step : ctx_.deferred) {
            into.push_back(std::move(step));
        }
        ctx_.deferred.clear();
        for (auto& step : nested_) {
            into.push_back(std::move(step));
        }
        nested_.clear();
    }

    // Resolves every reference of the built tree, now that all of it exists.
    void resolveAllReferences() {
        std::vector<std::function<void()>> steps;
        takeReferenceSteps(steps);
        for (auto& step : steps) {
            step();
        }
    }

    const std::vector<SceneObject*>& roots() const { return roots_->list; }

private:
    SceneObject& buildTemplate(const std::string& templateName, SceneObject* parent) {
        JsonRef data = ctx_.load([&] { return runtime_.resources().loadTemplate(templateName); });
        if (!data) {
            ctx_.fail("no template named '" + templateName + "'");
        }
        // A builder of its own gives the template its own file name for errors and its own roots,
        // so that "." inside it means the template's root and not the placing file's.
        Builder inner(runtime_, runtime_.resources().templatePath(templateName));
        SceneObject* builtPtr = nullptr;
        try {
            builtPtr = &inner.build(*data, parent, "");
        } catch (...) {
            // A failed top-level template instance is not yet among our roots: hand it over.
            if (!parent) {
                for (SceneObject* r : inner.roots()) {
                    roots_->list.push_back(r);
                }
            }
            throw;
        }
        SceneObject& built = *builtPtr;
        // The inner builder does not run its own steps. They pass up through nested_, one level
        // per nested template, to run when the outermost file's objects exist too; their paths are
        // still looked up among the template's own roots.
        inner.takeReferenceSteps(nested_);
        return built;
    }

    // Keys that are absent leave the object untouched, which lets a template instance override
    // just what it names. readWith picks the codec from the type of out and tells whether the key
    // was there.
    void applyProperties(SceneObject& object, const json& d) {
        auto readWith = [&](const char* key, auto& out) {
            if (d.contains(key)) {
                ctx_.field = key;
                FieldCodec<std::decay_t<decltype(out)>>::read(d[key], out, ctx_);
                return true;
            }
            return false;
        };
        std::string tag;
        if (readWith("tag", tag)) {
            object.setTag(tag);
        }
        int layer = 0;
        if (readWith("layer", layer)) {
            object.setLayer(layer);
        }
        bool active = true;
        if (readWith("active", active)) {
            object.setActive(active);
        }
        Transform& t = object.transform();
        Vec3 v;
        if (readWith("position", v)) {
            t.setLocalPosition(v);
        }
        if (readWith("rotation", v)) {
            t.setLocalEuler(Euler::fromVec3(v));
        }
        if (readWith("scale", v)) {
            t.setLocalScale(v);
        }
        // Read after position and rotation, so a placement replaces both when they are given
        // together; scale stays as set.
        if (d.contains("placement")) {
            ctx_.field = "placement";
            const json& p = d["placement"];
            if (!p.is_object()) {
                ctx_.fail("expected {\"heading\": h, \"pitch\": p, \"distance\": d}");
            }
            // Missing numbers fall back to the defaults: {"heading": 90, "distance": 3} gives the
            // position directionOf(90, 0) * 3 and the angles {0, 90, 0}. Note that the angles take
            // pitch before heading.
            float heading = p.value("heading", 0.0f);
            float pitch = p.value("pitch", 0.0f);
            float distance = p.value("distance", 1.0f);
            // Placed on the sphere of views around the origin, facing away from the viewer,
            // so that a box's width and height are what the viewer sees.
            t.setLocalPosition(directionOf(heading, pitch) * distance);
            t.setLocalEuler({pitch, heading, p.value("roll", 0.0f)});
        }
        ctx_.field.clear();
    }

    void addComponent(SceneObject& object, const json& entry, const std::string& path) {
        ctx_.objectPath = path;
        ctx_.field.clear();
        if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
            ctx_.field = "components";
            ctx_.fail("each component needs a \"type\" name");
        }
        std::string typeName = entry["type"].get<std::string>();
        const ComponentType* type = TypeRegistry::global().find(typeName);
        if (!type) {
            ctx_.field = "type";
            ctx_.fail("unknown component type '" + typeName + "'");
        }
        Component& component = object.attach(type->create());
        void* target = type->target(component);

        // Shared fields go in first and the entry's own replace them key by key: shared {"size":
        // 2, "speed": 1} with an entry that has "size": 5 gives size 5 and speed 1. A nested
        // object is replaced whole, not merged. The copy leaves the cached data resource as it
        // was.
        json fields = json::object();
        if (entry.contains("fieldsFrom")) {
            ctx_.field = "fieldsFrom";
            if (!entry["fieldsFrom"].is_string()) {
                ctx_.fail("expected the name of a data resource");
            }
            JsonRef shared = ctx_.load([&] {
                return runtime_.resources().loadData(entry["fieldsFrom"].get<std::string>());
            });
            if (!shared || !shared->is_object()) {
                ctx_.fail("no data resource (a JSON object) named '" +
                          entry["fieldsFrom"].get<std::string>() + "'");
            }
            fields.update(*shared);
        }
        for (const auto& [key, value] : entry.items()) {
            // These two steer the build and are not passed on as fields. The filter covers the
            // entry alone: a "type" key in the shared data is looked up as a field.
            if (key != "type" && key != "fieldsFrom") {
                fields[key] = value;
            }
        }
        // A json object keeps its keys sorted, so fields are read in key order, whatever their
        // order in the file.
        for (const auto& [key, value] : fields.items()) {
            ctx_.field = typeName + "." + key;
            const FieldInfo* field = type->findField(key);
            if (!field && key == "enabled") {
                // Every component may start disabled (a hidden renderer, a blur switched off).
                if (!value.is_boolean()) {
                    ctx_.fail("expected true or false");
                }
                component.setEnabled(value.get<bool>());
                continue;
            }
            if (!field) {
                ctx_.fail("unknown field of " + typeName);
            }
            field->read(target, value, ctx_);
        }
        ctx_.field.clear();
    }

    Runtime& runtime_;
    LoadContext ctx_;
    std::shared_ptr<BuiltRoots> roots_;
    std::vector<std::function<void()>> nested_;
};

// Builds inside a creation batch; on a content error, frees what was built (nothing of it has
// run yet) and passes the error on.
// A check builds and wires everything like a load, then frees it without running any of it.
thread_local bool checkOnly = false;

// buildFn reports through built what has to be freed, and must fill it before it throws as well,
// since its result is lost on an exception. In a check the objects are freed before the result is
// returned, so the caller must not use the pointers in it.
template <class BuildFn> auto buildInBatch(Runtime& runtime, BuildFn buildFn) {
    World& world = runtime.world();
    world.beginCreationBatch();
    std::vector<SceneObject*> built;
    try {
        auto result = buildFn(built);
        if (checkOnly) {
            world.abortCreationBatch(built);
        } else {
            world.endCreationBatch();
        }
        return result;
    } catch (...) {
        world.abortCreationBatch(built);
        throw;
    }
}

} // namespace

SceneObject& buildObject(Runtime& runtime, const json& description, const std::string& file,
                         SceneObject* parent) {
    return *buildInBatch(runtime, [&](std::vector<SceneObject*>& built) {
        Builder builder(runtime, file);
        SceneObject* root = nullptr;
        try {
            root = &builder.build(description, parent, "");
        } catch (...) {
            built = builder.roots();
            throw;
        }
        // Set before the references are resolved, so that a step which fails still gets the
        // finished tree freed.
        built = {root};
        builder.resolveAllReferences();
        return root;
    });
}

SceneObject& instantiate(Runtime& runtime, std::string_view templateName, SceneObject* parent) {
    JsonRef data = runtime.resources().loadTemplate(templateName);
    if (!data) {
        throw ContentError("no template named '" + std::string(templateName) + "' (looked for " +
                           runtime.resources().templatePath(templateName) + ")");
    }
    return buildObject(runtime, *data, runtime.resources().templatePath(templateName), parent);
}

SceneObject& instantiate(std::string_view templateName, SceneObject* parent) {
    return instantiate(Runtime::current(), templateName, parent);
}

std::vector<SceneObject*> buildScene(Runtime& runtime, const json& scene, const std::string& file) {
    return buildInBatch(runtime, [&](std::vector<SceneObject*>& built) {
        if (!scene.is_object() || !scene.contains("objects") || !scene["objects"].is_array()) {
            throw ContentError(file + ": a scene is {\"objects\": [...]}");
        }
        Builder builder(runtime, file, true);
        try {
            // One top object may refer to another further down the list, as references wait until
            // the loop is done.
            for (const json& object : scene["objects"]) {
                builder.build(object, nullptr, "");
            }
        } catch (...) {
            built = builder.roots();
            throw;
        }
        built = builder.roots();
        builder.resolveAllReferences();
        return builder.roots();
    });
}

void checkContent(Runtime& runtime, const json& description, const std::string& file,
                  bool isScene) {
    // The destructor clears the flag on an exception too; otherwise later loads on this thread
    // would be built and freed at once. Builds on other threads have their own flag.
    struct CheckScope {
        CheckScope() { checkOnly = true; }
        ~CheckScope() { checkOnly = false; }
    } scope;
    if (isScene) {
        buildScene(runtime, description, file);
    } else {
        buildObject(runtime, description, file);
    }
}

} // namespace engine
