// Wooden planks: rounded ends, grain along the length, a bevelled edge and a drilled hole at each marker.
#include <cmath>

#include "art/ArtCommon.h"
#include "art/Noise.h"

namespace pf::art {

namespace {

struct WoodTones {
    Rgba light, mid, dark, edge;
};

// The seed's remainder picks the palette, so a plank repainted with the same seed keeps its
// colour; seed 7 gives case 2.
WoodTones PlankTones(uint32_t seed) {
    switch (seed % 5) {
        case 1:
            return {Hex(0xF4C883), Hex(0xE1A757), Hex(0xB27132), Hex(0x6E3F17)};
        case 2:
            return {Hex(0xE8A474), Hex(0xCF7F4E), Hex(0x98522D), Hex(0x5A2A12)};
        case 3:
            return {Hex(0xF6DDAA), Hex(0xE6C184), Hex(0xBE935C), Hex(0x77532D)};
        case 4:
            return {Hex(0xEDB47C), Hex(0xDA935A), Hex(0xA8652F), Hex(0x683716)};
        default:
            return {Hex(0xEDBE7C), Hex(0xD9A15C), Hex(0xAA6C33), Hex(0x6A3C17)};
    }
}

}  // namespace

// Layout follows the whole picture's size and every random draw comes from the seed, so a canvas
// holding only a band of rows paints pixels that match its neighbours.
void PaintPlank(Canvas& c, const PlankShape& s, uint32_t seed) {
    const float W = static_cast<float>(c.width()), H = static_cast<float>(c.height());
    const float ppu = W / s.width;
    const float pad = std::max(1.5f, H * 0.015f);
    const float half = H / 2 - pad;
    // With H = 100 and W = 400, pad is 1.5 and the radius 48.5, the full half height, which makes
    // the ends semicircles.
    const float radius = std::min(half, W / 2 - pad);
    auto body = RoundRect(W / 2, H / 2, W / 2 - pad, half, radius);
    const WoodTones t = PlankTones(seed);
    const float phase = Hash01(static_cast<int>(seed), 3, 11) * 20.0f;
    const float bevel = std::max(2.5f, H * 0.12f);

    // Knots: one for every two units of length, away from the ends.
    std::vector<P2> knots;
    // The division is truncated: 5 units give two knots (2.27), and a plank under 2.2 units gets
    // none.
    int knotCount = static_cast<int>(s.width / 2.2f);
    for (int i = 0; i < knotCount; ++i) {
        float kx = W * (0.2f + 0.6f * Hash01(static_cast<int>(seed), i, 5));
        float ky = H * (0.3f + 0.4f * Hash01(static_cast<int>(seed), i, 6));
        knots.push_back({kx, ky});
    }
    const float knotR = H * 0.13f;

    c.Fill(body, [&](float x, float y) {
        float warp = Fbm(x / (ppu * 1.3f), y / (ppu * 0.45f), 3, seed);
        // One grain line takes a full turn of the sine, 2 pi x 0.055 or about 0.35 units of
        // height.
        float v = y / (ppu * 0.055f) + warp * 9.0f + phase;
        for (const P2& k : knots) {
            float dx = (x - k.x) / (knotR * 2.6f), dy = (y - k.y) / knotR;
            float dd = dx * dx + dy * dy;
            // Shifts the phase by up to 3 radians, in opposite directions above and below the
            // knot, so the grain bends near it and straightens as exp(-dd) fades.
            v += 3.0f * std::exp(-dd) * (y < k.y ? -1.0f : 1.0f);
        }
        float rings = 0.5f + 0.5f * std::sin(v);
        float line = Smoothstep(0.72f, 0.98f, rings);
        float fibre = ValueNoise(x / (ppu * 0.35f), y / (ppu * 0.018f), seed + 7);
        Rgba col = Mix(t.light, t.mid, Clamp01(warp * 1.3f - 0.15f));
        col = Mix(col, t.dark, line * 0.42f + fibre * 0.14f);
        for (const P2& k : knots) {
            float d = Len((x - k.x) / 1.6f, y - k.y) / knotR;
            if (d < 1.0f) col = Mix(col, t.dark, (1 - d) * 0.55f * (0.6f + 0.4f * std::sin(d * 14)));
        }
        float e = EdgeLight(body, x, y, bevel);
        if (e > 0)
            col = Mix(col, Hex(0xFFF4DE), e * 0.55f);
        else
            col = Mix(col, t.edge, -e * 0.55f);
        return col;
    });
    c.FillColor(Outline(body, std::max(0.8f, H * 0.012f)), WithAlpha(t.edge, 0.85f));

    // Drilled holes: a countersunk ring, the hole through the plank, and its wall at the top.
    const float rh = std::min(0.16f * ppu, half * 0.62f);
    for (const Vec2& m : s.holes) {
        // Markers are measured in units from the plank's centre with y upwards, while canvas rows
        // grow downwards, hence the minus.
        float hx = W / 2 + m.x * ppu, hy = H / 2 - m.y * ppu;
        Bounds b = Around(hx, hy, rh * 2, rh * 2);
        auto sink = Circle(hx, hy, rh * 1.42f);
        c.Fill(
            sink,
            [&](float, float y) {
                float k = Clamp01((y - (hy - rh * 1.4f)) / (rh * 2.8f));
                return Mix(WithAlpha(t.dark, 0.55f), WithAlpha(t.light, 0.55f), k);
            },
            1.5f, b);
        c.FillColor(Outline(sink, 0.7f), WithAlpha(t.edge, 0.5f), 1.0f, b);
        auto hole = Circle(hx, hy, rh);
        // Must follow the ring, whose middle it cuts away, and precede the wall, which it would
        // otherwise remove.
        c.Erase(hole, 1.0f, b);
        auto wall = Subtract(hole, Circle(hx, hy + rh * 0.32f, rh));
        c.Fill(
            wall,
            [&](float, float y) { return Mix(Shade(t.edge, -0.3f), t.dark, Clamp01((y - (hy - rh)) / rh)); },
            1.0f, b);
    }
}

}  // namespace pf::art
