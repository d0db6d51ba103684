#pragma once

#include "platform/math.hpp"

#include <array>

namespace engine::gles2 {

// A 4×4 matrix in GL's column-major layout: m[column * 4 + row].
struct Mat4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    friend Mat4 operator*(const Mat4& a, const Mat4& b);
    // The transformed point before the perspective divide.
    std::array<float, 4> apply(Vec3 p) const;
};

// Where the world is seen from, read off the camera's object.
struct ViewPose {
    Vec3 position;
    Quat rotation;
    float verticalFieldOfView = 60; // degrees
    float nearClip = 0.1f;
    float farClip = 1000;
};

// World → clip space for the world frame (x right, y up, z forward): the camera's right maps to
// +x on the screen and its up to +y.
Mat4 viewProjection(const ViewPose& pose, float aspect);
// Local → world: translation, then rotation, then scale, as a transform composes them.
Mat4 modelMatrix(Vec3 position, Quat rotation, Vec3 scale);
// Pixels with the origin bottom-left → clip space.
Mat4 screenProjection(int width, int height);

} // namespace engine::gles2
