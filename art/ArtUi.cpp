// Interface pieces: the panel, buttons, badge and bars (all nine-slice), the pointing hand, the star and
// tick, the red glow of the last seconds, the plain white rectangle and the particle pieces.
#include <cmath>

#include "art/ArtCommon.h"

namespace pf::art {

namespace {

// Coordinates are fixed pixels, not scaled to the canvas: the frame spans x 5 to 187 and y 4 to
// 180. The gradients repeat these limits as numbers, so moving a shape means changing its gradient
// too.
void PaintPanel(Canvas& c) {
    auto outer = RoundRect(96, 92, 91, 88, 44);
    c.Shadow(RoundRect(96, 100, 90, 88, 44), 6, Hex(0x000000, 0.3f));
    // The same outline 6 pixels lower stays visible under the frame and gives the panel its
    // thickness.
    c.FillColor(Shift(Grow(outer, 1.5f), 0, 6), Hex(0x5E3113));
    c.Fill(Grow(outer, 1.5f), [](float, float) { return Hex(0x5E3113); });
    c.Fill(outer, [&](float x, float y) {
        Rgba col = Mix(Hex(0xD08846), Hex(0xA35A28), Clamp01((y - 4) / 176));
        float e = EdgeLight(outer, x, y, 9);
        return e > 0 ? Mix(col, Hex(0xFFE2B5), e * 0.7f) : Mix(col, Hex(0x6E3914), -e * 0.5f);
    });
    auto inner = RoundRect(96, 92, 76, 73, 30);
    c.FillColor(Grow(inner, 2), Hex(0x7A4219, 0.8f));
    c.Fill(inner, [](float, float y) { return Mix(Hex(0xFFF8E8), Hex(0xF8E6C4), Clamp01((y - 19) / 146)); });
    // The negated distance selects what lies outside a copy moved 7 pixels down. Within the inner
    // area that leaves a strip along the top, which blurs into an inset shadow.
    c.Shadow(Intersect(inner, [&](float x, float y) { return -Shift(inner, 0, 7)(x, y); }), 5,
             Hex(0x8A5020, 0.35f));
}

// Rim, side and face are all shades of `base`, so one painter serves every button colour. The
// layers go from back to front: below the face, which ends at y = 106, the rim shows to 108.5, the
// side to 114 and the outer rim to 116.5.
void PaintButton(Canvas& c, Rgba base) {
    auto body = RoundRect(96, 56, 90, 50, 40);
    Rgba edge = Shade(base, -0.62f);
    c.Shadow(RoundRect(96, 68, 88, 52, 40), 6, Hex(0x000000, 0.32f));
    c.FillColor(Shift(Grow(body, 2.5f), 0, 8), edge);
    c.FillColor(Shift(body, 0, 8), Shade(base, -0.32f));
    c.FillColor(Grow(body, 2.5f), edge);
    c.Fill(body, [&](float x, float y) {
        float k = Clamp01((y - 6) / 100);
        // Both halves of the gradient equal `base` at k = 0.5, so no seam shows in the middle.
        Rgba col =
            k < 0.5f ? Mix(Shade(base, 0.28f), base, k * 2) : Mix(base, Shade(base, -0.12f), (k - 0.5f) * 2);
        float e = EdgeLight(body, x, y, 6);
        return e > 0 ? Mix(col, Hex(0xFFFFFF), e * 0.35f) : col;
    });
    auto gloss = RoundRect(96, 30, 78, 17, 16);
    // The gloss spans y 13 to 47 and its alpha falls from 0.38 to 0 over those 34 pixels, so it
    // has no visible lower edge.
    c.Fill(gloss, [](float, float y) { return Hex(0xFFFFFF, 0.38f * (1 - Clamp01((y - 13) / 34))); });
    c.FillColor(Ellipse(30, 24, 9, 5), Hex(0xFFFFFF, 0.75f), 2.0f);
}

void PaintBadge(Canvas& c) {
    auto disc = Circle(48, 46, 38);
    c.Shadow(Circle(48, 50, 40), 4, Hex(0x000000, 0.35f));
    // Growing the disc by 6 leaves a white rim of that width once the red disc covers the middle.
    c.FillColor(Grow(disc, 6), Hex(0xFFFFFF));
    c.Fill(disc, [](float, float y) { return Mix(Hex(0xFF7A6B), Hex(0xE0262B), Clamp01((y - 8) / 76)); });
    c.Fill(Ellipse(48, 26, 24, 11),
           [](float, float y) { return Hex(0xFFFFFF, 0.35f * (1 - Clamp01((y - 15) / 22))); });
}

// The red glow round the screen's edges in the last seconds: deep red at the rim, fading inwards to
// nothing over almost a third of the shorter side. Painted at any size (it is stretched over the screen).
void PaintDangerGlow(Canvas& c) {
    const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    const float reach = 0.3f * std::min(w, h);
    // A constant distance of -10 counts as deep inside the shape, so coverage is 1 at every pixel
    // and only the paint's alpha forms the glow.
    c.Fill([](float, float) { return -10.0f; },
           [&](float x, float y) {
               float edge = std::min(std::min(x, w - x), std::min(y, h - y));
               float k = 1 - Smoothstep(0, reach, edge);
               Rgba col = Mix(Hex(0xFF5030), Hex(0x8A0603), k * k);
               // With a shorter side of 600 the reach is 180 pixels; 90 pixels in, k is 0.5 and
               // the alpha 0.95 x 0.33, about 0.31.
               col.a = 0.95f * std::pow(k, 1.6f);
               return col;
           });
}

void PaintBarBg(Canvas& c) {
    auto pill = RoundRect(48, 32, 45, 27, 27);
    // Lies 1.5 pixels lower than the pill, so a light lip shows beneath it. The pill is
    // translucent, so this layer also tints its colour.
    c.FillColor(Shift(pill, 0, 1.5f), Hex(0xFFFFFF, 0.45f));
    c.FillColor(pill, Hex(0x2B170A, 0.55f));
    c.Shadow(Intersect(pill, [&](float x, float y) { return -Shift(pill, 0, 5)(x, y); }), 3,
             Hex(0x000000, 0.4f));
}

void PaintBarFill(Canvas& c) {
    // Spans x 9 to 87 against 3 to 93 for the pill in PaintBarBg, so with both drawn over the same
    // rectangle the fill sits inside the trough.
    auto pill = RoundRect(48, 31, 39, 21, 21);
    c.FillColor(Grow(pill, 1.5f), Hex(0x226E16));
    c.Fill(pill, [](float, float y) { return Mix(Hex(0xC4F56A), Hex(0x41AC26), Clamp01((y - 10) / 42)); });
    auto gloss = RoundRect(48, 21, 33, 7, 7);
    c.FillColor(gloss, Hex(0xFFFFFF, 0.45f), 2.0f);
}

void PaintHand(Canvas& c) {
    // The hand is laid out on a 256-unit grid: X and Y map positions and L maps lengths, so it
    // scales with the canvas.
    Grid g(c, 256);
    auto X = [&](float v) { return g.X(v); };
    auto Y = [&](float v) { return g.Y(v); };
    auto L = [&](float v) { return g.L(v); };
    auto finger = Capsule(X(92), Y(34), X(92), Y(132), L(19));
    auto palm = RoundRect(X(126), Y(168), L(48), L(50), L(30));
    auto thumb = Capsule(X(74), Y(176), X(96), Y(140), L(18));
    auto curled =
        Union(Capsule(X(116), Y(130), X(158), Y(132), L(17)), Capsule(X(118), Y(162), X(162), Y(164), L(17)),
              Capsule(X(120), Y(193), X(156), Y(195), L(16)));
    // Smooth unions melt the parts into one skin; the smaller 6-unit blend keeps the curled
    // fingers more distinct. The cuff joins by a plain union below, which keeps its corners sharp.
    auto hand = SmoothUnion(SmoothUnion(SmoothUnion(finger, palm, L(10)), curled, L(6)), thumb, L(8));
    auto cuff = RoundRect(X(130), Y(232), L(50), L(20), L(10));
    auto all = Union(hand, cuff);
    c.Shadow(Shift(Grow(all, L(6)), L(4), L(6)), L(5), Hex(0x000000, 0.35f));
    // Drawn from the joined shape so that hand and cuff share one rim with no line between them.
    c.FillColor(Grow(all, L(6)), Hex(0x5B2F16));
    c.Fill(hand, [&](float x, float y) {
        Rgba col = Mix(Hex(0xFFE4C6), Hex(0xF2B486), Clamp01((x - X(60)) / L(130)));
        float e = EdgeLight(hand, x, y, L(10));
        return e > 0 ? Mix(col, Hex(0xFFF6EA), e * 0.6f) : Mix(col, Hex(0xD8895A), -e * 0.5f);
    });
    // Creases between the curled fingers, and the fingernail.
    c.FillColor(Capsule(X(124), Y(147), X(160), Y(148), L(1.6f)), Hex(0xB8683C, 0.8f));
    c.FillColor(Capsule(X(126), Y(178), X(160), Y(179), L(1.6f)), Hex(0xB8683C, 0.8f));
    c.FillColor(Capsule(X(98), Y(160), X(112), Y(128), L(1.6f)), Hex(0xB8683C, 0.6f));
    c.FillColor(RoundRect(X(92), Y(40), L(9), L(10), L(8)), Hex(0xFFF3EA, 0.9f));
    // Has to come after the hand: the palm reaches down to y = 218 and the cuff starts at 212, so
    // the cuff covers the overlap.
    c.Fill(cuff,
           [&](float, float y) { return Mix(Hex(0x6DB8FF), Hex(0x2C7FD6), Clamp01((y - Y(212)) / L(40))); });
    c.FillColor(RoundRect(X(130), Y(216), L(50), L(5), L(4)), Hex(0xFFFFFF, 0.9f));
}

void PaintStar(Canvas& c) {
    Grid g(c);
    auto star = Grow(Polygon(StarPoints(g.X(64), g.Y(68), g.L(54), g.L(24), 5)), -g.L(3));
    auto shape = Grow(star, g.L(4));
    c.Shadow(Shift(Grow(shape, g.L(4)), 0, g.L(4)), g.L(3), Hex(0x000000, 0.3f));
    c.FillColor(Grow(shape, g.L(4.5f)), Hex(0x9A4B05));
    c.Fill(shape, [&](float x, float y) {
        Rgba col = Mix(Hex(0xFFF07A), Hex(0xF7A50C), Clamp01((y - g.Y(14)) / g.L(104)));
        float e = EdgeLight(shape, x, y, g.L(9));
        return e > 0 ? Mix(col, Hex(0xFFFFF0), e * 0.6f) : Mix(col, Hex(0xD0700A), -e * 0.5f);
    });
    // A white "shadow" serves as a soft glint, since its blur leaves no hard edge.
    c.Shadow(Ellipse(g.X(50), g.Y(46), g.L(9), g.L(6)), g.L(4), Hex(0xFFFFFF, 0.8f));
}

void PaintCheck(Canvas& c) {
    Grid g(c);
    auto disc = Circle(g.X(64), g.Y(64), g.L(52));
    c.Shadow(Shift(disc, 0, g.L(4)), g.L(4), Hex(0x000000, 0.3f));
    c.FillColor(Grow(disc, g.L(4)), Hex(0x1D6B1D));
    c.Fill(disc, [&](float x, float y) {
        Rgba col = Mix(Hex(0x8DEB63), Hex(0x2E9E2C), Clamp01((y - g.Y(12)) / g.L(104)));
        float e = EdgeLight(disc, x, y, g.L(8));
        return e > 0 ? Mix(col, Hex(0xE8FFD8), e * 0.5f) : col;
    });
    // The two strokes share the end point (56, 86), so their round caps form the corner without a
    // gap.
    auto tick = Union(Capsule(g.X(36), g.Y(66), g.X(56), g.Y(86), g.L(9)),
                      Capsule(g.X(56), g.Y(86), g.X(93), g.Y(44), g.L(9)));
    c.FillColor(Shift(tick, 0, g.L(4)), Hex(0x1D6B1D, 0.7f), g.L(2));
    c.FillColor(tick, Hex(0xFFFFFF));
}

}  // namespace

// Names not matched here fall through to the star, so unlike PaintUi this reports no failure.
void PaintFx(Canvas& c, const std::string& name) {
    Grid g(c, 64);
    float cx = g.X(32), cy = g.Y(32);
    if (name == "fx/spark") {
        // The wide glow fades out 6 + 18 = 24 units from the centre, inside the 32-unit half
        // width, so the picture's border does not cut it. The tighter one after it brightens the
        // core.
        c.Shadow(Circle(cx, cy, g.L(6)), g.L(18), Hex(0xFFFFFF, 0.9f));
        c.Shadow(Circle(cx, cy, g.L(3)), g.L(5), Hex(0xFFFFFF));
    } else if (name == "fx/ring") {
        c.Shadow(Outline(Circle(cx, cy, g.L(25)), g.L(2.5f)), g.L(3), Hex(0xFFFFFF));
    } else if (name == "fx/confetti") {
        auto piece = RoundRect(cx, cy, g.L(18), g.L(28), g.L(4));
        c.Fill(piece, [&](float, float y) {
            return Mix(Hex(0xFFFFFF), Hex(0xD8D8D8), Clamp01((y - g.Y(4)) / g.L(56)));
        });
    } else {
        auto star = Grow(Polygon(StarPoints(cx, cy + g.L(2), g.L(28), g.L(12), 5)), g.L(1));
        c.FillColor(star, Hex(0xFFFFFF));
    }
}

// Returns false for an unknown name and leaves the canvas untouched, the answer PaintBanded takes
// as declined. Panel, buttons, badge and bars use fixed pixel positions and need a canvas of
// matching size; the others follow the canvas.
bool PaintUi(Canvas& c, const std::string& name) {
    if (name == "panel")
        PaintPanel(c);
    else if (name == "button")
        PaintButton(c, Hex(0xFFA42B));
    else if (name == "button_green")
        PaintButton(c, Hex(0x58C53A));
    else if (name == "button_red")
        PaintButton(c, Hex(0xF2544A));
    else if (name == "button_blue")
        PaintButton(c, Hex(0x3B98F0));
    else if (name == "badge")
        PaintBadge(c);
    else if (name == "bar_bg")
        PaintBarBg(c);
    else if (name == "danger_glow")
        PaintDangerGlow(c);
    else if (name == "bar_fill")
        PaintBarFill(c);
    else if (name == "white")
        c.FillColor([](float, float) { return -10.0f; }, Hex(0xFFFFFF));
    else if (name == "hand")
        PaintHand(c);
    else if (name == "star")
        PaintStar(c);
    else if (name == "check")
        PaintCheck(c);
    else
        return false;
    return true;
}

}  // namespace pf::art
