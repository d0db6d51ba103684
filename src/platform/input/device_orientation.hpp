#pragma once

#include <optional>

namespace engine {

// The device's attitude as a phone's browser reports it, in degrees: `alpha` about the vertical
// (counter-clockwise seen from above), then `beta` about the screen's left-right axis (the top
// edge tilting up), then `gamma` about its top-bottom axis. All zero: lying flat, screen up, its
// top edge to the north (or wherever the device's own reference points).
struct DeviceOrientation {
    double alpha = 0;
    double beta = 0;
    double gamma = 0;
    friend bool operator==(DeviceOrientation, DeviceOrientation) = default;
};

// Where the back of the device points, which is where a camera held up to the eye looks:
// `heading` in [0, 360) degrees clockwise from the reference north, `elevation` in [-90, 90]
// above the horizon. However the screen is turned (portrait or either landscape), the direction
// is the same; only the roll, which a panorama view does not use, would differ.
struct LookDirection {
    float heading = 0;
    float elevation = 0;
};

LookDirection lookDirectionOf(const DeviceOrientation& orientation);

// A reading that is not a number in some angle, or all zeros (a browser with no sensor sends
// nulls, which arrive as zeros), is none.
std::optional<DeviceOrientation> validOrientation(double alpha, double beta, double gamma);

} // namespace engine
