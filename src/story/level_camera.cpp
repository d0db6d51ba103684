// The story script's camera movements and field-of-view effects.

#include "story/level_scenario.hpp"

#include "platform/physics/camera.hpp"
#include "platform/scene/scene_object.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

// The view a zoom narrows to, and how fast it gets there (the whole way in 0.1 s).
constexpr float kZoomedFieldOfView = 30;
constexpr float kZoomRate = 10;
// The whole length of CameraZoom in seconds, narrowing included.
constexpr float kZoomHold = 5;

// A triangle wave of the given slope, rising from 0 to `height` and falling back.
float triangleWave(float slope, float elapsed, float height) {
    // fmod by a zero height would yield NaN.
    if (height == 0) {
        return 0;
    }
    const float s = slope * elapsed;
    // With slope 20 and height 30: after 1 second 30 - |20 - 30| = 20, after 1.5 the peak of 30,
    // after 2 again 20, and after 3 back at 0.
    return height - std::fabs(std::fmod(s, 2 * height) - height);
}

} // namespace

// Calls poseAt once per frame with the time so far. A duration of 0 or less makes no call, so the
// callers' division by duration is not reached with 0.
engine::Sequence LevelScenario::moveCamera(float duration,
                                           std::function<void(float elapsed)> poseAt) {
    float elapsed = 0;
    // Not clamped: the last pose may pass the end by one frame's share.
    while (elapsed < duration) {
        elapsed += frameTime();
        co_await engine::nextFrame();
        poseAt(elapsed);
    }
}

// Moves the pitch from _from to `to` while the heading goes from 0 to -15: Up(2, 80, 0) stands at
// pitch 40 and heading -7.5 after 1 second.
engine::Sequence LevelScenario::Up(float duration, float _from, float to) {
    const float delta = to - _from;
    co_await moveCamera(duration, [this, duration, _from, delta](float e) {
        setCameraPose(_from + delta * e / duration, -15 * e / duration, 0);
    });
}

engine::Sequence LevelScenario::UpApt7(float duration, float _from, float to) {
    const float delta = to - _from;
    co_await moveCamera(duration, [this, duration, _from, delta](float e) {
        // The heading goes from -200 to -220 within the first second and then holds, however long
        // the pitch movement lasts.
        setCameraPose(_from + delta * e / duration, -200 - 20 * std::min(e, 1.0f), 0);
    });
}

engine::Sequence LevelScenario::Left(float duration, float _from, float to) {
    const float delta = to - _from;
    co_await moveCamera(duration, [this, duration, _from, delta](float e) {
        setCameraPose(0, _from + delta * e / duration, 0);
    });
}

engine::Sequence LevelScenario::LeftApt7(float duration, float _from, float to) {
    co_await Left(duration, _from, to);
}

// Starts from the fov passed in, not from the camera's present view. Each frame closes a growing
// share of the gap: from 60 with frames of 0.05 seconds, the first closes half and gives 45, the
// second closes the rest and gives 30. After that 30 is written again in each frame until the hold
// ends, and the view is not put back.
engine::Sequence LevelScenario::CameraZoom(float fov) {
    float view = fov;
    float elapsed = 0;
    do {
        co_await engine::nextFrame();
        elapsed += frameTime();
        view += (kZoomedFieldOfView - view) * std::min(1.0f, kZoomRate * elapsed);
        engine::Camera* camera = engine::firstCameraIn(required(gameCamera, "gameCamera"));
        if (camera == nullptr) {
            throw std::runtime_error("LevelScenario on '" + object().name() +
                                     "': gameCamera has no Camera to zoom");
        }
        camera->fieldOfView = view;
    } while (elapsed < kZoomHold);
}

// Swings the camera's pitch between min and max, starting at min, and leaves its field of view
// alone. The pitch stays wherever the wave stands when the time is up.
engine::Sequence LevelScenario::HallucinationsSquare(float duration, float hallucinationSpeed,
                                                     float min, float max) {
    co_await engine::nextFrame();
    float elapsed = 0;
    while (elapsed < duration) {
        co_await engine::nextFrame();
        elapsed += frameTime();
        setCameraPose(min + triangleWave(hallucinationSpeed, elapsed, max - min), 0, 0);
    }
}
