#include "player/gyro_look.hpp"

#include <cmath>

namespace {

// Near straight up or down the heading of the look is undefined and swings wildly: only the
// pitch follows there.
constexpr float kSteepestHeadingElevation = 80;

// b - a the short way round, in (-180, 180].
float turnBetween(float a, float b) {
    float turn = std::fmod(b - a, 360.0f);
    if (turn > 180) {
        turn -= 360;
    } else if (turn <= -180) {
        turn += 360;
    }
    return turn;
}

} // namespace

std::optional<engine::Euler> GyroLook::step(const std::optional<engine::DeviceOrientation>& reading,
                                            bool follow) {
    if (!follow || !reading) {
        last_.reset();
        return std::nullopt;
    }
    const engine::LookDirection now = engine::lookDirectionOf(*reading);
    const std::optional<engine::LookDirection> before = last_;
    last_ = now;
    if (!before) {
        return std::nullopt;
    }
    engine::Euler turn;
    turn.pitch = before->elevation - now.elevation;
    if (std::abs(now.elevation) < kSteepestHeadingElevation &&
        std::abs(before->elevation) < kSteepestHeadingElevation) {
        turn.heading = turnBetween(before->heading, now.heading);
    }
    return turn;
}
