#pragma once

#include <algorithm>
#include <cmath>

namespace engine {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDegToRad = kPi / 180.0f;
inline constexpr float kRadToDeg = 180.0f / kPi;

struct Vec2 {
    float x = 0, y = 0;

    friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend bool operator==(Vec2 a, Vec2 b) = default;
    float length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;

    friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vec3 operator-(Vec3 a) { return {-a.x, -a.y, -a.z}; }
    friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend Vec3 operator*(float s, Vec3 a) { return a * s; }
    friend Vec3 operator/(Vec3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
    Vec3& operator+=(Vec3 b) { return *this = *this + b; }
    Vec3& operator-=(Vec3 b) { return *this = *this - b; }
    friend bool operator==(Vec3 a, Vec3 b) = default;

    float length() const { return std::sqrt(x * x + y * y + z * z); }
    Vec3 normalized() const {
        float len = length();
        return len > 0 ? *this / len : Vec3{};
    }
    // Component-wise product, used for scales.
    Vec3 scaled(Vec3 s) const { return {x * s.x, y * s.y, z * s.z}; }
};

inline float dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline Vec3 cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// Colours are linear floats 0..1, alpha last.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(Color, Color) = default;
};

// The world frame: x right (east), y up, z forward (north). Headings turn clockwise seen from
// above, so heading 90 faces +x.
inline constexpr Vec3 kRight{1, 0, 0};
inline constexpr Vec3 kUp{0, 1, 0};
inline constexpr Vec3 kForward{0, 0, 1};

// Brings an angle in degrees into [0, 360).
inline float wrapDegrees(float degrees) {
    float r = std::fmod(degrees, 360.0f);
    if (r < 0) {
        r += 360.0f;
    }
    if (r >= 360.0f) {
        r -= 360.0f;
    }
    return r;
}

// Euler angles in degrees, written (pitch, heading, roll): heading about the world vertical, then
// pitch about the own horizontal axis (positive looks down), then roll about the view axis.
struct Euler {
    float pitch = 0, heading = 0, roll = 0;
    friend bool operator==(Euler, Euler) = default;
    Vec3 asVec3() const { return {pitch, heading, roll}; }
    static Euler fromVec3(Vec3 v) { return {v.x, v.y, v.z}; }
};

struct Quat {
    float w = 1, x = 0, y = 0, z = 0;

    static Quat axisAngle(Vec3 axis, float degrees) {
        float half = degrees * kDegToRad * 0.5f;
        float s = std::sin(half);
        Vec3 n = axis.normalized();
        return {std::cos(half), n.x * s, n.y * s, n.z * s};
    }

    static Quat fromEuler(Euler e) {
        return axisAngle(kUp, e.heading) * axisAngle(kRight, e.pitch) * axisAngle(kForward, e.roll);
    }

    // Reads the angles back, each in [0, 360); pitch comes back within [-90, 90] before wrapping.
    Euler toEuler() const;

    // A rotation whose forward axis points along `forward`, with `up` as the preferred up.
    static Quat lookRotation(Vec3 forward, Vec3 up = kUp);

    friend Quat operator*(Quat a, Quat b) {
        return {a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z,
                a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
                a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
                a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w};
    }

    Vec3 rotate(Vec3 v) const {
        Vec3 q{x, y, z};
        Vec3 t = 2.0f * cross(q, v);
        return v + w * t + cross(q, t);
    }

    Quat inverse() const { return {w, -x, -y, -z}; }
    Quat normalized() const {
        float n = std::sqrt(w * w + x * x + y * y + z * z);
        return n > 0 ? Quat{w / n, x / n, y / n, z / n} : Quat{};
    }
};

// The direction seen at a heading and pitch (degrees): how content aims at things in a panorama.
inline Vec3 directionOf(float heading, float pitch) {
    float h = heading * kDegToRad, p = pitch * kDegToRad;
    return {std::sin(h) * std::cos(p), -std::sin(p), std::cos(h) * std::cos(p)};
}

} // namespace engine
