// Colours for the art generator: straight-alpha float RGBA with the few mixing helpers the painters use.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace pf::art {

struct Rgba {
    float r = 0, g = 0, b = 0, a = 1;
};

constexpr Rgba Hex(uint32_t rgb, float a = 1.0f) {
    return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, a};
}

inline float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

inline float Smoothstep(float e0, float e1, float x) {
    float t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

inline Rgba Mix(Rgba a, Rgba b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Moves a colour towards white (k > 0) or black (k < 0), keeping its alpha.
inline Rgba Shade(Rgba c, float k) {
    Rgba target = k > 0 ? Rgba{1, 1, 1, c.a} : Rgba{0, 0, 0, c.a};
    return Mix(c, target, std::fabs(k));
}

inline Rgba WithAlpha(Rgba c, float a) {
    return {c.r, c.g, c.b, a};
}

inline float Luma(Rgba c) {
    return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

}  // namespace pf::art
