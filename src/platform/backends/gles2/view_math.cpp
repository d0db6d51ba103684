/*
 * Builds the matrices that carry points from local space to world space to clip space, and the one
 * for flat pixel drawing. Products apply the right-hand matrix first, so viewProjection moves a
 * world point into camera space before projecting it.
 */
#include "platform/backends/gles2/view_math.hpp"

#include <cmath>

namespace engine::gles2 {

Mat4 operator*(const Mat4& a, const Mat4& b) {
    Mat4 out;
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) {
                // Row of a times column of b; out is separate, so neither operand changes while it
                // is still being read.
                sum += a.m[k * 4 + row] * b.m[column * 4 + k];
            }
            out.m[column * 4 + row] = sum;
        }
    }
    return out;
}

std::array<float, 4> Mat4::apply(Vec3 p) const {
    std::array<float, 4> out{};
    for (int row = 0; row < 4; ++row) {
        out[row] = m[row] * p.x + m[4 + row] * p.y + m[8 + row] * p.z + m[12 + row];
    }
    return out;
}

Mat4 viewProjection(const ViewPose& pose, float aspect) {
    // Rows of the view matrix are the camera's axes in world space; depth grows forward.
    Vec3 right = pose.rotation.rotate(kRight);
    Vec3 up = pose.rotation.rotate(kUp);
    Vec3 forward = pose.rotation.rotate(kForward);
    Vec3 p = pose.position;
    Mat4 view;
    // The last column holds minus the camera's position along each axis, which puts the camera
    // itself at the origin.
    view.m = {right.x, up.x, forward.x, 0, right.y,        up.y,        forward.y,        0,
              right.z, up.z, forward.z, 0, -dot(right, p), -dot(up, p), -dot(forward, p), 1};

    float f = 1.0f / std::tan(pose.verticalFieldOfView * kDegToRad * 0.5f);
    float n = pose.nearClip, far = pose.farClip;
    Mat4 projection;
    // w becomes the forward distance. After the divide, depth is -1 at the near clip and 1 at the
    // far clip, so the two must differ, and aspect must not be zero.
    projection.m = {f / aspect,
                    0,
                    0,
                    0,
                    0,
                    f,
                    0,
                    0,
                    0,
                    0,
                    (far + n) / (far - n),
                    1,
                    0,
                    0,
                    -2 * far * n / (far - n),
                    0};
    return projection * view;
}

Mat4 modelMatrix(Vec3 position, Quat rotation, Vec3 scale) {
    Vec3 x = rotation.rotate(kRight) * scale.x;
    Vec3 y = rotation.rotate(kUp) * scale.y;
    Vec3 z = rotation.rotate(kForward) * scale.z;
    Mat4 out;
    out.m = {x.x, x.y, x.z, 0, y.x,        y.y,        y.z,        0,
             z.x, z.y, z.z, 0, position.x, position.y, position.z, 1};
    return out;
}

Mat4 screenProjection(int width, int height) {
    Mat4 out;
    // At width 1280, x = 0 gives -1, 640 gives 0 and 1280 gives 1; z passes through unchanged.
    out.m = {2.0f / static_cast<float>(width),
             0,
             0,
             0,
             0,
             2.0f / static_cast<float>(height),
             0,
             0,
             0,
             0,
             1,
             0,
             -1,
             -1,
             0,
             1};
    return out;
}

} // namespace engine::gles2
