#pragma once

#include "platform/handle.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/ui/widget.hpp"

#include <vector>

// A HUD panel that slides in and out (the inventory window, the phone). Closed, it still lies
// over the view until its slide ends, for more frames on a slow phone whose frames advance the
// slide in capped steps; a tap aimed past it, at the room or at a corner button, must not land
// on it meanwhile (a slot sliding away would even change the item in hand). So it stops taking
// the pointer the moment it closes, and takes it again as it opens.
class SlidingPanel {
public:
    // Makes the panel's widgets take the pointer (open) or let it through (closed); widgets
    // that never took it stay as they are.
    void takePointer(engine::SceneObject* panel, bool open);

private:
    std::vector<engine::Ref<engine::Widget>> letThrough_;
};
