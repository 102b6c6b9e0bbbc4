// The puppy of cage levels (sad and freed) and its cage (locked and open), on a 256 grid.
#include <cmath>

#include "art/ArtCommon.h"

namespace pf::art {

namespace {

const Rgba kFur = Hex(0xE8B477), kFurDark = Hex(0xC98A4E), kCream = Hex(0xFFF1DC), kEar = Hex(0x8A5230);
const Rgba kLine = Hex(0x4A2814);

// Fills a shape with a vertical fur gradient and a soft bevel. `top` and `span` are canvas pixels,
// because the colour function is called with pixel positions, so callers pass Y() and L() values;
// a zero span would divide by zero.
template <class Sdf>
void FurFill(Canvas& c, const Sdf& sdf, Rgba light, Rgba dark, float top, float span, float bevel) {
    c.Fill(sdf, [&](float x, float y) {
        Rgba col = Mix(light, dark, Clamp01((y - top) / span));
        float e = EdgeLight(sdf, x, y, bevel);
        // EdgeLight is 0 away from the bevel band, and that lands in the second branch with weight
        // 0, so the interior keeps the plain gradient; lit edges go towards white and shaded ones
        // towards a darker `dark`.
        return e > 0 ? Mix(col, Hex(0xFFFFFF), e * 0.3f) : Mix(col, Shade(dark, -0.2f), -e * 0.4f);
    });
}

void Bar(Canvas& c, float x, float y0, float y1, float r) {
    auto bar = Capsule(x, y0, x, y1, r);
    c.FillColor(Grow(bar, 2.2f), Hex(0x2A3038));
    c.Fill(bar, [=](float px, float) {
        // k runs from 0 at the left side of the bar to 1 at the right. Both halves give white at k
        // = 0.35, so they join without a step, and the glint sits 0.3 r left of the middle.
        float k = Clamp01((px - (x - r)) / (2 * r));
        return k < 0.35f ? Mix(Hex(0xC8D0D8), Hex(0xFFFFFF), k / 0.35f)
                         : Mix(Hex(0xFFFFFF), Hex(0x6E7A88), (k - 0.35f) / 0.65f);
    });
}

template <class Sdf>
void MetalPiece(Canvas& c, const Sdf& sdf, float top, float span) {
    c.FillColor(Grow(sdf, 2.5f), Hex(0x2A3038));
    c.Fill(sdf, [&](float x, float y) {
        Rgba col = Mix(Hex(0xF2F5F8), Hex(0x7D8996), Clamp01((y - top) / span));
        float e = EdgeLight(sdf, x, y, 4);
        return e > 0 ? Mix(col, Hex(0xFFFFFF), e * 0.6f) : col;
    });
}

}  // namespace

void PaintDog(Canvas& c, bool free) {
    Grid g(c, 256);
    auto X = [&](float v) { return g.X(v); };
    auto Y = [&](float v) { return g.Y(v); };
    auto L = [&](float v) { return g.L(v); };

    auto tail = free ? Capsule(X(180), Y(206), X(226), Y(150), L(10))
                     : Capsule(X(178), Y(226), X(218), Y(232), L(10));
    auto body = Ellipse(X(128), Y(192), L(60), L(50));
    auto legs =
        Union(Capsule(X(102), Y(196), X(102), Y(230), L(16)), Capsule(X(154), Y(196), X(154), Y(230), L(16)));
    auto paws = Union(Ellipse(X(100), Y(236), L(20), L(12)), Ellipse(X(156), Y(236), L(20), L(12)));
    auto head = Ellipse(X(128), Y(102), L(66), L(57));
    float earTilt = free ? 12.0f : 24.0f;
    auto earL = Rotate(Ellipse(X(66), Y(108), L(20), L(42)), X(70), Y(70), earTilt);
    auto earR = Rotate(Ellipse(X(190), Y(108), L(20), L(42)), X(186), Y(70), -earTilt);
    auto silhouette = Union(Union(tail, body, legs), Union(paws, head), Union(earL, earR));

    c.Shadow(Ellipse(X(128), Y(246), L(84), L(10)), L(6), Hex(0x000000, 0.3f));
    // One outline for the joined shape, painted before the fills, which cover all but its 5-unit
    // border; outlining the parts one by one would draw lines where they overlap.
    c.FillColor(Grow(silhouette, L(5)), kLine);
    // One ramp serves both tail poses: the raised tip at y 150 gets 0, the light tone, while the
    // root of the lowered tail at 226 gets (226 - 150) / 80 = 0.95, almost the dark one. The body
    // comes next and overlaps the root.
    FurFill(c, tail, kFur, kFurDark, Y(150), L(80), L(6));
    FurFill(c, Union(body, legs), kFur, kFurDark, Y(142), L(100), L(8));
    c.Fill(Ellipse(X(128), Y(204), L(34), L(32)), [&](float, float) { return kCream; });
    FurFill(c, paws, kCream, Hex(0xEBD3B0), Y(224), L(24), L(4));
    for (float px : {100.0f, 156.0f})
        for (float dx : {-7.0f, 7.0f})
            c.FillColor(Capsule(X(px + dx), Y(232), X(px + dx), Y(242), L(1.4f)), Hex(0xB88A5A));
    FurFill(c, head, Hex(0xF2C68C), kFurDark, Y(45), L(114), L(10));
    // A patch over one eye.
    c.FillColor(Intersect(Ellipse(X(160), Y(92), L(24), L(22)), head), Hex(0xB97A45));
    c.FillColor(Ellipse(X(128), Y(134), L(36), L(25)), kCream);
    FurFill(c, earL, Shade(kEar, 0.15f), Shade(kEar, -0.25f), Y(66), L(84), L(6));
    FurFill(c, earR, Shade(kEar, 0.15f), Shade(kEar, -0.25f), Y(66), L(84), L(6));
    // The silhouette line runs only round the outside of the dog, so the ear edges that lie over
    // the head need a line of their own.
    c.FillColor(Outline(earL, L(1.6f)), kLine);
    c.FillColor(Outline(earR, L(1.6f)), kLine);

    // Nose.
    auto nose = Ellipse(X(128), Y(120), L(14), L(10));
    c.FillColor(nose, Hex(0x2B1810));
    c.FillColor(Ellipse(X(123), Y(116), L(5), L(3)), Hex(0xFFFFFF, 0.7f), L(1.5f));
    if (free) {
        // The lambda is a half-plane, negative below y 134, so the intersection drops the top of
        // the ellipse and leaves a mouth from 134 to 154.
        auto mouth =
            Intersect(Ellipse(X(128), Y(140), L(18), L(14)), [&](float, float y) { return Y(134) - y; });
        c.FillColor(mouth, Hex(0x7A2230));
        // The tongue is clipped by a taller ellipse than the mouth: that one reaches y 160, the
        // mouth only 154, so the tip hangs out by 6 units.
        c.FillColor(Intersect(Ellipse(X(128), Y(152), L(11), L(10)), Ellipse(X(128), Y(140), L(18), L(20))),
                    Hex(0xFF7D8F));
        c.FillColor(Capsule(X(128), Y(144), X(128), Y(156), L(1.2f)), Hex(0xD9506A));
        // Arc angles are degrees that grow clockwise from the right because y points down: 10 to
        // 170 bends through the bottom as a smile, 200 to 340 over the top as a closed eye.
        c.FillColor(
            Union(Arc(X(118), Y(128), L(10), L(2.2f), 10, 170), Arc(X(138), Y(128), L(10), L(2.2f), 10, 170)),
            kLine);
        // Happy closed eyes and blushing cheeks.
        c.FillColor(Arc(X(98), Y(100), L(11), L(3.4f), 200, 340), kLine);
        c.FillColor(Arc(X(158), Y(100), L(11), L(3.4f), 200, 340), kLine);
        c.FillColor(Ellipse(X(84), Y(122), L(12), L(7)), Hex(0xFF8FA0, 0.55f), L(3));
        c.FillColor(Ellipse(X(172), Y(122), L(12), L(7)), Hex(0xFF8FA0, 0.55f), L(3));
    } else {
        c.FillColor(Capsule(X(128), Y(130), X(128), Y(138), L(2)), kLine);
        c.FillColor(Arc(X(128), Y(150), L(11), L(2.4f), 205, 335), kLine);
        for (float ex : {98.0f, 158.0f}) {
            c.FillColor(Ellipse(X(ex), Y(98), L(10), L(12)), Hex(0x24140C));
            c.FillColor(Circle(X(ex - 3), Y(93), L(4)), Hex(0xFFFFFF));
            c.FillColor(Circle(X(ex + 3), Y(103), L(1.8f)), Hex(0xFFFFFF, 0.8f));
        }
        // Worried brows, inner ends raised, and a tear.
        c.FillColor(Capsule(X(86), Y(80), X(108), Y(72), L(2.6f)), kLine);
        c.FillColor(Capsule(X(148), Y(72), X(170), Y(80), L(2.6f)), kLine);
        auto tear =
            SmoothUnion(Circle(X(92), Y(122), L(5)), Capsule(X(92), Y(111), X(92), Y(118), L(1)), L(3));
        c.FillColor(tear, Hex(0x7CC8FF, 0.9f));
        c.FillColor(Circle(X(90), Y(120), L(1.6f)), Hex(0xFFFFFF, 0.9f));
    }
    // Collar and tag.
    c.FillColor(Grow(Capsule(X(90), Y(156), X(166), Y(156), L(7)), L(1.5f)), kLine);
    c.Fill(Capsule(X(90), Y(156), X(166), Y(156), L(7)),
           [&](float, float y) { return Mix(Hex(0xFF6B6B), Hex(0xD42F3A), Clamp01((y - Y(149)) / L(14))); });
    c.FillColor(Circle(X(128), Y(170), L(9)), kLine);
    c.Fill(Circle(X(128), Y(170), L(7.5f)), [&](float x, float y) {
        return Mix(Hex(0xFFF3A0), Hex(0xE0A21E), Clamp01(Len(x - X(125), y - Y(166)) / L(10)));
    });
}

void PaintCage(Canvas& c, bool open) {
    Grid g(c, 256);
    auto X = [&](float v) { return g.X(v); };
    auto Y = [&](float v) { return g.Y(v); };
    auto L = [&](float v) { return g.L(v); };
    const float top = 42, bottom = 214;
    const float doorL = 86, doorR = 170;
    for (int i = 0; i < 9; ++i) {
        float x = 32 + i * 24.0f;
        // The bars stand at 32, 56 and so on to 224; the open cage drops 104, 128 and 152, while
        // 80 and 176 stay beside the opening.
        if (open && x > doorL && x < doorR) continue;
        Bar(c, X(x), Y(top), Y(bottom), L(4.5f));
    }
    // Top with its handle, and the base.
    auto handle = Arc(X(128), Y(26), L(15), L(4.5f), 180, 360);
    MetalPiece(c, handle, Y(8), L(30));
    // The lid spans y 29 to 47 and the base further down 209 to 239, so painting them after the
    // bars hides the bar ends at 42 and 214.
    MetalPiece(c, RoundRect(X(128), Y(38), L(106), L(9), L(5)), Y(28), L(20));
    MetalPiece(c, RoundRect(X(128), Y(124), L(104), L(4), L(3)), Y(120), L(8));
    auto base = RoundRect(X(128), Y(224), L(112), L(15), L(7));
    c.FillColor(Grow(base, L(2.5f)), Hex(0x3A200E));
    c.Fill(base,
           [&](float, float y) { return Mix(Hex(0xC98A4E), Hex(0x7E4A22), Clamp01((y - Y(209)) / L(30))); });
    c.FillColor(RoundRect(X(128), Y(214), L(104), L(2), L(2)), Hex(0xFFE0B0, 0.5f));
    if (!open) {
        // The door frame and a padlock on it.
        MetalPiece(c, Outline(RoundRect(X(128), Y(136), L(44), L(76), L(6)), L(3.5f)), Y(60), L(150));
        auto shackle = Arc(X(128), Y(150), L(10), L(3.5f), 180, 360);
        MetalPiece(c, shackle, Y(138), L(14));
        auto body = RoundRect(X(128), Y(164), L(16), L(13), L(4));
        c.FillColor(Grow(body, L(2.5f)), Hex(0x5A3206));
        c.Fill(body, [&](float, float y) {
            return Mix(Hex(0xFFE27A), Hex(0xD98E14), Clamp01((y - Y(151)) / L(26)));
        });
        c.FillColor(Union(Circle(X(128), Y(162), L(3.2f)), RoundRect(X(128), Y(168), L(1.5f), L(4), L(1))),
                    Hex(0x4A2C0C));
    } else {
        // The opening, and the door swung out towards the viewer on its left hinge.
        MetalPiece(c, Outline(RoundRect(X(128), Y(136), L(44), L(76), L(6)), L(3.5f)), Y(60), L(150));
        auto door =
            Outline(Polygon({{X(84), Y(60)}, {X(30), Y(76)}, {X(30), Y(226)}, {X(84), Y(212)}}), L(3.5f));
        for (int i = 1; i < 4; ++i) {
            float t = i / 4.0f;
            // The bar ends slide along the slanted top and bottom edges of the door, from the
            // hinge at x 84 to the free edge at 30; at t = 0.5 that is x 57, y 68 to 219. Keep
            // these numbers in step with the polygon.
            float x = 84 + (30 - 84) * t, y0 = 60 + 16 * t, y1 = 212 + 14 * t;
            Bar(c, X(x), Y(y0), Y(y1), L(3.8f));
        }
        MetalPiece(c, door, Y(60), L(166));
    }
}

}  // namespace pf::art
