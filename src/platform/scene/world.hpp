#pragma once

#include "platform/scene/scene_object.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class Runtime;

// The object store: the scene tree's roots, the lifecycle bookkeeping of every component and the
// queue of pending destruction. Finds by name and tag see active objects only, in tree order.
class World {
public:
    explicit World(Runtime& runtime);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Runtime& runtime() const { return runtime_; }

    SceneObject& createObject(std::string name, SceneObject* parent = nullptr);
    // Takes effect at the destruction point of the frame (or at once between frames when no
    // frame is running and `immediateOutsideFrames` is set by the loader).
    void destroy(SceneObject& object);

    SceneObject* findByName(std::string_view name) const;
    // The object at a path from a root of the world ("Hud/Panel/Dial"; a leading '/' is allowed),
    // active or not; roots waiting to be destroyed are skipped. nullptr when nothing is there.
    SceneObject* findByPath(std::string_view path) const;
    SceneObject* findWithTag(std::string_view tag) const;
    std::vector<SceneObject*> findAllWithTag(std::string_view tag) const;
    // The first component of this type on an active object, in tree order.
    template <class T> T* findComponent() const {
        for (const auto& root : roots_) {
            if (T* found = findComponentIn<T>(*root)) {
                return found;
            }
        }
        return nullptr;
    }
    // Every component of this type on an active object, in tree order. The renderer, the
    // raycasts and the prefetcher ask several times a frame, so the answer is kept per type until
    // the tree changes (an object made, moved, activated or destroyed, a component added).
    template <class T> std::vector<T*> findComponents() const {
        TypeCache& cache = byType_[std::type_index(typeid(T))];
        std::vector<T*> out;
        if (cache.version == treeVersion_) {
            out.reserve(cache.items.size());
            for (const void* item : cache.items) {
                out.push_back(static_cast<T*>(const_cast<void*>(item)));
            }
            return out;
        }
        for (const auto& root : roots_) {
            collectComponentsIn<T>(*root, out);
        }
        cache.items.assign(out.begin(), out.end());
        cache.version = treeVersion_;
        return out;
    }

    ObjectList roots() const { return ObjectList(roots_, rootWalks_); }
    // Counts every change of the tree that findComponents' answers depend on.
    std::uint64_t treeVersion() const { return treeVersion_; }
    std::size_t objectCount() const;

    // While a batch is open, components added wait with their onCreate until it closes, so a
    // template's whole tree is built and wired before any of it runs. Batches nest.
    void beginCreationBatch();
    void endCreationBatch();
    // Closes the innermost batch without running anything of it and frees the given objects at
    // once: a template that failed to load leaves nothing behind.
    void abortCreationBatch(const std::vector<SceneObject*>& built);

    // Frame phases, called by the frame loop.
    void runFirstFrames();
    void runTicks();
    void runLateTicks();
    void runFixedTicks();
    void applyDestruction();

    // Destroys every root that is not kept across loads, at once (a scene switch).
    void destroyUnkeptRoots();
    // Destroys everything, running onDestroy (the runtime's end).
    void destroyAll();

private:
    friend class SceneObject;
    friend class Component;

    template <class T> static T* findComponentIn(SceneObject& object) {
        if (!object.activeSelf() || object.destroyQueued()) {
            return nullptr;
        }
        if (T* own = object.getComponent<T>()) {
            return own;
        }
        for (const auto& child : object.children()) {
            if (T* found = findComponentIn<T>(*child)) {
                return found;
            }
        }
        return nullptr;
    }
    template <class T> static void collectComponentsIn(SceneObject& object, std::vector<T*>& out) {
        if (!object.activeSelf() || object.destroyQueued()) {
            return;
        }
        for (T* own : object.getComponents<T>()) {
            out.push_back(own);
        }
        for (const auto& child : object.children()) {
            collectComponentsIn<T>(*child, out);
        }
    }

    void componentAttached(Component& component);
    void activationChanged(SceneObject& object, bool nowActive);
    void createComponent(Component& component);
    void enableComponent(Component& component);
    void disableComponent(Component& component);
    void destroySubtree(SceneObject& object);
    void adoptRoot(std::unique_ptr<SceneObject> root);
    std::unique_ptr<SceneObject> releaseFromParent(SceneObject& object, bool mayFail = true);

    template <class Step> void runTickPhase(Step step);

    void treeChanged() { ++treeVersion_; }
    // A list (an object's children, or the roots for nullptr) is about to change: faults when a
    // walk of it is under way (see ObjectList); `mayFail` false only warns, for the frame's own
    // destruction step.
    void listChanging(const SceneObject* owner, bool mayFail = true);

    struct TypeCache {
        std::uint64_t version = ~std::uint64_t{0};
        std::vector<const void*> items;
    };

    Runtime& runtime_;
    std::vector<std::unique_ptr<SceneObject>> roots_;
    mutable int rootWalks_ = 0;
    std::uint64_t treeVersion_ = 0;
    mutable std::unordered_map<std::type_index, TypeCache> byType_;
    // Started components in tick order; entries of destroyed ones are cleared and compacted.
    std::vector<Component*> ticking_;
    std::vector<Ref<Component>> awaitingFirstFrame_;
    std::vector<std::vector<Ref<Component>>> creationBatches_;
    std::vector<Ref<SceneObject>> destroyQueue_;
    std::uint64_t nextSerial_ = 1;
    bool tickingDirty_ = false;
};

} // namespace engine
