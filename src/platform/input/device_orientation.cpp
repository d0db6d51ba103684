#include "platform/input/device_orientation.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180;
} // namespace

LookDirection lookDirectionOf(const DeviceOrientation& orientation) {
    const double a = orientation.alpha * kRadiansPerDegree;
    const double b = orientation.beta * kRadiansPerDegree;
    const double g = orientation.gamma * kRadiansPerDegree;
    // The device's rotation is Rz(alpha) Rx(beta) Ry(gamma) (device axes to east, north, up); the
    // back of the device is its -z axis, so the look is minus the rotation's third column.
    const double east = -std::cos(a) * std::sin(g) - std::sin(a) * std::sin(b) * std::cos(g);
    const double north = -std::sin(a) * std::sin(g) + std::cos(a) * std::sin(b) * std::cos(g);
    const double up = -std::cos(b) * std::cos(g);
    double heading = std::atan2(east, north) / kRadiansPerDegree;
    if (heading < 0) {
        heading += 360;
    }
    const double elevation = std::asin(std::clamp(up, -1.0, 1.0)) / kRadiansPerDegree;
    return {static_cast<float>(heading >= 360 ? heading - 360 : heading),
            static_cast<float>(elevation)};
}

std::optional<DeviceOrientation> validOrientation(double alpha, double beta, double gamma) {
    if (!std::isfinite(alpha) || !std::isfinite(beta) || !std::isfinite(gamma)) {
        return std::nullopt;
    }
    // A browser without the sensor sends one event of nulls, which reach the game as zeros: no
    // real sensor reads exactly level, flat and north at once.
    if (alpha == 0 && beta == 0 && gamma == 0) {
        return std::nullopt;
    }
    return DeviceOrientation{alpha, beta, gamma};
}

} // namespace engine
