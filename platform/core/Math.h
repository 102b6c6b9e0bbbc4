// Small value types shared by every layer: points, colours, angles.
#pragma once
#include <cmath>
#include <limits>

namespace pf {

// a + b held at the limit of int instead of wrapping past it (counters, prices).
constexpr int AddSaturated(int a, int b) {
    int sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    // An int sum overflows only when both operands have the same sign, so the sign of b alone
    // picks the limit: INT_MAX + 1 gives INT_MAX, INT_MIN + -1 gives INT_MIN.
    return b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    Vec2 operator*(float s) const { return {x * s, y * s}; }
    // Exact float comparison, with no tolerance: values reached by different arithmetic may differ
    // in the last bit.
    bool operator==(const Vec2&) const = default;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    bool operator==(const Vec3&) const = default;
    Vec2 xy() const { return {x, y}; }
};

inline float Distance(Vec3 a, Vec3 b) {
    float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// t is not clamped: 0 gives a, and values outside 0 to 1 run past the ends, so t = 2 from 0 to 10
// gives 20.
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * t;
}

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDegToRad = kPi / 180.0f;
constexpr float kRadToDeg = 180.0f / kPi;

// Wraps an angle in degrees into [0, 360).
inline float Wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    // fmod keeps the sign of deg: -450 leaves -90, which becomes 270 here.
    if (r < 0) r += 360.0f;
    // A tiny negative such as -1e-6 rounds to exactly 360 when 360 is added; this turns it into 0.
    if (r >= 360.0f) r -= 360.0f;
    return r;
}

}  // namespace pf
