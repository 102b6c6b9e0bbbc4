/*
 * Turns the age of a burst into sprite quads, keeping no state between frames. ParticleQuads
 * settles the lifetime, rejects ages outside it and passes the rest to the painter for the kind.
 * Each piece's angle, speed and size are hashed from its index and a fixed seed, and its position
 * is then worked out directly from the age. The seed does not depend on the burst, so two bursts
 * of one kind differ only in place and timing.
 */
#include "art/Particles.h"

#include <algorithm>
#include <cmath>

#include "art/Noise.h"

namespace pf::art {

namespace {

// Rises fast, then levels off: with power 3, t = 0.5 already gives 1 - 0.125 = 0.875.
float EaseOut(float t, float power) {
    return 1.0f - std::pow(1.0f - std::clamp(t, 0.0f, 1.0f), power);
}

void HitQuads(Vec2 at, float t, std::vector<ParticleQuad>& out) {
    // A flash, a ring that widens, and ten sparks that fly out and slow down.
    if (t < 0.35f) {
        float k = t / 0.35f;
        out.push_back(
            {"fx/spark", at, {0.55f * (1 - k * 0.5f), 0.55f * (1 - k * 0.5f)}, 0, {1, 0.96f, 0.8f, 1 - k}});
    }
    float r = 0.12f + 0.45f * EaseOut(t, 3);
    out.push_back({"fx/ring", at, {r * 2, r * 2}, 0, {1, 0.92f, 0.6f, 0.85f * (1 - t)}});
    for (int i = 0; i < 10; ++i) {
        // Sparks sit 36 degrees apart with at most 7 degrees of jitter either way, so neighbours
        // cannot cross.
        float angle = (i * 36.0f + 14.0f * (Hash01(i, 1, 91) - 0.5f)) * kDegToRad;
        float reach = 0.45f + 0.25f * Hash01(i, 2, 91);
        float d = 0.08f + reach * EaseOut(t, 2.5f);
        Vec2 dir{std::cos(angle), std::sin(angle)};
        float len = 0.22f * (1 - t) + 0.04f;
        Color c = i % 2 ? Color{1, 0.85f, 0.35f, 1 - t} : Color{1, 1, 0.85f, 1 - t};
        out.push_back({"fx/spark", at + dir * d, {len, 0.07f}, angle * kRadToDeg, c});
    }
}

void WinQuads(Vec2 at, float age, float lifetime, std::vector<ParticleQuad>& out) {
    static const Color palette[] = {{1.0f, 0.36f, 0.36f, 1}, {1.0f, 0.8f, 0.2f, 1},  {0.35f, 0.8f, 0.3f, 1},
                                    {0.25f, 0.6f, 1.0f, 1},  {0.7f, 0.4f, 0.95f, 1}, {1.0f, 0.55f, 0.8f, 1}};
    const float gravity = -7.5f, drag = 1.4f;
    // Opaque until the last 30% of the lifetime: with 2.5 s the fade begins at 1.75 s.
    float fade = std::clamp((lifetime - age) / (0.3f * lifetime), 0.0f, 1.0f);
    // With linear drag, position is v (1 - e^(-k t)) / k plus the fall that the drag bounds.
    float e = std::exp(-drag * age);
    float carry = (1 - e) / drag;
    for (int i = 0; i < 70; ++i) {
        float angle = (90.0f + 70.0f * (Hash01(i, 1, 73) * 2 - 1)) * kDegToRad;
        float speed = 7.0f + 6.0f * Hash01(i, 2, 73);
        Vec2 v{std::cos(angle) * speed, std::sin(angle) * speed};
        float fall = gravity / drag * (age - carry);
        Vec2 p{at.x + v.x * carry, at.y + v.y * carry + fall};
        // Flutter: the piece turns as it falls, so its width flips.
        float spin = (Hash01(i, 3, 73) * 2 - 1) * 540.0f;
        float flip = std::cos(age * (6.0f + 6.0f * Hash01(i, 4, 73)) + i);
        // The sway is scaled by 1 - e, so it is zero at launch and every piece starts exactly at
        // the burst point.
        p.x += 0.25f * std::sin(age * 3.0f + i) * (1 - e);
        Color c = palette[i % 6];
        c.a = fade;
        out.push_back(
            {"fx/confetti", p, {0.16f * std::max(0.15f, std::fabs(flip)), 0.24f}, spin * age + i * 37.0f, c});
    }
    for (int i = 0; i < 8; ++i) {
        float angle = (90.0f + 50.0f * (Hash01(i, 5, 73) * 2 - 1)) * kDegToRad;
        float speed = 5.0f + 3.0f * Hash01(i, 6, 73);
        float fall = gravity * 0.6f / drag * (age - carry);
        Vec2 p{at.x + std::cos(angle) * speed * carry, at.y + std::sin(angle) * speed * carry + fall};
        float s = 0.35f + 0.15f * Hash01(i, 7, 73);
        out.push_back({"fx/star", p, {s, s}, age * 120.0f * (i % 2 ? 1 : -1), {1, 0.86f, 0.25f, fade}});
    }
}

}  // namespace

float DefaultParticleLifetime(const std::string& kind) {
    return kind == "win" ? 2.5f : 0.6f;
}

bool IsKnownParticle(const std::string& kind) {
    return kind == "hit" || kind == "win";
}

std::vector<ParticleQuad> ParticleQuads(const std::string& kind, Vec2 at, float age, float lifetime) {
    std::vector<ParticleQuad> out;
    // Must precede the division by lifetime; the age test then keeps that fraction in [0, 1).
    if (lifetime <= 0) lifetime = DefaultParticleLifetime(kind);
    if (age < 0 || age >= lifetime) return out;
    // Hits get a fraction of the lifetime and stretch with it; confetti gets seconds, so a longer
    // lifetime does not slow it.
    if (kind == "hit")
        HitQuads(at, age / lifetime, out);
    else if (kind == "win")
        WinQuads(at, age, lifetime, out);
    return out;
}

}  // namespace pf::art
