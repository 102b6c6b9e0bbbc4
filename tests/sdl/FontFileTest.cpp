// Texts rasterized from the font files: lines aligned in a picture as wide as the widest, an outline that
// grows the glyphs exactly around the plain picture, kerned pairs, bad bytes drawn as a replacement, a text
// too large for any texture refused, and files that are missing or no font refused with a reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/sdl/FontFile.h"

using namespace pf;

namespace {

const std::string kBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

std::unique_ptr<FontFile> OpenBold() {
    std::string error;
    auto font = FontFile::Open(kBold, error);
    EXPECT_TRUE(font) << error;
    return font;
}

RgbaImage Render(FontFile& font, const std::string& text, int px, int outline = 0, int align = 0) {
    std::string error;
    RgbaImage img = font.Render(text, px, outline, align, error);
    EXPECT_EQ(error, "");
    return img;
}

// The first and last columns with ink in rows [y0, y1); -1 when there is none.
std::pair<int, int> InkColumns(const RgbaImage& img, int y0, int y1) {
    int first = -1, last = -1;
    for (int x = 0; x < img.width; ++x)
        for (int y = std::max(0, y0); y < std::min(img.height, y1); ++y)
            if (img.at(x, y)[3] > 96) {
                if (first < 0) first = x;
                last = x;
                break;
            }
    return {first, last};
}

}  // namespace

TEST(FontFile, LinesAreAlignedInAPictureAsWideAsTheWidest) {
    auto font = OpenBold();
    ASSERT_TRUE(font);
    const RgbaImage one = Render(*font, "Wide line here", 30);
    ASSERT_FALSE(one.empty());
    for (int align : {0, 1, 2}) {
        const RgbaImage two = Render(*font, "Go\nWide line here", 30, 0, align);
        ASSERT_EQ(two.width, one.width) << align;
        EXPECT_GT(two.height, one.height * 3 / 2) << align;
        EXPECT_LT(two.height, one.height * 5 / 2) << align;
        // The short first line sits at the left, in the middle or at the right of the picture.
        auto [first, last] = InkColumns(two, 0, one.height * 3 / 4);
        ASSERT_GE(first, 0) << align;
        const int middle = (first + last) / 2;
        if (align == 0) {
            EXPECT_LT(first, 4);
        } else if (align == 1) {
            EXPECT_NEAR(middle, two.width / 2, 3);
        } else {
            EXPECT_GT(last, two.width - 5);
        }
    }
    // Every pixel is white; only the alpha carries the glyphs.
    for (size_t i = 0; i < one.rgba.size(); i += 4)
        ASSERT_EQ(one.rgba[i] & one.rgba[i + 1] & one.rgba[i + 2], 255);
}

TEST(FontFile, AnOutlineGrowsEveryGlyphAroundThePlainPicture) {
    auto font = OpenBold();
    ASSERT_TRUE(font);
    for (int o : {1, 2, 5}) {
        const RgbaImage plain = Render(*font, "Level 1\n0:59", 28, 0, 1);
        const RgbaImage grown = Render(*font, "Level 1\n0:59", 28, o, 1);
        ASSERT_EQ(grown.width, plain.width + 2 * o);
        ASSERT_EQ(grown.height, plain.height + 2 * o);
        // The outline covers at least what the glyphs cover, moved by the margin, and more around them.
        int plainInk = 0, grownInk = 0;
        for (int y = 0; y < plain.height; ++y)
            for (int x = 0; x < plain.width; ++x) {
                const uint8_t a = plain.at(x, y)[3];
                plainInk += a > 0;
                ASSERT_GE(grown.at(x + o, y + o)[3] + 2, a) << "outline " << o << " at " << x << "," << y;
            }
        for (size_t i = 3; i < grown.rgba.size(); i += 4) grownInk += grown.rgba[i] > 0;
        EXPECT_GT(grownInk, plainInk + o * 20) << o;
    }
}

TEST(FontFile, PairsAreKernedBadBytesShowAReplacementAndAHugeTextIsRefused) {
    auto font = OpenBold();
    ASSERT_TRUE(font);
    const int a = Render(*font, "A", 40).width, v = Render(*font, "V", 40).width;
    EXPECT_LT(Render(*font, "AV", 40).width, a + v - 1) << "the pair moves closer";
    // A stray continuation byte, a cut sequence and an encoded surrogate each show one replacement glyph.
    const int one = Render(*font, "A\xEF\xBF\xBD", 40).width;
    for (const char* bad : {"A\x80", "A\xE2\x82", "A\xED\xA0\x80"}) {
        const RgbaImage img = Render(*font, bad, 40);
        EXPECT_GE(img.width, one) << "drawn, not dropped";
    }
    EXPECT_TRUE(Render(*font, "", 40).empty());
    // A text wider than any texture is refused with the reason, not allocated.
    std::string error;
    EXPECT_TRUE(font->Render(std::string(2000, 'W'), 400, 0, 0, error).empty());
    EXPECT_NE(error.find("too large to draw"), std::string::npos) << error;
}

TEST(FontFile, FilesThatAreMissingOrNoFontAreRefusedWithAReason) {
    struct Case {
        std::string path;
        const char* reason;
    };
    const Case cases[] = {{PLANKFALL_TEST_DATA "/no_such_fonts/DejaVuSans.ttf", "cannot be opened"},
                          {PLANKFALL_TEST_DATA "/levels/two_screws.json", "not a font file"}};
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(FontFile::Open(c.path, error), nullptr) << c.path;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.path << ": " << error;
    }
}
