// Board pieces: holes, the lock, the highlight ring and the screw heads (skins and daily colours).
#include <cmath>

#include "art/ArtCommon.h"

namespace pf::art {

namespace {

// The tones are filled by position in braces, so the order light, mid, dark must stay.
struct MetalTones {
    Rgba light, mid, dark;
};

// Skin 0 and any unknown number get the steel tones. PaintSlot switches on the same number, so a
// new skin may need a case in both; skin 1 differs in its tones only and keeps the cross slot.
MetalTones ScrewTones(int skin) {
    switch (skin) {
        case 1:
            return {Hex(0xFFF3B8), Hex(0xE4B23E), Hex(0x8A5E12)};
        case 2:
            return {Hex(0xFFD6BA), Hex(0xD8844C), Hex(0x74361A)};
        case 3:
            return {Hex(0xA8B1C4), Hex(0x434A5C), Hex(0x14171E)};
        default:
            return {Hex(0xF7F9FB), Hex(0xB9C3CD), Hex(0x66727E)};
    }
}

MetalTones ColorTones(Rgba c) {
    return {Shade(c, 0.55f), c, Shade(c, -0.5f)};
}

// A domed metal disc lit from the top left.
void PaintDome(Canvas& c, const Grid& g, float r, const MetalTones& t) {
    float cx = g.X(64), cy = g.Y(64), R = g.L(r);
    float hx = g.X(50), hy = g.Y(46);
    auto disc = Circle(cx, cy, R);
    Bounds b = Around(cx, cy, R, R);
    c.Fill(
        disc,
        [=](float x, float y) {
            // The distance from a light spot up and left of the centre picks the tone. For r = 46
            // the scale is 71.3 units: `mid` is reached about 32 units from the spot, and the
            // farthest rim point, about 69 away, comes close to full `dark`.
            float d = Len(x - hx, y - hy) / (R * 1.55f);
            Rgba col =
                d < 0.45f ? Mix(t.light, t.mid, d / 0.45f) : Mix(t.mid, t.dark, Clamp01((d - 0.45f) / 0.55f));
            float e = EdgeLight(disc, x, y, R * 0.16f);
            return e > 0 ? Mix(col, t.light, e * 0.6f) : Mix(col, t.dark, -e * 0.5f);
        },
        1.0f, b);
    // A machined ring between the rim and the centre.
    c.FillColor(Outline(Circle(cx, cy, R * 0.68f), g.L(0.7f)), WithAlpha(t.dark, 0.35f), 1.0f, b);
    // A light copy slightly below the dark ring makes the line look cut into the metal.
    c.FillColor(Outline(Circle(cx, cy + g.L(1.2f), R * 0.68f), g.L(0.6f)), WithAlpha(t.light, 0.35f), 1.0f,
                b);
    c.FillColor(Outline(disc, g.L(1.0f)), WithAlpha(t.dark, 0.9f), 1.0f, b);
}

void PaintSpecular(Canvas& c, const Grid& g, float alpha) {
    c.Shadow(Ellipse(g.X(47), g.Y(38), g.L(15), g.L(8)), g.L(5), Hex(0xFFFFFF, alpha));
}

// The recess of a slot: a light lip under it, the dark recess, a shade at its top.
template <class Sdf>
void PaintRecess(Canvas& c, const Grid& g, const Sdf& slot, const MetalTones& t) {
    // The lip is the whole slot moved down, and the recess painted next covers all of it but a
    // sliver along the lower edges. It must therefore come first.
    c.FillColor(Shift(slot, 0, g.L(2.2f)), WithAlpha(t.light, 0.85f));
    float top = g.Y(40), bottom = g.Y(88);
    c.Fill(slot, [=](float, float y) {
        return Mix(Shade(t.dark, -0.55f), t.dark, Clamp01((y - top) / (bottom - top)));
    });
    // Negating the shifted slot turns its outside into the inside. The intersection is then the
    // part of the slot that the copy 3 units lower misses: a thin band under the upper edges.
    c.Shadow(Intersect(slot, [=](float x, float y) { return -Shift(slot, 0, g.L(3))(x, y); }), g.L(1.5f),
             Hex(0x000000, 0.45f));
}

auto CrossSlot(const Grid& g) {
    float cx = g.X(64), cy = g.Y(64), a = g.L(24), w = g.L(6.5f);
    return Union(Capsule(cx - a, cy, cx + a, cy, w), Capsule(cx, cy - a, cx, cy + a, w));
}

void PaintSlot(Canvas& c, const Grid& g, int skin, const MetalTones& t) {
    float cx = g.X(64), cy = g.Y(64);
    switch (skin) {
        case 2:
            PaintRecess(c, g, Grow(Polygon(RegularPoints(cx, cy, g.L(15), 6, 30)), g.L(1.5f)), t);
            break;
        case 3:
            PaintRecess(c, g, Grow(Polygon(StarPoints(cx, cy, g.L(19), g.L(11), 6)), g.L(1.5f)), t);
            break;
        default:
            PaintRecess(c, g, CrossSlot(g), t);
            break;
    }
}

// Keeps only the centre disc (the inner part of a head drawn over it).
void KeepCentre(Canvas& c, const Grid& g) {
    // This is the radius of PaintDome's machined ring, 0.68 of the head, plus 1 unit to keep the
    // line itself: about 32.3. The 46 must match the radius both screw painters pass to PaintDome.
    // The cross slot reaches 30.5 units and so stays whole.
    float cx = g.X(64), cy = g.Y(64), r = g.L(46 * 0.68f + 1);
    // The negated circle is negative outside the disc, so everything but the centre is erased.
    c.Erase([=](float x, float y) { return -Circle(cx, cy, r)(x, y); });
}

}  // namespace

void PaintScrew(Canvas& c, int skin, bool innerOnly) {
    Grid g(c);
    MetalTones t = ScrewTones(skin);
    PaintDome(c, g, 46, t);
    PaintSlot(c, g, skin, t);
    PaintSpecular(c, g, skin == 3 ? 0.45f : 0.6f);
    // This comes last because it erases what is already on the canvas; anything painted later
    // could spill past the centre again.
    if (innerOnly) KeepCentre(c, g);
}

void PaintDailyScrew(Canvas& c, int element, bool innerOnly) {
    Grid g(c);
    DailyLook look = DailyElement(element);
    PaintDome(c, g, 46, ScrewTones(0));
    // The coloured cap inside the steel rim.
    float cx = g.X(64), cy = g.Y(64);
    MetalTones t = ColorTones(look.color);
    // A cap of 38 on a head of 46 leaves a steel rim 8 units wide and hides the dome's machined
    // ring at about 31.
    auto cap = Circle(cx, cy, g.L(38));
    float hx = g.X(52), hy = g.Y(48), R = g.L(38);
    c.Shadow(Shift(cap, 0, g.L(1.5f)), g.L(2), Hex(0x000000, 0.4f));
    c.Fill(cap, [=](float x, float y) {
        float d = Len(x - hx, y - hy) / (R * 1.6f);
        // The dark tone is held to 80%, so the element's colour still shows at the far edge.
        Rgba col =
            d < 0.4f ? Mix(t.light, t.mid, d / 0.4f) : Mix(t.mid, t.dark, Clamp01((d - 0.4f) / 0.6f) * 0.8f);
        float e = EdgeLight(cap, x, y, R * 0.2f);
        return e > 0 ? Mix(col, Hex(0xFFFFFF), e * 0.35f) : Mix(col, t.dark, -e * 0.45f);
    });
    PaintSymbol(c, look.symbol, cx, cy, g.L(21), Hex(0xFFFFFF), WithAlpha(Shade(look.color, -0.65f), 0.85f));
    PaintSpecular(c, g, 0.45f);
    if (innerOnly) KeepCentre(c, g);
}

void PaintHole(Canvas& c, int dailyElement) {
    Grid g(c);
    float cx = g.X(64), cy = g.Y(64);
    bool daily = dailyElement >= 0;
    // A negative element means a plain hole. The look is fetched even then, so the index is raised
    // to 0; its colour and symbol are used only when `daily` is true.
    DailyLook look = DailyElement(std::max(dailyElement, 0));
    MetalTones t = daily ? ColorTones(look.color) : MetalTones{Hex(0xE9EDF1), Hex(0xA9B2BB), Hex(0x5E6771)};
    // The board darkens around the grommet.
    c.Shadow(Circle(cx, cy + g.L(2), g.L(45)), g.L(6), Hex(0x000000, 0.35f));
    auto rim = Circle(cx, cy, g.L(45));
    float R = g.L(45);
    c.Fill(rim, [=](float x, float y) {
        // Projects the point on an almost unit direction pointing down and slightly right. The
        // upper left rim gives about 0 (light), the centre 0.5 and the lower right about 1 (dark).
        float k = Clamp01(0.5f + ((x - cx) * 0.45f + (y - cy) * 0.89f) / (2 * R));
        Rgba col = Mix(t.light, t.dark, k);
        float e = EdgeLight(rim, x, y, R * 0.18f);
        return e > 0 ? Mix(col, Hex(0xFFFFFF), e * 0.4f) : Mix(col, t.dark, -e * 0.4f);
    });
    c.FillColor(Outline(rim, g.L(0.9f)), WithAlpha(t.dark, 0.9f));
    // The drilled recess: dark, its far wall lit at the bottom.
    auto pit = Circle(cx, cy, g.L(30));
    float top = cy - g.L(30), bottom = cy + g.L(30);
    c.FillColor(Shift(pit, 0, g.L(1.5f)), WithAlpha(t.light, 0.9f));
    c.Fill(pit, [=](float, float y) {
        float k = Clamp01((y - top) / (bottom - top));
        // Squaring keeps the upper part dark for longer: halfway down only a quarter of the
        // lighter brown is mixed in.
        return Mix(Hex(0x070504), Hex(0x3B2C22), k * k);
    });
    // The pit minus a copy 7 units lower is a crescent at the top, the shade the rim casts into
    // the hole.
    c.Shadow(Intersect(pit, [=](float x, float y) { return -Circle(cx, cy + g.L(7), g.L(30))(x, y); }),
             g.L(4), Hex(0x000000, 0.7f));
    if (daily) {
        PaintSymbol(c, look.symbol, cx, cy, g.L(17), Shade(look.color, 0.35f), Hex(0x000000, 0.6f));
    }
}

void PaintLock(Canvas& c) {
    Grid g(c);
    float cx = g.X(64);
    // A dark cap that covers the hole.
    auto cap = Circle(cx, g.Y(64), g.L(46));
    c.Shadow(Shift(cap, 0, g.L(2)), g.L(4), Hex(0x000000, 0.4f));
    // The cap's radius of 46 just exceeds the hole's rim of 45, and an alpha of 0.92 lets a trace
    // of what is beneath show through. The gradient spans the full height, y = 18 to 110.
    c.Fill(cap, [=](float, float y) {
        return Mix(Hex(0x5B4636, 0.92f), Hex(0x2E2119, 0.92f), Clamp01((y - g.Y(18)) / g.L(92)));
    });
    c.FillColor(Outline(cap, g.L(1.2f)), Hex(0x1E150F, 0.9f));
    // Shackle.
    auto shackle = Union(Arc(cx, g.Y(54), g.L(15), g.L(5.5f), 180, 360),
                         Capsule(cx - g.L(15), g.Y(54), cx - g.L(15), g.Y(66), g.L(5.5f)),
                         Capsule(cx + g.L(15), g.Y(54), cx + g.L(15), g.Y(66), g.L(5.5f)));
    // The shackle is painted before the body, whose top at y = 57 then hides the legs' ends at 66.
    c.FillColor(Grow(shackle, g.L(2.2f)), Hex(0x3A2412));
    c.Fill(shackle, [=](float x, float) {
        return Mix(Hex(0xF0F3F6), Hex(0x8C96A0), Clamp01((x - cx + g.L(20)) / g.L(40)));
    });
    // Body.
    auto body = RoundRect(cx, g.Y(77), g.L(26), g.L(20), g.L(7));
    c.FillColor(Grow(body, g.L(2.4f)), Hex(0x3A2412));
    float top = g.Y(57), bottom = g.Y(97);
    c.Fill(body, [=](float x, float y) {
        Rgba col = Mix(Hex(0xFFE27A), Hex(0xD98E14), Clamp01((y - top) / (bottom - top)));
        float e = EdgeLight(body, x, y, g.L(5));
        return e > 0 ? Mix(col, Hex(0xFFFBE0), e * 0.7f) : Mix(col, Hex(0x9A5A0A), -e * 0.6f);
    });
    // Keyhole.
    auto key = Union(Circle(cx, g.Y(73), g.L(5)), Polygon({{cx - g.L(2.5f), g.Y(74)},
                                                           {cx + g.L(2.5f), g.Y(74)},
                                                           {cx + g.L(4), g.Y(86)},
                                                           {cx - g.L(4), g.Y(86)}}));
    // The light copy peeks out below the keyhole painted over it, like a lit lower edge.
    c.FillColor(Shift(key, 0, g.L(1.2f)), Hex(0xFFF0B0, 0.9f));
    c.FillColor(key, Hex(0x4A2C0C));
}

void PaintHighlight(Canvas& c) {
    Grid g(c);
    float cx = g.X(64), cy = g.Y(64);
    auto ring = Outline(Circle(cx, cy, g.L(50)), g.L(3.5f));
    // The wide, weaker glow goes under the narrow, stronger one, and the crisp thin ring on the
    // same circle comes last, so no blur softens it.
    c.Shadow(ring, g.L(10), Hex(0xFFD23A, 0.75f));
    c.Shadow(ring, g.L(4), Hex(0xFFF2A0, 0.9f));
    c.FillColor(Outline(Circle(cx, cy, g.L(50)), g.L(2.2f)), Hex(0xFFFDF0));
}

// Where a lifted screw sits when down: a soft dark seat and a dashed white ring with a dark edge.
void PaintLiftMark(Canvas& c) {
    Grid g(c);
    float cx = g.X(64), cy = g.Y(64);
    c.Shadow(Circle(cx, cy, g.L(34)), g.L(8), Hex(0x000000, 0.45f));
    for (int i = 0; i < 12; ++i) {
        float a = i * 30.0f;
        // Each 30 degree step draws 18 degrees and leaves 12 free, so dash 1 runs from 34 to 52.
        // At radius 46 the free part is about 9.6 units long, and the dark edges of both
        // neighbours have to fit into it.
        auto dash = Arc(cx, cy, g.L(46), g.L(4.5f), a + 4, a + 22);
        c.FillColor(Grow(dash, g.L(2.5f)), Hex(0x2A1A0E, 0.8f));
        c.FillColor(dash, Hex(0xFFFFFF, 0.95f));
    }
}

}  // namespace pf::art
