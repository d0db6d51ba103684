/*
 * Keeps the scene tree consistent while objects are moved, switched on and off, searched and given
 * components. The objects hold the links and flags, and the world decides which lifecycle steps
 * follow. setActive and setParent both compare the state in the hierarchy before and after their
 * change, and only a real difference goes down the tree through propagateActivation.
 */
#include "platform/scene/scene_object.hpp"

#include "platform/scene/world.hpp"

#include <stdexcept>

namespace engine {

SceneObject::SceneObject(World& world, std::string name) : world_(world), name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

bool SceneObject::activeInHierarchy() const {
    for (const SceneObject* o = this; o; o = o->parent_) {
        if (!o->activeSelf_) {
            return false;
        }
    }
    return true;
}

void SceneObject::setActive(bool active) {
    if (activeSelf_ == active) {
        return;
    }
    // Under an inactive parent both readings are false, so flipping the flag runs no lifecycle
    // steps.
    bool wasActive = activeInHierarchy();
    activeSelf_ = active;
    world_.treeChanged();
    bool nowActive = activeInHierarchy();
    if (wasActive != nowActive) {
        propagateActivation(nowActive);
    }
}

void SceneObject::propagateActivation(bool nowActive) {
    world_.activationChanged(*this, nowActive);
    // Lifecycle steps may add children, so the loop uses an index and reads the size again each
    // turn.
    for (std::size_t i = 0; i < children_.size(); ++i) {
        SceneObject& child = *children_[i];
        // A child that is itself switched off stays inactive either way, and so does everything
        // below it.
        if (child.activeSelf_) {
            child.propagateActivation(nowActive);
        }
    }
}

void SceneObject::setParent(SceneObject* newParent, bool keepWorldPose) {
    if (newParent == parent_) {
        return;
    }
    // A cycle would make every walk up parent_ through it endless.
    for (SceneObject* p = newParent; p; p = p->parent_) {
        if (p == this) {
            throw std::logic_error("setParent would put '" + name_ + "' under its own child");
        }
    }
    // Read before the move, because both are computed through the current parent.
    Vec3 worldPosition = transform_.position();
    Quat worldRotation = transform_.rotation();
    bool wasActive = activeInHierarchy();

    // Both lists are checked before either changes (nullptr: the roots).
    world_.listChanging(newParent);
    std::unique_ptr<SceneObject> self = world_.releaseFromParent(*this);
    parent_ = newParent;
    if (newParent) {
        newParent->children_.push_back(std::move(self));
        keepAcrossLoads_ = false;
    } else {
        world_.adoptRoot(std::move(self));
    }
    if (keepWorldPose) {
        transform_.setPosition(worldPosition);
        transform_.setRotation(worldRotation);
    }
    bool nowActive = activeInHierarchy();
    if (wasActive != nowActive) {
        propagateActivation(nowActive);
    }
}

SceneObject& SceneObject::root() {
    SceneObject* o = this;
    while (o->parent_) {
        o = o->parent_;
    }
    return *o;
}

SceneObject* SceneObject::findChild(std::string_view path) const {
    const SceneObject* at = this;
    // For "a/b" the first turn looks for "a" and leaves "b". An empty path returns this object
    // itself.
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (const auto& child : at->children_) {
            if (child->name_ == part && !child->destroyQueued_) {
                next = child.get();
                break;
            }
        }
        if (!next) {
            return nullptr;
        }
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<SceneObject*>(at);
}

Component& SceneObject::attach(std::unique_ptr<Component> component) {
    // Set before componentAttached, which may run onCreate at once.
    component->object_ = this;
    Component& added = *component;
    components_.push_back(std::move(component));
    world_.componentAttached(added);
    return added;
}

void SceneObject::keepAcrossLoads() {
    // Only whole trees can outlive a load; keeping a child keeps its root, as content expects.
    root().keepAcrossLoads_ = true;
}

} // namespace engine
