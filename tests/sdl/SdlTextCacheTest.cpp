// The text cache: the two font files serve every size and outline, a text comes out the same whatever was
// made before it, and without the fonts no text is drawn and that is said once.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <memory>
#include <vector>

#include "platform/sdl/SdlTextCache.h"
#include "tests/sdl/SdlTestSupport.h"

using namespace pf;

namespace {

const char* kFonts = "/usr/share/fonts/truetype/dejavu";

// A software renderer drawing into a surface of its own.
struct Canvas {
    Canvas() {
        surface = SDL_CreateRGBSurfaceWithFormat(0, 1200, 400, 32, SDL_PIXELFORMAT_RGBA32);
        if (surface) renderer = SDL_CreateSoftwareRenderer(surface);
    }
    ~Canvas() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
    // The texture's pixels, copied alone onto a clear canvas.
    std::vector<uint8_t> Pixels(SDL_Texture* t) {
        int w = 0, h = 0;
        SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
        SDL_RenderClear(renderer);
        SDL_Rect d{0, 0, w, h};
        SDL_RenderCopy(renderer, t, nullptr, &d);
        std::vector<uint8_t> out;
        for (int y = 0; y < std::min(h, surface->h); ++y) {
            const auto* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
            out.insert(out.end(), row, row + std::min(w, surface->w) * 4);
        }
        return out;
    }
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
};

int Height(SDL_Texture* t) {
    int w = 0, h = 0;
    SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
    return h;
}

}  // namespace

TEST(TextCache, BothFontFilesServeEverySizeAndATextLooksTheSameWhateverCameBefore) {
    Canvas canvas;
    ASSERT_TRUE(canvas.renderer) << SDL_GetError();
    // The picture of each text from a cache that made nothing before it.
    struct Case {
        const char* text;
        int px;
        bool bold;
    };
    const Case cases[] = {{"Level 1", 30, true}, {"Level 2", 30, true},           {"Level 1", 64, true},
                          {"01:00", 12, false},  {"Daily\nChallenge", 40, false}, {"Level 1", 31, true}};
    std::vector<std::vector<uint8_t>> fill, outline;
    for (const Case& c : cases) {
        SdlTextCache alone(canvas.renderer, kFonts);
        TextTexture* t = alone.Get(c.text, c.px, c.bold, 1, true);
        ASSERT_TRUE(t && t->texture && t->outline) << c.text << " at " << c.px;
        fill.push_back(canvas.Pixels(t->texture));
        outline.push_back(canvas.Pixels(t->outline));
    }
    // One cache making them all, in turns of size, weight and outline; every other one with its outline
    // at once (the second made while the font is still set for the first one's outline).
    SdlTextCache cache(canvas.renderer, kFonts);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const bool atOnce = i % 2 == 1;
        TextTexture* t = cache.Get(c.text, c.px, c.bold, 1, atOnce);
        ASSERT_TRUE(t && t->texture) << c.text << " at " << c.px;
        if (!atOnce) {
            EXPECT_EQ(t->outline, nullptr) << "no outline until a draw asks for one";
        }
        EXPECT_EQ(canvas.Pixels(t->texture), fill[i]) << c.text << " at " << c.px;
        ASSERT_EQ(cache.Get(c.text, c.px, c.bold, 1, true), t);
        ASSERT_TRUE(t->outline);
        EXPECT_EQ(canvas.Pixels(t->outline), outline[i]) << c.text << " at " << c.px;
        EXPECT_EQ(Height(t->outline), t->height + 2 * t->outlinePx);
    }
    EXPECT_EQ(cache.fontsOpen(), 2);
    EXPECT_EQ(cache.size(), static_cast<int>(std::size(cases)));
    // Heights follow the size: one line at 64 px is about twice one at 30 px, two lines about twice one.
    auto height = [&](int i) { return cache.Get(cases[i].text, cases[i].px, cases[i].bold, 1)->height; };
    EXPECT_NEAR(height(2), height(0) * 64.0 / 30, 3);
    EXPECT_NEAR(height(4), 2 * 40 * height(0) / 30.0, 6);
    EXPECT_GT(height(5), height(0));
}

TEST(TextCache, WithoutTheFontsNoTextIsDrawnAndThatIsSaidOnce) {
    Canvas canvas;
    ASSERT_TRUE(canvas.renderer) << SDL_GetError();
    sdltest::LogCapture log;
    SdlTextCache cache(canvas.renderer, PLANKFALL_TEST_DATA "/no_such_fonts");
    for (int px : {12, 30, 64})
        for (bool bold : {false, true}) EXPECT_EQ(cache.Get("Play", px, bold, 1, true), nullptr);
    EXPECT_FALSE(cache.fontsAvailable());
    EXPECT_EQ(cache.fontsOpen(), 0);
    EXPECT_EQ(cache.size(), 0);
    EXPECT_EQ(log.Count("texts are not drawn"), 1);
}
