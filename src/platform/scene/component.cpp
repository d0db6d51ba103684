/*
 * Reaches the runtime and reports enable changes through the owning object's world, which runs the
 * resulting lifecycle steps.
 */
#include "platform/scene/component.hpp"

#include "platform/content/type_registry.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/scene/world.hpp"

namespace engine {

Runtime& Component::runtime() const {
    return object_->world().runtime();
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    enabled_ = enabled;
    // The world goes over all components of the object; enabledCalled_ keeps siblings already
    // enabled from repeating onEnable.
    object_->world().activationChanged(*object_, object_->activeInHierarchy());
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && object_ && object_->activeInHierarchy();
}

std::string Component::typeName() const {
    return TypeRegistry::global().nameOf(*this);
}

} // namespace engine
