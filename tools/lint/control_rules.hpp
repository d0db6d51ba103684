#pragma once

#include "content_rules.hpp"

#include <vector>

namespace lint {

// A control (button, toggle, slider, click trigger) that no finger can reach: none of its own
// widgets, nor of its parts that have no control of their own, takes the pointer, or (in a scene)
// it stands on no canvas. Each is a finding naming the file and the object.
std::vector<Finding> checkControlsCanBeHit(const std::vector<ContentFile>& files);

} // namespace lint
