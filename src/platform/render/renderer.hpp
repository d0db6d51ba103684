#pragma once

#include "platform/content/field.hpp"
#include "platform/scene/component.hpp"

namespace engine {

// The common part of everything drawn in the world. The component's enabled flag is the
// renderer's visibility: a renderer is drawn while it is enabled and its object is active in the
// hierarchy (isActiveAndEnabled). Backends read renderers as plain state every frame.
class Renderer : public Component {
public:
    // Renderers with a lower order are drawn first (further back); equal orders keep the order
    // in which the scene tree lists them.
    int drawOrder = 0;

    bool visible() const { return isActiveAndEnabled(); }
};

// The fields every renderer shares, for the registrations of the concrete kinds.
template <class T> void describeRenderer(Fields<T>& f) {
    f.add("drawOrder", &T::drawOrder);
}

} // namespace engine
