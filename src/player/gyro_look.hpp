#pragma once

#include "platform/input/device_orientation.hpp"
#include "platform/math.hpp"

#include <optional>

// The look by the phone's own turns (a setting): every reading turns the view by as much as the
// phone turned since the reading before, so the finger's drags stay on top and the room keeps
// the heading it had when the setting came on. Heading and pitch follow the game's view: the
// heading grows turning right, the pitch grows looking down.
class GyroLook {
public:
    // The turn since the last reading, in degrees; none for the first reading after a pause
    // (`follow` false, or no reading), which only becomes the new reference.
    std::optional<engine::Euler> step(const std::optional<engine::DeviceOrientation>& reading,
                                      bool follow);

private:
    std::optional<engine::LookDirection> last_;
};
