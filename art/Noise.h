// Deterministic value noise for wood grain, brushed metal and speckles: same inputs, same picture.
#pragma once
#include <cmath>
#include <cstdint>

namespace pf::art {

inline uint32_t HashU32(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

inline uint32_t Hash2(int x, int y, uint32_t seed) {
    return HashU32(static_cast<uint32_t>(x) * 0x9E3779B1U ^
                   HashU32(static_cast<uint32_t>(y) + seed * 0x85EBCA77U));
}

// Uniform in [0, 1).
inline float Hash01(int x, int y, uint32_t seed) {
    return (Hash2(x, y, seed) >> 8) * (1.0f / 16777216.0f);
}

// Smooth value noise in [0, 1).
inline float ValueNoise(float x, float y, uint32_t seed) {
    float fx = std::floor(x), fy = std::floor(y);
    int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    float tx = x - fx, ty = y - fy;
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    float a = Hash01(ix, iy, seed), b = Hash01(ix + 1, iy, seed);
    float c = Hash01(ix, iy + 1, seed), d = Hash01(ix + 1, iy + 1, seed);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

// Fractal sum of `octaves` value noises, normalised to [0, 1).
inline float Fbm(float x, float y, int octaves, uint32_t seed) {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += ValueNoise(x, y, seed + i * 101) * amp;
        norm += amp;
        x *= 2.03f;
        y *= 2.03f;
        amp *= 0.5f;
    }
    return sum / norm;
}

// FNV-1a of a string, for seeding a sprite's noise from its name.
inline uint32_t HashName(const char* s) {
    uint32_t h = 2166136261U;
    for (; *s; ++s) h = (h ^ static_cast<uint8_t>(*s)) * 16777619U;
    return h;
}

}  // namespace pf::art
