#pragma once

#include "platform/scene/component.hpp"

namespace engine {

// A full-screen blur over everything the camera on this object draws. The component's enabled
// flag switches it on and off; a backend blurs with a kernel of `blurSize` (in its own units,
// about a pixel of a 720-line screen each) while it is enabled and its object is active.
class BlurEffect : public Component {
public:
    float blurSize = 1; // 0 or less draws the picture unblurred even while enabled

    bool applied() const { return isActiveAndEnabled() && blurSize > 0; }
};

} // namespace engine
