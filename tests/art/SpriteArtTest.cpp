// The sprite generator: every name the game uses paints a real picture, planks follow their names, the
// daily colours and their symbols can be told apart, and unknown names give the placeholder.
#include <gtest/gtest.h>

#include <cmath>

#include "art/Canvas.h"
#include "art/Palette.h"
#include "art/Sdf.h"
#include "art/SpriteArt.h"
#include "art/SpriteNames.h"

using namespace pf;
using namespace pf::art;

namespace {

// Test sizes: small enough to be quick, large enough for the shapes to resolve.
std::pair<int, int> TestSize(const std::string& name) {
    // The fit is asked before the name, so the "bg/" prefix only counts for sprites that are
    // neither Sized nor NineSlice. Nine-slice sprites are painted at the size their info gives.
    SpriteInfo s = GetSpriteInfo(name);
    if (s.fit == SpriteFit::Sized) return {200, 280};
    if (s.fit == SpriteFit::NineSlice) return {s.width, s.height};
    if (name.rfind("bg/", 0) == 0) return {90, 160};
    return {96, 96};
}

// Share of pixels that are visible at all, with alpha above 8 of 255. Alpha is the fourth byte of
// each pixel, hence the start at 3 and the step of 4.
float Coverage(const RgbaImage& img) {
    size_t n = 0;
    for (size_t i = 3; i < img.rgba.size(); i += 4) n += img.rgba[i] > 8;
    return static_cast<float>(n) / (img.width * img.height);
}

// Matches the placeholder's magenta with some tolerance, and only where it is nearly opaque.
bool IsMagenta(const uint8_t* p) {
    return p[3] > 200 && p[0] > 240 && p[1] < 30 && p[2] > 240;
}

float MagentaShare(const RgbaImage& img) {
    size_t n = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) n += IsMagenta(img.at(x, y));
    return static_cast<float>(n) / (img.width * img.height);
}

// Spread of the opaque pixels' brightness: a flat fill has none.
float LumaSpread(const RgbaImage& img) {
    // The limits start reversed, so an image with no pixel of alpha 100 or more returns -1 and
    // fails a minimum spread as a flat one does.
    float lo = 1, hi = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const uint8_t* p = img.at(x, y);
            if (p[3] < 100) continue;
            float l = (0.2126f * p[0] + 0.7152f * p[1] + 0.0722f * p[2]) / 255;
            lo = std::min(lo, l), hi = std::max(hi, l);
        }
    return hi - lo;
}

// Channels run from 0 to 1, not 0 to 255; the distance limits in the colour test use that scale.
struct MeanColor {
    float r = 0, g = 0, b = 0;
};

// Mean colour of the opaque pixels whose distance from the centre lies in [r0, r1) (fractions of size).
MeanColor RingMean(const RgbaImage& img, float r0, float r1) {
    MeanColor m;
    int n = 0;
    float c = img.width / 2.0f;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            // Measured from pixel centres. Both axes use the width, so the image has to be square.
            // At 128 pixels the ring 0.2 to 0.27 covers distances from 25.6 to about 34.6 pixels.
            float d = std::hypot(x + 0.5f - c, y + 0.5f - c) / img.width;
            const uint8_t* p = img.at(x, y);
            // Only practically solid pixels count, so half-transparent edges do not pull the mean.
            if (d < r0 || d >= r1 || p[3] < 250) continue;
            m.r += p[0] / 255.0f, m.g += p[1] / 255.0f, m.b += p[2] / 255.0f, ++n;
        }
    // A ring without solid pixels stays black instead of dividing by zero.
    if (n) m.r /= n, m.g /= n, m.b /= n;
    return m;
}

// Pixels of the centre disc (radius r, fraction of size) that pass `keep`.
template <class Keep>
std::vector<bool> CentreMask(const RgbaImage& img, float r, Keep keep) {
    // The mask covers the whole image and stays false outside the disc, so masks of equally sized
    // images can be compared index by index.
    std::vector<bool> mask(static_cast<size_t>(img.width) * img.height, false);
    float c = img.width / 2.0f;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            if (std::hypot(x + 0.5f - c, y + 0.5f - c) < r * img.width)
                mask[y * img.width + x] = keep(img.at(x, y));
    return mask;
}

// Shared pixels divided by pixels set in either mask. Two masks of 200 pixels with 150 in common
// give 150 / 250 = 0.6. Two empty masks give 1, so symbols that are both missing count as alike.
// Both masks need the same size.
float Overlap(const std::vector<bool>& a, const std::vector<bool>& b) {
    size_t both = 0, either = 0;
    for (size_t i = 0; i < a.size(); ++i) both += a[i] && b[i], either += a[i] || b[i];
    return either ? static_cast<float>(both) / either : 1.0f;
}

}  // namespace

TEST(SpriteArt, EveryNameTheGameUsesPaintsARealPicture) {
    const auto& names = FixedSpriteNames();
    // Guards the loop below, which would pass without checking anything on an empty list.
    ASSERT_GE(names.size(), 70u);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(IsKnownSprite(name));
        auto [w, h] = TestSize(name);
        RgbaImage img = MakeSprite(name, w, h);
        ASSERT_EQ(img.width, w);
        ASSERT_EQ(img.height, h);
        EXPECT_GT(Coverage(img), 0.04f);
        // A known name that falls through to the placeholder would show up here as magenta.
        EXPECT_LT(MagentaShare(img), 0.001f);
        // Plain white and the glows (the highlight ring, the particle pieces) are flat by design.
        if (name != "white" && name != "highlight" && name.rfind("fx/", 0) != 0) {
            EXPECT_GT(LumaSpread(img), 0.15f) << "looks flat";
        }
    }
}

TEST(SpriteArt, SpritesThatAreNotSquareOrAreFramedKeepTransparentCorners) {
    for (const char* name :
         {"hole", "screw/0", "screw_daily/3", "highlight", "panel", "button", "badge", "bar_fill", "board/0",
          "plank/3.00,0.60/-1.00,0.00;1.00,0.00", "star", "icon_home", "dog", "cage"}) {
        SCOPED_TRACE(name);
        RgbaImage img = MakeSprite(name);
        EXPECT_EQ(img.at(0, 0)[3], 0);
        EXPECT_EQ(img.at(img.width - 1, img.height - 1)[3], 0);
    }
}

TEST(SpriteArt, UnknownNamesGiveThePlaceholder) {
    // Besides unknown words this covers wrong case, indexes out of range, a leading zero
    // ("screw/01"), a missing index, planks of zero or too great a width, and hole lists with half
    // a coordinate or a stray semicolon. An empty hole list is not an error: the next test parses
    // "plank/2.50,0.60/".
    for (const char* name :
         {"", "nope", "Panel", "screw/4", "screw/-1", "screw/01", "board/", "board/9", "bg/4", "hole_daily/6",
          "screw_inner_daily/x", "icon_nope", "plank/abc", "plank/0,1/", "plank/1,1/0", "plank/1,1/0,0;",
          "plank/1,1/0,0;;1,1", "plank/30,1/"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(IsKnownSprite(name));
        RgbaImage img = MakeSprite(name, 32, 32);
        EXPECT_GT(MagentaShare(img), 0.3f);
    }
}

TEST(SpriteArt, PlankNamesParseAndPrintBack) {
    struct Case {
        const char* name;
        float w, h;
        std::vector<pf::Vec2> holes;
    };
    // Numbers are written with two decimals because the printed name is compared as text. Nothing
    // after the last slash means a plank without holes.
    const Case cases[] = {
        {"plank/4.00,0.80/-1.60,0.00;1.60,0.00", 4, 0.8f, {{-1.6f, 0}, {1.6f, 0}}},
        {"plank/2.50,0.60/", 2.5f, 0.6f, {}},
        {"plank/1.20,0.50/0.00,0.10", 1.2f, 0.5f, {{0, 0.1f}}},
        {"plank/3.00,0.70/-1.20,0.00;0.00,0.00;1.20,0.00", 3, 0.7f, {{-1.2f, 0}, {0, 0}, {1.2f, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto shape = ParsePlankName(c.name);
        ASSERT_TRUE(shape.has_value());
        EXPECT_FLOAT_EQ(shape->width, c.w);
        EXPECT_FLOAT_EQ(shape->height, c.h);
        // Has to stop the test on a mismatch, since the loop indexes both lists by the same i.
        ASSERT_EQ(shape->holes.size(), c.holes.size());
        for (size_t i = 0; i < c.holes.size(); ++i) {
            EXPECT_FLOAT_EQ(shape->holes[i].x, c.holes[i].x);
            EXPECT_FLOAT_EQ(shape->holes[i].y, c.holes[i].y);
        }
        EXPECT_EQ(PlankName(*shape), c.name);
        SpriteInfo info = GetSpriteInfo(c.name);
        // A plank's pixel size is its size in units times the scale, rounded to the nearest pixel.
        EXPECT_EQ(info.width, static_cast<int>(std::lround(c.w * kPlankPixelsPerUnit)));
        EXPECT_EQ(info.height, static_cast<int>(std::lround(c.h * kPlankPixelsPerUnit)));
    }
}

TEST(SpriteArt, PlankHolesAreDrilledAtTheirMarkersAndTheWoodIsSolidElsewhere) {
    const std::string name = "plank/4.00,0.80/-1.60,0.00;0.40,0.20";
    RgbaImage img = MakeSprite(name);
    // Turns plank units into a pixel. The origin is the middle of the image and y points up while
    // rows run down, hence the minus: a marker at y = 0.2 lies above the middle row. This only
    // works on an image painted at the plank's natural size, so MakeSprite gets no size here.
    auto px = [&](float ux, float uy) {
        return img.at(static_cast<int>(img.width / 2 + ux * kPlankPixelsPerUnit),
                      static_cast<int>(img.height / 2 - uy * kPlankPixelsPerUnit));
    };
    EXPECT_EQ(px(-1.6f, 0)[3], 0);
    EXPECT_EQ(px(0.4f, 0.2f)[3], 0);
    EXPECT_EQ(px(-0.6f, 0)[3], 255);
    EXPECT_EQ(px(1.5f, -0.1f)[3], 255);
    EXPECT_EQ(px(0.4f, -0.2f)[3], 255) << "only the marker is drilled, not its mirror";
    // Rounded ends: the very corner of the rectangle is not wood.
    EXPECT_EQ(img.at(2, 2)[3], 0);
}

TEST(SpriteArt, PaintingIsDeterministic) {
    for (const char* name : {"plank/2.00,0.60/-0.60,0.00;0.60,0.00", "bg/2", "board/3", "screw/2"}) {
        SCOPED_TRACE(name);
        // Compared byte for byte, so grain or noise must not depend on the clock or on state left
        // by an earlier call.
        EXPECT_EQ(MakeSprite(name, 120, 160).rgba, MakeSprite(name, 120, 160).rgba);
    }
}

TEST(SpriteArt, DailyColoursAreDistinctAndElementZeroIsGrey) {
    std::vector<MeanColor> caps, rims;
    for (int e = 0; e < kDailyElements; ++e) {
        // The rings avoid the symbols, which the next test looks for within 0.2 of the centre on
        // screws and 0.17 in holes. Measuring closer in would mix the symbol's light pixels into
        // the colour.
        caps.push_back(RingMean(MakeSprite("screw_daily/" + std::to_string(e), 128, 128), 0.2f, 0.27f));
        rims.push_back(RingMean(MakeSprite("hole_daily/" + std::to_string(e), 128, 128), 0.27f, 0.32f));
    }
    // Straight-line distance in RGB; black to white is about 1.73, so the limits below ask for a
    // modest but visible difference.
    auto dist = [](MeanColor a, MeanColor b) {
        return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
    };
    for (int a = 0; a < kDailyElements; ++a)
        for (int b = a + 1; b < kDailyElements; ++b) {
            SCOPED_TRACE(std::to_string(a) + " vs " + std::to_string(b));
            EXPECT_GT(dist(caps[a], caps[b]), 0.15f);
            EXPECT_GT(dist(rims[a], rims[b]), 0.12f);
        }
    MeanColor grey = caps[0];
    // Grey means the strongest and weakest channel lie within 0.1, about 25 steps of 255.
    EXPECT_LT(std::max({grey.r, grey.g, grey.b}) - std::min({grey.r, grey.g, grey.b}), 0.1f);
}

TEST(SpriteArt, EachDailyColourCarriesItsOwnSymbol) {
    struct Family {
        std::string prefix;
        float radius;
        // A plain function pointer, so the lambdas in the table cannot capture anything.
        bool (*mark)(const uint8_t*);
    };
    const Family families[] = {
        {"screw_daily/", 0.2f, [](const uint8_t* p) { return p[0] > 235 && p[1] > 235 && p[2] > 235; }},
        {"screw_inner_daily/", 0.2f, [](const uint8_t* p) { return p[0] > 235 && p[1] > 235 && p[2] > 235; }},
        // In the hole the symbol is a light tint on the dark recess.
        {"hole_daily/", 0.17f, [](const uint8_t* p) { return p[0] + p[1] + p[2] > 3 * 90; }},
    };
    for (const Family& f : families) {
        std::vector<std::vector<bool>> masks;
        for (int e = 0; e < kDailyElements; ++e)
            masks.push_back(CentreMask(MakeSprite(f.prefix + std::to_string(e), 128, 128), f.radius, f.mark));
        for (int a = 0; a < kDailyElements; ++a) {
            // At 128 pixels a radius of 0.2 gives a disc of roughly 2060 pixels, and 0.17 roughly
            // 1490, so 150 marked pixels are about 7 to 10 percent of it.
            size_t on = std::count(masks[a].begin(), masks[a].end(), true);
            EXPECT_GT(on, 150u) << f.prefix << a << " shows no symbol";
            for (int b = a + 1; b < kDailyElements; ++b)
                EXPECT_LT(Overlap(masks[a], masks[b]), 0.72f)
                    << f.prefix << a << " and " << b << " look alike";
        }
    }
    // The masks above compare painted pixels; this compares the symbols in the element table
    // itself.
    for (int a = 0; a < kDailyElements; ++a)
        for (int b = a + 1; b < kDailyElements; ++b)
            EXPECT_NE(DailyElement(a).symbol, DailyElement(b).symbol);
}

TEST(SpriteArt, NineSliceBordersLeaveAMiddleToStretch) {
    for (const char* name :
         {"panel", "button", "button_green", "button_red", "button_blue", "badge", "bar_bg", "bar_fill"}) {
        SCOPED_TRACE(name);
        SpriteInfo s = GetSpriteInfo(name);
        ASSERT_EQ(s.fit, SpriteFit::NineSlice);
        // Borders must leave at least one pixel between them: with a border of 20, a width of 41
        // passes and 40 fails.
        EXPECT_LT(2 * s.border, s.width);
        EXPECT_LT(2 * s.border, s.height);
        // The middle column is the same from top to bottom edge rows of the middle: it stretches cleanly.
        RgbaImage img = MakeSprite(name);
        int mid = img.width / 2;
        // Compares the alpha of two neighbouring columns, row by row between the borders. If they
        // differed, stretching the middle sideways would smear a visible step.
        for (int y = s.border; y < img.height - s.border; ++y) {
            const uint8_t* a = img.at(mid, y);
            const uint8_t* b = img.at(mid + 1, y);
            EXPECT_NEAR(a[3], b[3], 2) << "row " << y;
        }
    }
}

TEST(SpriteArt, ShadowIsABlurredBlackCopyWithRoomToSpread) {
    RgbaImage square(20, 20);
    // The source is red, not black, so the check for red 0 in the shadow shows that its colour is
    // dropped and only its alpha is used.
    for (size_t i = 0; i < square.rgba.size(); i += 4) square.rgba[i] = 200, square.rgba[i + 3] = 255;
    RgbaImage s = MakeShadowImage(square, 6, 12);
    // The padding is added on both sides: 20 + 2 * 12 = 44.
    ASSERT_EQ(s.width, 44);
    ASSERT_EQ(s.height, 44);
    EXPECT_GT(s.at(22, 22)[3], 240);
    EXPECT_EQ(s.at(0, 0)[3], 0);
    EXPECT_EQ(s.at(22, 22)[0], 0);
    // Walks from the centre to the right edge; alpha may stay level but never rise.
    for (int x = 23; x < 43; ++x) EXPECT_LE(s.at(x + 1, 22)[3], s.at(x, 22)[3]) << "not falling off at " << x;
    // The square fills columns 12 to 31 of the padded image, so column 33 is outside it.
    EXPECT_GT(s.at(33, 22)[3], 0) << "spreads beyond the edge";
}

TEST(SpriteArt, AShadowMadeSmallerIsTheSameShadowStretchedBack) {
    // A silhouette whose sides are not whole multiples of the shrink, with a hole in it.
    Canvas c(75, 45);
    c.FillColor(RoundRect(37.5f, 22.5f, 34, 19, 6), Hex(0x806040));
    c.Erase(Circle(20, 22, 6));
    const RgbaImage src = std::move(c).ToImage();
    for (auto [radius, shrink] : {std::pair{7, 2}, std::pair{14, 2}, std::pair{14, 4}, std::pair{26, 4}}) {
        SCOPED_TRACE("radius " + std::to_string(radius) + ", shrink " + std::to_string(shrink));
        // The padding counted in small pixels, rounded up. For radius 7 and shrink 2 the pad is 14
        // and small is 7, so the width becomes 38 + 14 = 52, where 38 is 75 / 2 rounded up.
        const int pad = radius * 2, small = (pad + shrink - 1) / shrink;
        RgbaImage full = MakeShadowImage(src, radius, pad);
        RgbaImage s = MakeShadowImage(src, radius, pad, shrink);
        ASSERT_EQ(s.width, (75 + shrink - 1) / shrink + 2 * small);
        ASSERT_EQ(s.height, (45 + shrink - 1) / shrink + 2 * small);
        // Each pixel of the full shadow against the small one sampled bilinearly at the same place.
        auto alpha = [&](int x, int y) {
            // Clamped because bilinear sampling at the border asks for a neighbour one pixel
            // outside the image.
            return static_cast<float>(s.at(std::clamp(x, 0, s.width - 1), std::clamp(y, 0, s.height - 1))[3]);
        };
        int worst = 0;
        for (int y = 0; y < full.height; ++y)
            for (int x = 0; x < full.width; ++x) {
                // Takes off the full padding, scales from the pixel centre, then adds the small
                // padding and steps back half a pixel. With pad 14, shrink 2 and small 7, x = 14
                // gives 0.25 + 7 - 0.5 = 6.75. Without the half pixels the two shadows would be
                // compared slightly shifted.
                float u = (x - pad + 0.5f) / shrink + small - 0.5f,
                      v = (y - pad + 0.5f) / shrink + small - 0.5f;
                // Floor, not a plain cast, because u can be negative: x = 0 in the same example
                // gives -0.25, which needs x0 = -1 and tx = 0.75. A cast would give 0 and a
                // negative weight.
                int x0 = static_cast<int>(std::floor(u)), y0 = static_cast<int>(std::floor(v));
                float tx = u - x0, ty = v - y0;
                float a = (alpha(x0, y0) * (1 - tx) + alpha(x0 + 1, y0) * tx) * (1 - ty) +
                          (alpha(x0, y0 + 1) * (1 - tx) + alpha(x0 + 1, y0 + 1) * tx) * ty;
                worst = std::max(worst, static_cast<int>(std::lround(std::fabs(a - full.at(x, y)[3]))));
            }
        // The largest difference allowed at any pixel is 7 of 255 alpha steps.
        EXPECT_LE(worst, 7) << "as soft and in the same place";
    }
}

TEST(SpriteArt, ResizingKeepsTheColourOfEdgesInsteadOfDarkeningThem) {
    // A red disc on transparent black: the resampled edge must stay red, however transparent.
    Canvas c(64, 64);
    c.FillColor(Circle(32, 32, 20), Hex(0xFF2020));
    const RgbaImage disc = std::move(c).ToImage();
    // Enlarging, shrinking, and stretching one axis while squeezing the other.
    for (auto [w, h] : {std::pair{160, 160}, std::pair{40, 40}, std::pair{128, 48}}) {
        RgbaImage img = Resize(disc, w, h);
        ASSERT_EQ(img.width, w);
        ASSERT_EQ(img.height, h);
        int edge = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const uint8_t* p = img.at(x, y);
                // Only partly transparent pixels are of interest. Averaging colour without
                // weighting by alpha would mix red with the black of empty pixels, so an even mix
                // would fall from 255 to about 128 and fail the limit of 200.
                if (p[3] == 0 || p[3] == 255) continue;
                ++edge;
                EXPECT_GT(p[0], 200) << x << "," << y;
                EXPECT_LT(p[1], 60) << x << "," << y;
            }
        // Without any edge pixel the checks in the loop would never have run.
        EXPECT_GT(edge, 0);
    }
}

TEST(SpriteArt, APictureQuiltedFromBandsEqualsOnePaintedWhole) {
    // Shapes across the seams, a soft edge and transparent gaps, so the colour bleed works at every seam.
    auto paint = [](Canvas& c) {
        c.FillColor(Circle(60, 150, 70), Hex(0x3080F0), 6.0f);
        c.Shadow(Circle(150, 300, 40), 12, Hex(0x102030, 0.6f));
        // The shape is a distance, negative inside, so this fills a strip 9 pixels either side of
        // y = 205.5. Its alpha varies between 0.3 and 1 with the position in the whole picture, so
        // a band painted in coordinates of its own would not match.
        c.Fill([](float, float y) { return std::fabs(y - 205.5f) - 9; },
               [](float x, float y) { return Hex(0xE0A040, 0.3f + 0.7f * std::fmod(x * 0.37f + y, 1.0f)); });
        // Cuts a hole through the strip, so erasing is compared as well as filling.
        c.Erase(Circle(90, 205, 12));
        // True says the picture was painted; the last two checks return false and expect an empty
        // image.
        return true;
    };
    for (int w : {400, 5000}) {  // two bands; 5000 wide: bands of the fewest rows
        Canvas whole(w, 420);
        paint(whole);
        RgbaImage expected = std::move(whole).ToImage();
        RgbaImage banded = PaintBanded(w, 420, paint);
        ASSERT_EQ(banded.width, w);
        ASSERT_EQ(banded.height, 420);
        // Equal to the last byte, with no tolerance, so even a faint seam fails.
        EXPECT_TRUE(banded.rgba == expected.rgba) << "width " << w;
    }
    EXPECT_TRUE(PaintBanded(64, 64, [](Canvas&) { return false; }).empty());
    EXPECT_TRUE(PaintBanded(400, 420, [](Canvas&) { return false; }).empty()) << "declined in bands";
}
