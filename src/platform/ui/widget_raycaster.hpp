#pragma once

#include "platform/math.hpp"
#include "platform/scene/component.hpp"
#include "platform/ui/widget_raycast.hpp"

#include <vector>

namespace engine {

// The widget ray caster of one canvas, for behaviours that keep one in a field: it casts a
// screen point against the widgets below its own object, top-most first.
class WidgetRaycaster : public Component {
public:
    std::vector<WidgetHit> raycast(Vec2 screenPoint) const;
};

} // namespace engine
