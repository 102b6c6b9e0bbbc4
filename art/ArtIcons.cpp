// Icons on a 128 grid: white glyphs with a dark outline for controls, coloured pictures for the
// currencies, the skin store and the calendar.
#include <cmath>

#include "art/ArtCommon.h"

namespace pf::art {

namespace {

// A triangle arrow head with its tip at `tip`, pointing along (dx, dy).
auto ArrowHead(float tipx, float tipy, float dx, float dy, float len, float halfWidth) {
    // Only the direction of (dx, dy) counts, as it is brought to unit length here. It must not be
    // zero, since the division would then give no usable corners.
    float n = Len(dx, dy);
    dx /= n, dy /= n;
    // (bx, by) is the middle of the base, and the two back corners lie halfWidth to either side of
    // it, along the perpendicular (-dy, dx). For Undo's head, with tip (14, 46), direction (-1,
    // 0), length 32 and half width 25, the base is at x = 46 and its corners at y = 21 and y = 71.
    float bx = tipx - dx * len, by = tipy - dy * len;
    return Grow(Polygon({{tipx, tipy},
                         {bx - dy * halfWidth, by + dx * halfWidth},
                         {bx + dy * halfWidth, by - dx * halfWidth}}),
                0.0f);
}

// Draws from back to front: a soft shadow, the shape grown by the outline's width, then the shape
// itself. The grown copy is filled whole, so the outline is just the rim that the last fill leaves
// uncovered. Any callable that takes (x, y) and returns a distance, negative inside, can serve as
// `sdf`.
template <class Sdf>
void PaintOutlined(Canvas& c, const Grid& g, const Sdf& sdf, Rgba top, Rgba bottom, Rgba outline) {
    float ow = g.L(5.5f);
    c.Shadow(Shift(Grow(sdf, ow), 0, g.L(4)), g.L(3.5f), Hex(0x000000, 0.35f));
    c.FillColor(Grow(sdf, ow), outline);
    // The gradient is tied to the grid, not to the shape's own height: y = 10 gives `top`, y = 64
    // an even mix, y = 118 `bottom`, and the clamp holds the end colours beyond. A small shape
    // therefore shows only a part of the range.
    float y0 = g.Y(10), y1 = g.Y(118);
    c.Fill(sdf, [&](float x, float y) {
        Rgba col = Mix(top, bottom, Clamp01((y - y0) / (y1 - y0)));
        // Only edges with a positive light value are brightened, by 45% white at a value of 1. The
        // others keep the plain gradient, because the dark outline already closes the shape there.
        float e = EdgeLight(sdf, x, y, g.L(7));
        return e > 0 ? Mix(col, Hex(0xFFFFFF), e * 0.45f) : col;
    });
}

void Undo(Canvas& c, const Grid& g) {
    auto X = [&](float v) { return g.X(v); };
    auto Y = [&](float v) { return g.Y(v); };
    float w = g.L(9);
    // The half circle about (72, 72) with radius 26 starts at y = 46 and ends at y = 98, exactly
    // where the two straight strokes lie. Moving one of these numbers alone breaks the bend.
    // Angles are in degrees with y pointing down, so -90 is the top.
    auto path = Union(Capsule(X(44), Y(46), X(72), Y(46), w), Arc(X(72), Y(72), g.L(26), w, -90, 90),
                      Capsule(X(72), Y(98), X(50), Y(98), w));
    // The head's base is at x = 46 while the upper stroke starts at x = 44, so the two overlap and
    // leave no gap.
    auto head = Grow(ArrowHead(X(14), Y(46), -1, 0, g.L(32), g.L(25)), g.L(2));
    PaintGlyph(c, g, Union(path, head));
}

void Retry(Canvas& c, const Grid& g) {
    float cx = g.X(64), cy = g.Y(68), R = g.L(33), w = g.L(9);
    auto arc = Arc(cx, cy, R, w, 20, 290);
    // Arc takes degrees but std::cos and std::sin take radians. The 290 must stay equal to the
    // arc's end angle above, or the head comes loose from the stroke.
    float a = 290 * 3.14159265f / 180;
    float ex = cx + R * std::cos(a), ey = cy + R * std::sin(a);
    // The tangent at the arc's end, in the direction of growing angle: about (0.94, 0.34) at 290
    // degrees, so the arrow points right and slightly down. The tip goes 22 units ahead of the end
    // and the head is 30 long, which puts its base 8 units back over the stroke and hides the
    // stroke's end.
    float tx = -std::sin(a), ty = std::cos(a);
    auto head = Grow(ArrowHead(ex + tx * g.L(22), ey + ty * g.L(22), tx, ty, g.L(30), g.L(24)), g.L(2));
    PaintGlyph(c, g, Union(arc, head));
}

// RoundRect takes a centre and half sizes, so the bars span x = 34 to 58 and 70 to 94: a gap of
// 12, even about the middle at 64.
void Pause(Canvas& c, const Grid& g) {
    PaintGlyph(c, g,
               Union(RoundRect(g.X(46), g.Y(64), g.L(12), g.L(36), g.L(6)),
                     RoundRect(g.X(82), g.Y(64), g.L(12), g.L(36), g.L(6))));
}

void Settings(Canvas& c, const Grid& g) {
    float cx = g.X(64), cy = g.Y(64);
    // A distance function written by hand: std::min joins the disc with the teeth, and std::max
    // with the negated circle cuts the hole. One tooth above the centre is turned in steps of 45
    // degrees. It spans 29 to 51 units from the centre, so its root sinks 6 units into the disc of
    // radius 35.
    auto gear = [=](float x, float y) {
        float d = Circle(cx, cy, g.L(35))(x, y);
        for (int i = 0; i < 8; ++i)
            d = std::min(
                d, Rotate(RoundRect(cx, cy - g.L(40), g.L(10), g.L(11), g.L(3.5f)), cx, cy, i * 45.0f)(x, y));
        return std::max(d, -Circle(cx, cy, g.L(14))(x, y));
    };
    PaintGlyph(c, g, gear);
}

void Home(Canvas& c, const Grid& g) {
    auto X = [&](float v) { return g.X(v); };
    auto Y = [&](float v) { return g.Y(v); };
    auto roof = Grow(Polygon({{X(64), Y(22)}, {X(110), Y(64)}, {X(18), Y(64)}}), g.L(3));
    auto chimney = RoundRect(X(90), Y(38), g.L(7), g.L(15), g.L(3));
    auto body = RoundRect(X(64), Y(84), g.L(32), g.L(28), g.L(6));
    // The door reaches down to y = 116, past the body's lower edge at 112, so the cut opens the
    // bottom edge instead of leaving a closed window.
    auto door = RoundRect(X(64), Y(100), g.L(10), g.L(16), g.L(4));
    PaintGlyph(c, g, Subtract(Union(roof, chimney, body), door));
}

void Shop(Canvas& c, const Grid& g) {
    auto X = [&](float v) { return g.X(v); };
    auto Y = [&](float v) { return g.Y(v); };
    auto bag = Grow(Polygon({{X(30), Y(50)}, {X(98), Y(50)}, {X(106), Y(110)}, {X(22), Y(110)}}), g.L(4));
    // With y pointing down, 180 to 360 degrees is the upper half of the circle. Its ends at y = 48
    // lie inside the bag, whose top edge is grown from 50 up to 46.
    auto handle = Arc(X(64), Y(48), g.L(20), g.L(6), 180, 360);
    PaintGlyph(c, g, Union(bag, handle));
    // The angles 20 to 160 are on the lower side, which makes a smile. It is painted on the
    // finished glyph, so it has to come after PaintGlyph.
    c.FillColor(Arc(X(64), Y(68), g.L(14), g.L(3.5f), 20, 160), Hex(0x4A2A14));
}

// The grey body of a switched-off glyph and the red of the mark across it.
const Rgba kOffBody = Hex(0xB4B4B8);

// A red mark with the glyphs' dark outline: the "off" sign drawn over a switched-off glyph.
template <class Sdf>
void PaintOffMark(Canvas& c, const Grid& g, const Sdf& mark) {
    // The grown copy goes first and the red covers its middle, which leaves a dark rim 5 units
    // wide.
    c.FillColor(Grow(mark, g.L(5)), Hex(0x4A2A14));
    c.FillColor(mark, Hex(0xE8413A));
}

// A slash from the top left to the bottom right over the whole glyph.
void OffSlash(Canvas& c, const Grid& g) {
    PaintOffMark(c, g, Capsule(g.X(22), g.Y(20), g.X(106), g.Y(108), g.L(6)));
}

// The speaker with its sound waves; switched off, the waves give way to a red cross.
void Sound(Canvas& c, const Grid& g, bool off) {
    auto X = [&](float v) { return g.X(v); };
    auto Y = [&](float v) { return g.Y(v); };
    auto speaker =
        Union(RoundRect(X(30), Y(64), g.L(12), g.L(16), g.L(4)),
              Grow(Polygon({{X(36), Y(50)}, {X(64), Y(26)}, {X(64), Y(102)}, {X(36), Y(78)}}), g.L(3)));
    auto waves =
        Union(Arc(X(66), Y(64), g.L(20), g.L(5.5f), -50, 50), Arc(X(66), Y(64), g.L(38), g.L(5.5f), -50, 50));
    if (!off) {
        PaintGlyph(c, g, Union(speaker, waves));
        return;
    }
    // Only the speaker is painted here, so the space on its right is free for the cross. The cross
    // starts at x = 78, and its stroke of 6 and rim of 5 bring it to 67, just where the cone ends
    // (64 grown by 3).
    PaintGlyph(c, g, speaker, kOffBody);
    PaintOffMark(
        c, g,
        Union(Capsule(X(78), Y(46), X(112), Y(82), g.L(6)), Capsule(X(78), Y(82), X(112), Y(46), g.L(6))));
}

void Music(Canvas& c, const Grid& g, bool off) {
    auto X = [&](float v) { return g.X(v); };
    auto Y = [&](float v) { return g.Y(v); };
    auto heads = Union(Rotate(Ellipse(X(42), Y(94), g.L(15), g.L(11)), X(42), Y(94), -20),
                       Rotate(Ellipse(X(86), Y(84), g.L(15), g.L(11)), X(86), Y(84), -20));
    // Each stem stands 12 units to the right of its head's centre, and the right note sits 10
    // units higher than the left one. The slanted beam below covers the upper ends of both stems,
    // at y = 30 and y = 20.
    auto stems =
        Union(Capsule(X(54), Y(92), X(54), Y(30), g.L(5)), Capsule(X(98), Y(82), X(98), Y(20), g.L(5)));
    auto beam = Grow(Polygon({{X(54), Y(24)}, {X(98), Y(13)}, {X(98), Y(31)}, {X(54), Y(42)}}), g.L(2));
    PaintGlyph(c, g, Union(heads, stems, beam), off ? kOffBody : Hex(0xFFFFFF));
    // The slash must follow the glyph, or the glyph would cover it.
    if (off) OffSlash(c, g);
}

void Haptic(Canvas& c, const Grid& g, bool off) {
    auto X = [&](float v) { return g.X(v); };
    auto Y = [&](float v) { return g.Y(v); };
    // The screen is cut out 4 units above the phone's middle: it spans y = 35 to 85 in a body from
    // 26 to 102. The wider strip left at the bottom holds the round button painted at y = 93.
    auto phone = Subtract(RoundRect(X(64), Y(64), g.L(22), g.L(38), g.L(8)),
                          RoundRect(X(64), Y(60), g.L(13), g.L(25), g.L(3)));
    // The left waves mirror the right ones about 180 degrees: 152 to 208 is 180 plus or minus 28,
    // and 158 to 202 is 180 plus or minus 22. Change both sides together.
    auto waves = Union(Union(Arc(X(64), Y(64), g.L(36), g.L(4.5f), -28, 28),
                             Arc(X(64), Y(64), g.L(36), g.L(4.5f), 152, 208)),
                       Union(Arc(X(64), Y(64), g.L(50), g.L(4.5f), -22, 22),
                             Arc(X(64), Y(64), g.L(50), g.L(4.5f), 158, 202)));
    PaintGlyph(c, g, Union(phone, waves), off ? kOffBody : Hex(0xFFFFFF));
    c.FillColor(Circle(X(64), Y(93), g.L(3.2f)), Hex(0x4A2A14));
    if (off) OffSlash(c, g);
}

void Unscrew(Canvas& c, const Grid& g) {
    auto X = [&](float v) { return g.X(v); };
    auto Y = [&](float v) { return g.Y(v); };
    auto head = RoundRect(X(52), Y(36), g.L(27), g.L(11), g.L(6));
    auto shank = Grow(
        Polygon({{X(40), Y(48)}, {X(64), Y(48)}, {X(60), Y(100)}, {X(52), Y(114)}, {X(44), Y(100)}}), g.L(1));
    auto screw = Union(head, shank);
    auto arrow = Union(Capsule(X(100), Y(96), X(100), Y(52), g.L(6)),
                       Grow(ArrowHead(X(100), Y(22), 0, -1, g.L(24), g.L(17)), g.L(2)));
    PaintGlyph(c, g, Union(screw, arrow));
    // The threads are dark slanted strokes on the finished glyph, 12 units apart. Each is 0.8
    // shorter at both ends than the one above, to follow the taper: the first spans x = 43 to 61,
    // the last 45.4 to 58.6.
    for (int i = 0; i < 4; ++i) {
        float y = 58 + i * 12.0f;
        c.FillColor(Capsule(X(43 + i * 0.8f), Y(y + 4), X(61 - i * 0.8f), Y(y - 2), g.L(1.6f)),
                    Hex(0x4A2A14, 0.8f));
    }
}

void Unlock(Canvas& c, const Grid& g) {
    auto X = [&](float v) { return g.X(v); };
    auto Y = [&](float v) { return g.Y(v); };
    // The right leg runs down to y = 62, into the body that starts at 56. The left leg stops at
    // 44, and even its round end of 7 stays 5 units clear of the body, which is what makes the
    // lock read as open.
    auto shackle =
        Union(Arc(X(64), Y(38), g.L(21), g.L(7), 180, 360), Capsule(X(85), Y(38), X(85), Y(62), g.L(7)),
              Capsule(X(43), Y(38), X(43), Y(44), g.L(7)));
    auto body = RoundRect(X(64), Y(84), g.L(36), g.L(28), g.L(8));
    auto key = Union(Circle(X(64), Y(80), g.L(6.5f)), RoundRect(X(64), Y(92), g.L(3.5f), g.L(9), g.L(2)));
    PaintGlyph(c, g, Union(shackle, Subtract(body, key)));
}

void Ticket(Canvas& c, const Grid& g) {
    auto X = [&](float v) { return g.X(v); };
    auto Y = [&](float v) { return g.Y(v); };
    float cx = X(64), cy = Y(64);
    // The circles are centred on the ticket's side edges, 64 - 52 = 12 and 64 + 52 = 116, so each
    // one bites out a half circle.
    auto base = Subtract(Subtract(RoundRect(cx, cy, g.L(52), g.L(32), g.L(8)), Circle(X(12), cy, g.L(11))),
                         Circle(X(116), cy, g.L(11)));
    auto ticket = Rotate(base, cx, cy, -14);
    PaintOutlined(c, g, ticket, Hex(0xFFD75A), Hex(0xF2880F), Hex(0x7A3B06));
    // The dots and the star are laid out on the upright ticket and then turned by the same -14
    // degrees about the same centre as the base. A different angle or pivot would let them drift
    // off it.
    for (int i = 0; i < 5; ++i) {
        float y = 42 + i * 11.0f;
        c.FillColor(Rotate(Circle(X(42), Y(y), g.L(2.6f)), cx, cy, -14), Hex(0x9A4E08, 0.8f));
    }
    auto star = Rotate(Grow(Polygon(StarPoints(X(74), Y(65), g.L(20), g.L(9), 5)), g.L(1.5f)), cx, cy, -14);
    // The shift comes after the turn, so the star's shadow falls straight down in the picture and
    // not along the tilted ticket.
    c.FillColor(Shift(star, 0, g.L(2)), Hex(0x9A4E08, 0.6f));
    c.FillColor(star, Hex(0xFFFFFF));
}

void Cash(Canvas& c, const Grid& g) {
    auto X = [&](float v) { return g.X(v); };
    auto Y = [&](float v) { return g.Y(v); };
    auto back = Rotate(RoundRect(X(62), Y(56), g.L(50), g.L(28), g.L(6)), X(62), Y(56), -12);
    auto front = Rotate(RoundRect(X(66), Y(74), g.L(50), g.L(28), g.L(6)), X(66), Y(74), 5);
    PaintOutlined(c, g, back, Hex(0x5FBF5A), Hex(0x2E7F37), Hex(0x163F18));
    PaintOutlined(c, g, front, Hex(0x9BE98A), Hex(0x45AE4E), Hex(0x163F18));
    // The border shares the front note's centre and angle and lies 8 units inside its edges (42
    // and 20 against 50 and 28). The circles below sit on the pivot itself and need no turning.
    auto border =
        Rotate(Outline(RoundRect(X(66), Y(74), g.L(42), g.L(20), g.L(4)), g.L(1.5f)), X(66), Y(74), 5);
    c.FillColor(border, Hex(0xE8FFE0, 0.8f));
    c.FillColor(Outline(Circle(X(66), Y(74), g.L(12)), g.L(3)), Hex(0x2E7F37));
    c.FillColor(Circle(X(66), Y(74), g.L(5)), Hex(0x2E7F37));
}

void Skin(Canvas& c, const Grid& g) {
    auto X = [&](float v) { return g.X(v); };
    auto Y = [&](float v) { return g.Y(v); };
    auto palette = Subtract(Subtract(Ellipse(X(64), Y(66), g.L(54), g.L(44)), Circle(X(86), Y(88), g.L(10))),
                            Circle(X(114), Y(92), g.L(16)));
    PaintOutlined(c, g, palette, Hex(0xFBE6BE), Hex(0xE2B978), Hex(0x5B3215));
    // Positions are in grid units and pass through X and Y when drawn; `col` is a plain 0xRRGGBB
    // number for Hex.
    struct Dot {
        float x, y;
        uint32_t col;
    };
    for (Dot d : {Dot{36, 54, 0xF2544A}, Dot{60, 36, 0xFFCF3A}, Dot{88, 44, 0x58C53A}, Dot{36, 84, 0x3B98F0},
                  Dot{60, 96, 0x9B4FE0}}) {
        auto blob = Circle(X(d.x), Y(d.y), g.L(9));
        c.FillColor(Shift(blob, 0, g.L(1.5f)), Hex(0x000000, 0.25f));
        // The light spot lies 3 units left of and above the dot's centre, and the plain colour is
        // reached 12 units from it. The far edge is about 13 units away, so the lower right keeps
        // the full colour.
        c.Fill(blob, [&](float x, float y) {
            return Mix(Shade(Hex(d.col), 0.35f), Hex(d.col),
                       Clamp01(Len(x - X(d.x - 3), y - Y(d.y - 3)) / g.L(12)));
        });
    }
}

void Calendar(Canvas& c, const Grid& g) {
    auto X = [&](float v) { return g.X(v); };
    auto Y = [&](float v) { return g.Y(v); };
    auto page = RoundRect(X(64), Y(70), g.L(48), g.L(44), g.L(10));
    PaintOutlined(c, g, page, Hex(0xFFFFFF), Hex(0xE9EEF3), Hex(0x3B2A1E));
    // The half plane is negative above y = 46, so the intersection keeps the page's top strip
    // together with its rounded corners.
    auto header = Intersect(page, [&](float, float y) { return y - Y(46); });
    c.Fill(header,
           [&](float, float y) { return Mix(Hex(0xFF7A6B), Hex(0xE0363A), Clamp01((y - Y(26)) / g.L(20))); });
    for (int i = 0; i < 2; ++i) {
        float x = i ? 88 : 40;
        auto ring = Capsule(X(x), Y(16), X(x), Y(34), g.L(5));
        c.FillColor(Grow(ring, g.L(3)), Hex(0x3B2A1E));
        // The shading runs across the ring's width, from 5 units left of its axis to 5 units
        // right, which makes it look like a round bar.
        c.Fill(ring, [&](float px, float) {
            return Mix(Hex(0xF4F6F8), Hex(0x9AA3AD), Clamp01((px - X(x - 5)) / g.L(10)));
        });
    }
    for (int r = 0; r < 2; ++r)
        for (int col = 0; col < 3; ++col) {
            // The marked cell is a fixed one, in the middle of the lower row at (64, 90); no date
            // goes into the picture.
            bool today = r == 1 && col == 1;
            auto cell = RoundRect(X(40 + col * 24.0f), Y(66 + r * 24.0f), g.L(8), g.L(8), g.L(3));
            c.FillColor(cell, today ? Hex(0xFFA42B) : Hex(0xB9C7D6));
        }
}

// A play triangle (today's challenge marker on the calendar).
void Play(Canvas& c, const Grid& g) {
    // The corners' mean x is (48 + 48 + 94) / 3, about 63, so the triangle looks centred although
    // its box is not.
    PaintGlyph(c, g, Grow(Polygon({{g.X(48), g.Y(36)}, {g.X(48), g.Y(92)}, {g.X(94), g.Y(64)}}), g.L(4)));
}

// A calendar day cell: a near-white tile that takes the colour of its look.
void DayCell(Canvas& c, const Grid& g) {
    // The tile spans 10 to 118, the same range as PaintOutlined's gradient, so it shows both end
    // colours in full.
    PaintOutlined(c, g, RoundRect(g.X(64), g.Y(64), g.L(54), g.L(54), g.L(16)), Hex(0xFFFFFF), Hex(0xE2E2E2),
                  Hex(0x6B4A2E));
}

// A ring: the mark of the chosen calendar day.
void DayRing(Canvas& c, const Grid& g) {
    PaintGlyph(c, g, Outline(Circle(g.X(64), g.Y(64), g.L(38)), g.L(9)));
}

// A light bulb with three rays: the hint.
void Hint(Canvas& c, const Grid& g) {
    auto X = [&](float v) { return g.X(v); };
    auto Y = [&](float v) { return g.Y(v); };
    auto bulb = Union(Circle(X(64), Y(52), g.L(26)), RoundRect(X(64), Y(78), g.L(13), g.L(10), g.L(4)));
    auto base = Union(RoundRect(X(64), Y(94), g.L(14), g.L(4), g.L(3)),
                      RoundRect(X(64), Y(105), g.L(10), g.L(4), g.L(3)));
    auto rays =
        Union(Union(Capsule(X(64), Y(10), X(64), Y(18), g.L(4)), Capsule(X(22), Y(28), X(28), Y(34), g.L(4))),
              Capsule(X(106), Y(28), X(100), Y(34), g.L(4)));
    // Three separate calls give each part its own outline and shadow. The base comes after the
    // bulb, so its outline crosses the neck and parts the two.
    PaintOutlined(c, g, bulb, Hex(0xFFF3A0), Hex(0xFFC21A), Hex(0x7A4A06));
    PaintOutlined(c, g, base, Hex(0xD9DEE4), Hex(0x8E98A3), Hex(0x3B2A1E));
    PaintOutlined(c, g, rays, Hex(0xFFF3A0), Hex(0xFFC21A), Hex(0x7A4A06));
}

// A golden ring with four notches: the mark on the screw and the hole of the hint's move.
void HintRing(Canvas& c, const Grid& g) {
    auto X = [&](float v) { return g.X(v); };
    auto Y = [&](float v) { return g.Y(v); };
    // The inner round end of each notch reaches the ring's circle of radius 44, so the union is
    // one shape with a single outline around it.
    auto notches = Union(
        Union(Capsule(X(64), Y(4), X(64), Y(16), g.L(4)), Capsule(X(64), Y(112), X(64), Y(124), g.L(4))),
        Union(Capsule(X(4), Y(64), X(16), Y(64), g.L(4)), Capsule(X(112), Y(64), X(124), Y(64), g.L(4))));
    auto ring = Union(Outline(Circle(X(64), Y(64), g.L(44)), g.L(7)), notches);
    PaintOutlined(c, g, ring, Hex(0xFFF3A0), Hex(0xFFB000), Hex(0x6B3A00));
}

}  // namespace

// Names must match exactly. An unknown name returns false with nothing painted, and a new icon
// needs its own branch here. The on and off forms share one painter, which gets the state from the
// "_off" ending.
bool PaintIcon(Canvas& c, const std::string& name) {
    Grid g(c);
    if (name == "icon_undo")
        Undo(c, g);
    else if (name == "icon_retry")
        Retry(c, g);
    else if (name == "icon_pause")
        Pause(c, g);
    else if (name == "icon_settings")
        Settings(c, g);
    else if (name == "icon_home")
        Home(c, g);
    else if (name == "icon_shop")
        Shop(c, g);
    else if (name == "icon_sound" || name == "icon_sound_off")
        Sound(c, g, name.ends_with("_off"));
    else if (name == "icon_music" || name == "icon_music_off")
        Music(c, g, name.ends_with("_off"));
    else if (name == "icon_haptic" || name == "icon_haptic_off")
        Haptic(c, g, name.ends_with("_off"));
    else if (name == "icon_unscrew")
        Unscrew(c, g);
    else if (name == "icon_unlock")
        Unlock(c, g);
    else if (name == "icon_ticket")
        Ticket(c, g);
    else if (name == "icon_cash")
        Cash(c, g);
    else if (name == "icon_skin")
        Skin(c, g);
    else if (name == "icon_calendar")
        Calendar(c, g);
    else if (name == "icon_play")
        Play(c, g);
    else if (name == "day_ring")
        DayRing(c, g);
    else if (name == "day_cell")
        DayCell(c, g);
    else if (name == "icon_hint")
        Hint(c, g);
    else if (name == "hint_ring")
        HintRing(c, g);
    else
        return false;
    return true;
}

}  // namespace pf::art
