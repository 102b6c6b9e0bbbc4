// Helpers shared by the painters: a 128-unit design grid mapped onto any canvas, the daily symbols, and
// the outlined glyph style of the white icons.
#pragma once
#include <algorithm>
#include <string>

#include "art/Canvas.h"
#include "art/Palette.h"
#include "art/Sdf.h"
#include "art/SpriteNames.h"

namespace pf::art {

// Shapes are designed on a 128 x 128 grid; the grid is centred on the canvas and scaled to its shorter
// side, so every square sprite keeps its proportions at any texture size.
struct Grid {
    float ox, oy, k;
    explicit Grid(const Canvas& c, float units = 128.0f) {
        float s = static_cast<float>(std::min(c.width(), c.height()));
        k = s / units;
        ox = (c.width() - s) * 0.5f;
        oy = (c.height() - s) * 0.5f;
    }
    float X(float u) const { return ox + u * k; }
    float Y(float v) const { return oy + v * k; }
    float L(float len) const { return len * k; }
};

// The SDF of a daily symbol centred at (cx, cy) with radius r (pixels).
inline float SymbolDistance(DailySymbol s, float cx, float cy, float r, float x, float y) {
    switch (s) {
        case DailySymbol::Circle:
            return Outline(Circle(cx, cy, r * 0.66f), r * 0.2f)(x, y);
        case DailySymbol::Square:
            return RoundRect(cx, cy, r * 0.66f, r * 0.66f, r * 0.08f)(x, y);
        case DailySymbol::Triangle:
            return Grow(Polygon(RegularPoints(cx, cy + r * 0.14f, r * 0.86f, 3)), -r * 0.02f)(x, y) -
                   r * 0.1f;
        case DailySymbol::Diamond:
            return Polygon({{cx, cy - r * 0.95f},
                            {cx + r * 0.72f, cy},
                            {cx, cy + r * 0.95f},
                            {cx - r * 0.72f, cy}})(x, y) -
                   r * 0.06f;
        case DailySymbol::Star:
            return Polygon(StarPoints(cx, cy + r * 0.06f, r * 0.98f, r * 0.42f, 5))(x, y) - r * 0.05f;
        case DailySymbol::Cross:
        default:
            return std::min(
                Capsule(cx - r * 0.6f, cy - r * 0.6f, cx + r * 0.6f, cy + r * 0.6f, r * 0.2f)(x, y),
                Capsule(cx - r * 0.6f, cy + r * 0.6f, cx + r * 0.6f, cy - r * 0.6f, r * 0.2f)(x, y));
    }
}

// A symbol in `fill` with a soft dark edge below it, so it reads as embossed on any colour.
inline void PaintSymbol(Canvas& c, DailySymbol s, float cx, float cy, float r, Rgba fill, Rgba edge) {
    auto sdf = [=](float x, float y) { return SymbolDistance(s, cx, cy, r, x, y); };
    Bounds b = Around(cx, cy, r * 1.4f, r * 1.4f);
    c.Shadow(Shift(sdf, 0, r * 0.1f), r * 0.12f, edge, b);
    c.FillColor(Grow(sdf, r * 0.07f), WithAlpha(edge, edge.a * 0.8f), 1.0f, b);
    c.FillColor(sdf, fill, 1.0f, b);
}

// The white-glyph icon style: soft shadow, dark outline, white body with a faint bottom shade.
template <class Sdf>
void PaintGlyph(Canvas& c, const Grid& g, const Sdf& sdf, Rgba body = Hex(0xFFFFFF)) {
    float ow = g.L(6.5f);
    c.Shadow(Shift(Grow(sdf, ow), 0, g.L(4)), g.L(3.5f), Hex(0x000000, 0.35f));
    c.FillColor(Grow(sdf, ow), Hex(0x4A2A14));
    float top = g.Y(10), bottom = g.Y(118);
    c.Fill(sdf, [=](float, float y) {
        return Mix(body, Shade(body, -0.16f), Clamp01((y - top) / (bottom - top)));
    });
}

// Lighting of an embossed edge: positive on the edges that face the light (up-left), negative on the
// others, fading inwards over `width` pixels.
template <class Sdf>
float EdgeLight(const Sdf& sdf, float x, float y, float width) {
    float d = sdf(x, y);
    if (d > 0 || d < -width) return 0;
    float nx = sdf(x + 1, y) - sdf(x - 1, y), ny = sdf(x, y + 1) - sdf(x, y - 1);
    float n = std::sqrt(nx * nx + ny * ny);
    if (n < 1e-5f) return 0;
    float facing = -(nx * -0.45f + ny * -0.89f) / n;  // outward normal against the light from above
    float fade = 1.0f - (-d / width);
    return -facing * fade * fade;
}

// Painters, one per family (each fills the whole canvas it is given).
void PaintHole(Canvas& c, int dailyElement);  // -1: the plain hole
void PaintLock(Canvas& c);
void PaintHighlight(Canvas& c);
void PaintLiftMark(Canvas& c);
void PaintScrew(Canvas& c, int skin, bool innerOnly);
void PaintDailyScrew(Canvas& c, int element, bool innerOnly);
void PaintPlank(Canvas& c, const PlankShape& shape, uint32_t seed);
void PaintBoard(Canvas& c, int skin);
void PaintBackground(Canvas& c, int index);
bool PaintUi(Canvas& c, const std::string& name);
bool PaintIcon(Canvas& c, const std::string& name);
void PaintDog(Canvas& c, bool free);
void PaintCage(Canvas& c, bool open);
void PaintFx(Canvas& c, const std::string& name);

}  // namespace pf::art
