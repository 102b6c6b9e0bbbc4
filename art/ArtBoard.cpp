// Board skins (drawn for the size they are shown at) and the full-screen backgrounds.
#include <cmath>

#include "art/ArtCommon.h"
#include "art/Noise.h"

namespace pf::art {

namespace {

// Sizes shared by the board painters: W and H are the canvas in pixels, u is a hundredth of its
// shorter side, and the other three are multiples of u, so a skin keeps its proportions at other
// sizes.
struct FrameGeometry {
    float W, H, u, outerR, inset, innerR;
};

// A 500 by 800 canvas gives u = 5, outerR = 30, inset = 23 and innerR = 16.
FrameGeometry Geometry(const Canvas& c) {
    FrameGeometry f;
    f.W = static_cast<float>(c.width());
    f.H = static_cast<float>(c.height());
    f.u = std::min(f.W, f.H) / 100.0f;
    f.outerR = 6.0f * f.u;
    f.inset = 4.6f * f.u;
    f.innerR = 3.2f * f.u;
    return f;
}

// Wood with its grain along x (horizontal) or y; `scale` is the pixels of one grain period.
Rgba Wood(float x, float y, bool alongY, float scale, uint32_t seed, Rgba light, Rgba dark) {
    // a runs along the grain and b across it. The noise below divides a by far more than b, which
    // stretches it into streaks.
    float a = alongY ? y : x, b = alongY ? x : y;
    // Long, gently wavy grain lines: the warp changes slowly along the grain and a little across it.
    float warp = Fbm(a / (scale * 90), b / (scale * 14), 3, seed);
    // One sine cycle takes 2 pi * 1.6, about 10 times scale, across the grain; warp shifts its
    // phase so the lines waver.
    float rings = 0.5f + 0.5f * std::sin(b / (scale * 1.6f) + warp * 7);
    float fibre = ValueNoise(a / (scale * 24), b / (scale * 0.45f), seed + 3);
    float band = Fbm(a / (scale * 160), b / (scale * 9), 2, seed + 5);
    Rgba col = Mix(light, dark, Clamp01(band * 1.2f - 0.1f));
    // Only the crests darken: rings is above 0.78 for about 31% of a cycle, which leaves narrow
    // dark lines.
    col = Mix(col, Shade(dark, -0.3f), Smoothstep(0.78f, 1.0f, rings) * 0.45f);
    // The weight is 0 at fibre 0.5, where the choice of colour flips, so light and dark fibres
    // meet without a hard step.
    return Mix(col, fibre > 0.5f ? Shade(light, 0.15f) : Shade(dark, -0.15f),
               std::fabs(fibre - 0.5f) * 0.35f);
}

// The panel's shape as a signed distance, negative inside. The frame's skip test, the panel fill
// and the inner edge must go on sharing it to line up.
auto InnerArea(const FrameGeometry& f) {
    return RoundRect(f.W / 2, f.H / 2, f.W / 2 - f.inset, f.H / 2 - f.inset, f.innerR);
}

// Whether the board's panel, painted opaque over the inner area after the frame, covers (x, y) wholly:
// what the frame paints there is replaced, to the bit, so it need not be worked out.
template <class Sdf>
bool UnderPanel(const Sdf& inner, float x, float y) {
    // True from half a pixel inside the edge: distance -0.5 gives 1, while 0 gives 0.5, where the
    // panel blends with the frame and the frame's colour still counts. This fits a panel filled
    // with a one-pixel edge ramp.
    return Clamp01(0.5f - inner(x, y)) >= 1.0f;
}

// A wooden frame around the board: grain follows each side; bevelled outer and inner edges. Under the
// panel (which the caller paints opaque afterwards) only the frame's coverage matters.
void PaintWoodFrame(Canvas& c, const FrameGeometry& f, Rgba light, Rgba dark, uint32_t seed) {
    auto outer = RoundRect(f.W / 2, f.H / 2, f.W / 2 - 1.5f, f.H / 2 - 1.5f, f.outerR);
    auto inner = InnerArea(f);
    c.Fill(outer, [&](float x, float y) {
        if (UnderPanel(inner, x, y)) return light;
        // The nearer edge decides the grain, so it turns on the diagonal at the corners. With W =
        // 500 and H = 800, point (10, 100) gets vertical grain and (100, 10) horizontal.
        float toSide = std::min(x, f.W - x), toCap = std::min(y, f.H - y);
        Rgba col = Wood(x, y, toSide < toCap, f.u * 0.35f, seed, light, dark);
        // The sign picks highlight or shadow and the size its strength, which together make the
        // bevel.
        float e = EdgeLight(outer, x, y, f.u * 1.6f);
        return e > 0 ? Mix(col, Hex(0xFFF2D8), e * 0.5f) : Mix(col, Shade(dark, -0.5f), -e * 0.6f);
    });
    // The line stays 1 pixel wide until u passes about 5.6, then grows with the board.
    c.FillColor(Outline(outer, std::max(1.0f, f.u * 0.18f)), WithAlpha(Shade(dark, -0.55f), 0.9f));
}

// The frame's inner edge: a light lip on the lower side, a shadow cast onto the panel from the top.
void PaintInnerEdge(Canvas& c, const FrameGeometry& f) {
    auto inner = InnerArea(f);
    // Negating a distance turns a shape inside out, so this is the part of the panel not covered
    // by its own copy moved down 1.2 u: a strip along the top. It has to be drawn after the panel,
    // which would otherwise hide it.
    c.Shadow(Intersect(inner, [&](float x, float y) { return -Shift(inner, 0, f.u * 1.2f)(x, y); }),
             f.u * 1.0f, Hex(0x000000, 0.45f));
    // Here the copy is shrunk by 0.6 u instead, which leaves a ring along the whole edge.
    c.Shadow(Intersect(inner, [&](float x, float y) { return -Grow(inner, -f.u * 0.6f)(x, y); }), f.u * 0.8f,
             Hex(0x000000, 0.25f));
    c.FillColor(Outline(inner, std::max(0.8f, f.u * 0.14f)), Hex(0x000000, 0.45f));
}

void PaintCornerStuds(Canvas& c, const FrameGeometry& f, Rgba light, Rgba dark) {
    // 2.3 u + 0.6 u = 2.9 u from each side. With its radius of 1.1 u a stud reaches 4.0 u, short
    // of the panel at 4.6 u.
    float m = f.inset * 0.5f + 0.6f * f.u;
    for (P2 p : {P2{m, m}, P2{f.W - m, m}, P2{m, f.H - m}, P2{f.W - m, f.H - m}}) {
        float r = f.u * 1.1f;
        // The bounds limit the work to the stud: offset 0.3 r, radius r and blur 0.5 r add up to
        // 1.8 r, within the 2 r allowed.
        c.Shadow(Circle(p.x, p.y + r * 0.3f, r), r * 0.5f, Hex(0x000000, 0.45f),
                 Around(p.x, p.y, r * 2, r * 2));
        c.Fill(
            Circle(p.x, p.y, r),
            [&](float x, float y) {
                // The brightest point sits 0.4 r up and left of the centre, so the stud looks lit
                // from the top left.
                return Mix(light, dark, Clamp01(Len(x - p.x + r * 0.4f, y - p.y + r * 0.4f) / (r * 1.8f)));
            },
            1.0f, Around(p.x, p.y, r * 2, r * 2));
    }
}

// The order matters: the frame skips what the opaque panel will cover, and the edge shadows and
// studs go on top of both.
void PaintWalnutBoard(Canvas& c) {
    FrameGeometry f = Geometry(c);
    PaintWoodFrame(c, f, Hex(0xD9A463), Hex(0xA66A34), 21);
    auto inner = InnerArea(f);
    float slat = f.u * 14;
    c.Fill(inner, [&](float x, float y) {
        // Slats count from the panel's left edge. On a square board the panel is 90.8 u wide,
        // which makes six full slats of 14 u and a narrower seventh. floor puts edge pixels just
        // left of the panel in slat -1, not 0.
        int i = static_cast<int>(std::floor((x - f.inset) / slat));
        Rgba light = Mix(Hex(0x7A4D2C), Hex(0x6A4125), Hash01(i, 1, 9)), dark = Hex(0x4A2B16);
        // The shift by i * 131 and the seed 40 + i give each slat its own grain, so the pattern
        // does not run on across a joint.
        Rgba col = Wood(x + i * 131.0f, y, true, f.u * 0.3f, 40 + i, light, dark);
        // Position within the slat: with u = 5 the first 1.75 pixels are the dark joint, and up to
        // 4 pixels a lighter edge.
        float sx = std::fmod(x - f.inset, slat);
        if (sx < f.u * 0.35f)
            col = Mix(col, Hex(0x24140A), 0.7f);
        else if (sx < f.u * 0.8f)
            col = Mix(col, Hex(0xA77A52), 0.25f);
        return col;
    });
    PaintInnerEdge(c, f);
    PaintCornerStuds(c, f, Hex(0xFFE9A8), Hex(0xA97A22));
}

void PaintSteelBoard(Canvas& c) {
    FrameGeometry f = Geometry(c);
    auto outer = RoundRect(f.W / 2, f.H / 2, f.W / 2 - 1.5f, f.H / 2 - 1.5f, f.outerR);
    auto inner = InnerArea(f);
    c.Fill(outer, [&](float x, float y) {
        if (UnderPanel(inner, x, y)) return Hex(0x8E99A5);
        float k = Clamp01(y / f.H);
        Rgba col = Mix(Hex(0xD4DBE2), Hex(0x8E99A5), k);
        // The noise is 75 times longer in x than in y, which reads as horizontal brushing.
        float brush = ValueNoise(x / (f.u * 9), y / (f.u * 0.12f), 5);
        col = Mix(col, brush > 0.5f ? Hex(0xFFFFFF) : Hex(0x55606B), std::fabs(brush - 0.5f) * 0.25f);
        float e = EdgeLight(outer, x, y, f.u * 1.4f);
        return e > 0 ? Mix(col, Hex(0xFFFFFF), e * 0.6f) : Mix(col, Hex(0x3C444D), -e * 0.6f);
    });
    c.FillColor(Outline(outer, std::max(1.0f, f.u * 0.18f)), Hex(0x343B43, 0.9f));
    c.Fill(inner, [&](float x, float y) {
        Rgba col = Mix(Hex(0x9AA6B2), Hex(0x6F7B88), Clamp01(y / f.H));
        float brush = ValueNoise(x / (f.u * 12), y / (f.u * 0.1f), 8);
        // Slanted bands of light that repeat every 0.7 W along x, so every 350 pixels on a board
        // 500 wide.
        float sheen = 0.5f + 0.5f * std::sin((x + y * 0.6f) / (f.W * 0.35f) * 3.14159f);
        col = Mix(col, Hex(0xDDE4EA), sheen * 0.18f);
        return Mix(col, brush > 0.5f ? Hex(0xE8EDF2) : Hex(0x4A5560), std::fabs(brush - 0.5f) * 0.22f);
    });
    PaintInnerEdge(c, f);
    // Rivets along the frame.
    float m = f.inset * 0.5f + 0.4f * f.u;
    auto rivet = [&](float px, float py) {
        float r = f.u * 0.85f;
        Bounds b = Around(px, py, r * 2, r * 2);
        c.Shadow(Circle(px + r * 0.2f, py + r * 0.4f, r), r * 0.45f, Hex(0x000000, 0.5f), b);
        c.Fill(
            Circle(px, py, r),
            [&](float x, float y) {
                return Mix(Hex(0xFFFFFF), Hex(0x6D7781),
                           Clamp01(Len(x - px + r * 0.4f, y - py + r * 0.4f) / (r * 1.9f)));
            },
            1.0f, b);
    };
    // Counts of gaps, not rivets. For 500 by 800, m is 13.5, so 473 / 60 gives nx = 7 and 773 / 60
    // gives ny = 12. Rounding down keeps the gaps at 12 u or more unless the minimum of 2 applies.
    int nx = std::max(2, static_cast<int>((f.W - 2 * m) / (f.u * 12)));
    int ny = std::max(2, static_cast<int>((f.H - 2 * m) / (f.u * 12)));
    for (int i = 0; i <= nx; ++i) {
        float x = m + (f.W - 2 * m) * i / nx;
        rivet(x, m);
        rivet(x, f.H - m);
    }
    // Starts at 1 and stops before ny because the rows above have already set the corner rivets; a
    // second pass would darken their shadows.
    for (int j = 1; j < ny; ++j) {
        float y = m + (f.H - 2 * m) * j / ny;
        rivet(m, y);
        rivet(f.W - m, y);
    }
}

// Built in the same order as the walnut board, but with slats that lie across the board and are
// therefore measured in y.
void PaintCreamBoard(Canvas& c) {
    FrameGeometry f = Geometry(c);
    PaintWoodFrame(c, f, Hex(0xF0C98C), Hex(0xC58D4E), 33);
    auto inner = InnerArea(f);
    float slat = f.u * 11;
    c.Fill(inner, [&](float x, float y) {
        float n = Fbm(x / (f.u * 6), y / (f.u * 6), 3, 14);
        Rgba col = Mix(Hex(0xFBF0DA), Hex(0xEBD9B6), Clamp01(y / f.H * 0.7f + n * 0.5f));
        // With u = 5 a slat is 55 pixels high: 1.5 pixels of joint, then a light edge up to 3.5.
        float sy = std::fmod(y - f.inset, slat);
        float grain = ValueNoise(x / (f.u * 4), y / (f.u * 0.2f), 17);
        col = Mix(col, Hex(0xCDB48C), grain * 0.12f);
        if (sy < f.u * 0.3f)
            col = Mix(col, Hex(0xB59A70), 0.6f);
        else if (sy < f.u * 0.7f)
            col = Mix(col, Hex(0xFFFFFF), 0.35f);
        return col;
    });
    PaintInnerEdge(c, f);
    PaintCornerStuds(c, f, Hex(0xFFF6D8), Hex(0xB08A48));
}

// This skin has no separate frame or panel: one fill covers the whole outer shape, so there is
// nothing to skip under a panel.
void PaintSlateBoard(Canvas& c) {
    FrameGeometry f = Geometry(c);
    auto outer = RoundRect(f.W / 2, f.H / 2, f.W / 2 - 1.5f, f.H / 2 - 1.5f, f.outerR);
    c.Fill(outer, [&](float x, float y) {
        float n = Fbm(x / (f.u * 5), y / (f.u * 5), 4, 77);
        Rgba col = Mix(Hex(0x4C5C70), Hex(0x2F3A49), Clamp01(y / f.H * 0.6f + n * 0.6f - 0.1f));
        // Hashed per whole pixel, so the specks stay one pixel in size whatever the board's size.
        float speck = Hash01(static_cast<int>(x), static_cast<int>(y), 78);
        if (speck > 0.985f) col = Mix(col, Hex(0xFFFFFF), 0.12f);
        float e = EdgeLight(outer, x, y, f.u * 2.2f);
        return e > 0 ? Mix(col, Hex(0x9FB3C8), e * 0.6f) : Mix(col, Hex(0x151B23), -e * 0.6f);
    });
    c.FillColor(Outline(outer, std::max(1.0f, f.u * 0.18f)), Hex(0x10151C, 0.9f));
    // A stitched line inset from the edge.
    float m = f.u * 2.6f;
    auto line =
        Outline(RoundRect(f.W / 2, f.H / 2, f.W / 2 - m, f.H / 2 - m, f.outerR - m * 0.5f), f.u * 0.28f);
    float dash = f.u * 2.4f;
    c.Fill(line, [&](float x, float y) {
        // On the straight sides x + y grows by one per pixel, so it measures length along the
        // line. With u = 5 a stitch of 7.2 pixels is followed by a gap of 4.8, where alpha 0 lets
        // the slate show.
        float along = (x + y);
        float on = std::fmod(along, dash) < dash * 0.6f ? 1.0f : 0.0f;
        return Hex(0xF3E9D2, 0.65f * on);
    });
}

}  // namespace

// Any number other than 1, 2 or 3, negative ones included, paints the walnut board, so a board is
// drawn for every skin value.
void PaintBoard(Canvas& c, int skin) {
    switch (skin) {
        case 1:
            PaintSteelBoard(c);
            break;
        case 2:
            PaintCreamBoard(c);
            break;
        case 3:
            PaintSlateBoard(c);
            break;
        default:
            PaintWalnutBoard(c);
            break;
    }
}

void PaintBackground(Canvas& c, int index) {
    const float W = static_cast<float>(c.width()), H = static_cast<float>(c.height());
    struct Look {
        Rgba top, bottom, deco;
    };
    static const Look looks[] = {
        {Hex(0x8ED8F8), Hex(0x3B8FD9), Hex(0xFFFFFF, 0.10f)},
        {Hex(0xFFC078), Hex(0xEE6F86), Hex(0xFFF3D0, 0.12f)},
        {Hex(0x3A3F8F), Hex(0x15193A), Hex(0xBFC8FF, 0.08f)},
        {Hex(0xB9EDA6), Hex(0x3FA57A), Hex(0xFFFFFF, 0.10f)},
    };
    // An index outside the table takes the nearest look's colours: -1 the first, 9 the fourth.
    const Look& l = looks[std::clamp(index, 0, 3)];
    // Gives each background its own layout. The second argument of Hash01 below differs for each
    // quantity, so position, radius and opacity do not follow one another.
    const uint32_t seed = 500 + index;
    // A constant distance of -1 counts as inside everywhere, so the fill covers the whole canvas.
    c.Fill([](float, float) { return -1.0f; },
           [&](float x, float y) {
               float k = Clamp01(y / H);
               // Eases the gradient at both ends: a quarter of the way down, the mix is 0.16
               // rather than 0.25.
               Rgba col = Mix(l.top, l.bottom, k * k * (3 - 2 * k));
               // A soft glow near the top and a darker rim.
               float gx = (x - W * 0.5f) / W, gy = (y - H * 0.22f) / H;
               // Weight 0.35 at the glow's centre, falling to 0 about 0.47 of the canvas away.
               col = Mix(col, Shade(l.top, 0.35f), Clamp01(0.35f - (gx * gx + gy * gy) * 1.6f));
               float vx = (x / W - 0.5f), vy = (y / H - 0.5f);
               // Nothing darkens within about a third of the canvas from its centre; the weight
               // reaches 0.43 in the corners.
               col = Mix(col, Shade(l.bottom, -0.45f), Clamp01((vx * vx + vy * vy) * 1.1f - 0.12f));
               // A faint diagonal pattern.
               float diag = std::sin((x + y) / (W * 0.045f));
               // Only the sine's crests show, as thin stripes that repeat every 0.28 W along x.
               col = Mix(col, Shade(col, 0.3f), Smoothstep(0.85f, 1.0f, diag) * 0.12f);
               return col;
           });
    // Large soft circles.
    for (int i = 0; i < 9; ++i) {
        float cx = W * Hash01(i, 1, seed), cy = H * Hash01(i, 2, seed);
        float r = W * (0.08f + 0.22f * Hash01(i, 3, seed));
        // Coverage ends half the edge ramp outside the circle: nothing beyond r + soft is touched.
        const float soft = r * 0.12f;
        // Opacity varies from half to one and a half times the look's own, so 0.10 becomes 0.05 to
        // 0.15.
        c.FillColor(Circle(cx, cy, r), WithAlpha(l.deco, l.deco.a * (0.5f + Hash01(i, 4, seed))), soft,
                    Around(cx, cy, r + soft, r + soft));
    }
    if (index == 2) {
        for (int i = 0; i < 140; ++i) {
            float cx = W * Hash01(i, 5, seed), cy = H * Hash01(i, 6, seed);
            // In pixels, not a share of W, so these dots stay small on a large canvas.
            float r = 0.5f + 1.3f * Hash01(i, 7, seed);
            c.Shadow(Circle(cx, cy, r * 0.5f), r, Hex(0xFFFFFF, 0.5f + 0.5f * Hash01(i, 8, seed)),
                     Around(cx, cy, r * 3, r * 3));
        }
    }
    if (index == 1 || index == 3) {
        // Rolling hills at the bottom.
        for (int layer = 0; layer < 2; ++layer) {
            // For H = 1000 the layers lie at 860 and 930 with crests of 25. The lower, darker one
            // is painted second and so stands in front.
            float base = H * (0.86f + 0.07f * layer), amp = H * 0.025f;
            Rgba col = Shade(l.bottom, -0.12f - 0.12f * layer);
            // Nothing above the highest crest (and its edge ramp) is touched.
            Bounds below;
            // With base 860 and amp 25 this is row 832; the 3 spare rows leave room for the
            // 2-pixel edge ramp.
            below.y0 = static_cast<int>(std::floor(base - amp)) - 3;
            // Negative below the wave, so the fill runs from the crest line down. The layer term
            // shifts the second wave so the crests do not line up.
            c.FillColor(
                [=](float x, float y) { return base + amp * std::sin(x / W * 6.2f + layer * 2.1f) - y; },
                WithAlpha(col, 0.55f), 2.0f, below);
        }
    }
}

}  // namespace pf::art
