#pragma once

#include "platform/handle.hpp"
#include "platform/scene/component.hpp"
#include "platform/scene/transform.hpp"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class World;
class SceneObject;

// A list of objects (an object's children, the world's roots) lent for walking. While one is
// alive its list counts as being walked: a change to that list then (an object created, moved or
// removed there) would invalidate the walk, so it fails in debug builds and is a warning in
// others, naming the fix.
class ObjectList {
public:
    using Items = std::vector<std::unique_ptr<SceneObject>>;

    ObjectList(const Items& items, int& walks) : items_(&items), walks_(&walks) { ++*walks_; }
    ObjectList(const ObjectList& other) : ObjectList(*other.items_, *other.walks_) {}
    ObjectList& operator=(const ObjectList&) = delete;
    ~ObjectList() { --*walks_; }

    Items::const_iterator begin() const { return items_->begin(); }
    Items::const_iterator end() const { return items_->end(); }
    std::size_t size() const { return items_->size(); }
    bool empty() const { return items_->empty(); }
    const std::unique_ptr<SceneObject>& operator[](std::size_t i) const { return (*items_)[i]; }
    const std::unique_ptr<SceneObject>& front() const { return items_->front(); }
    const std::unique_ptr<SceneObject>& back() const { return items_->back(); }

private:
    const Items* items_;
    int* walks_;
};

// The interface layer number of screen-space widgets.
inline constexpr int kInterfaceLayer = 5;

// A named node of the scene tree: active flag, tag, layer, transform, children and components.
// Objects are owned by their parent (roots by the world) and destroyed only through the world's
// queue, so a reference never sees a half-removed object.
class SceneObject : public Lifetime {
public:
    SceneObject(World& world, std::string name);
    ~SceneObject() override;

    World& world() const { return world_; }

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    // Activation runs onCreate/onEnable of the components that become active, deactivation
    // their onDisable, both at once.
    void setActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    SceneObject* parent() const { return parent_; }
    ObjectList children() const { return ObjectList(children_, childWalks_); }
    // Moves this object under a new parent (nullptr: a root). With keepWorldPose the world
    // position and rotation stay as they were.
    void setParent(SceneObject* parent, bool keepWorldPose = true);
    SceneObject& root();
    // The child with this name, searched by a path of names separated by '/'.
    SceneObject* findChild(std::string_view path) const;

    // Components. Searches "InChildren" include this object and all descendants, active or not.
    template <class T, class... Args> T& addComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        attach(std::move(component));
        return ref;
    }
    Component& attach(std::unique_ptr<Component> component);

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    template <class T> T* getComponent() const {
        for (const auto& c : components_) {
            if (!c->destroyed_) {
                if (auto* t = dynamic_cast<T*>(c.get())) {
                    return t;
                }
            }
        }
        return nullptr;
    }
    template <class T> std::vector<T*> getComponents() const {
        std::vector<T*> out;
        collect<T>(out, false);
        return out;
    }
    template <class T> T* getComponentInChildren() const {
        if (T* own = getComponent<T>()) {
            return own;
        }
        for (const auto& child : children_) {
            if (T* found = child->getComponentInChildren<T>()) {
                return found;
            }
        }
        return nullptr;
    }
    template <class T> std::vector<T*> getComponentsInChildren() const {
        std::vector<T*> out;
        collect<T>(out, true);
        return out;
    }

    // Marks the object (and its subtree) to outlive scene loads; only roots can be kept.
    void keepAcrossLoads();
    bool keptAcrossLoads() const { return keepAcrossLoads_; }
    bool destroyQueued() const { return destroyQueued_; }

private:
    friend class World;

    template <class T> void collect(std::vector<T*>& out, bool recurse) const {
        for (const auto& c : components_) {
            if (!c->destroyed_) {
                if (auto* t = dynamic_cast<T*>(c.get())) {
                    out.push_back(t);
                }
            }
        }
        if (recurse) {
            for (const auto& child : children_) {
                child->collect<T>(out, true);
            }
        }
    }

    void propagateActivation(bool nowActive);

    World& world_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool keepAcrossLoads_ = false;
    bool destroyQueued_ = false;
    SceneObject* parent_ = nullptr;
    std::vector<std::unique_ptr<SceneObject>> children_;
    // How many ObjectLists of children_ are alive.
    mutable int childWalks_ = 0;
    std::vector<std::unique_ptr<Component>> components_;
    Transform transform_{*this};
};

} // namespace engine
