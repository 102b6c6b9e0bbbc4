// The renderer, through the offscreen target: tints, fills, rotation, lean, nine-slice bars, text fitting,
// particles, the placeholder for unknown names and the texture caches.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <limits>

#include "art/Canvas.h"
#include "platform/render/DrawList.h"
#include "platform/sdl/Screenshot.h"
#include "platform/sdl/SdlRenderer.h"
#include "tests/sdl/SdlTestSupport.h"

using namespace pf;
using sdltest::Rgb;

namespace {

const Color kClear{0.1f, 0.1f, 0.1f, 1};

DrawItem Sprite(const std::string& name, Vec2 at, Vec2 size, Color color = {}) {
    DrawItem d;
    d.sprite = name;
    d.center = at;
    d.size = size;
    d.color = color;
    return d;
}

class Renderer : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        sdltest::UseDummyDrivers();
        offscreen = new OffscreenRenderer(art::Sprites());
    }
    static void TearDownTestSuite() {
        delete offscreen;
        offscreen = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(offscreen->ok()) << offscreen->error(); }

    RgbaImage Draw(std::vector<DrawItem> items) {
        DrawList list;
        list.clear = kClear;
        list.items = std::move(items);
        EXPECT_TRUE(offscreen->Draw(list));
        RgbaImage img;
        EXPECT_TRUE(offscreen->ReadPixels(img));
        return img;
    }
    Rgb At(const RgbaImage& img, Vec2 world) {
        Vec2 p = Camera{}.WorldToScreen({world.x, world.y, 0});
        return sdltest::At(img, static_cast<int>(p.x), static_cast<int>(p.y));
    }
    static bool IsClear(Rgb c) {
        return std::fabs(c.r - 0.1f) < 0.02f && std::fabs(c.g - 0.1f) < 0.02f &&
               std::fabs(c.b - 0.1f) < 0.02f;
    }

    static OffscreenRenderer* offscreen;
};
OffscreenRenderer* Renderer::offscreen = nullptr;

}  // namespace

TEST_F(Renderer, TintFillAndRotationShapeAPlainRectangle) {
    struct Case {
        const char* what;
        float rotation, fill;
        Vec2 inside, outside;
    };
    const Case cases[] = {
        {"whole bar", 0, 1, {1.5f, 0}, {0, 1.0f}},
        {"half filled from the left", 0, 0.5f, {-1.5f, 0}, {1.0f, 0}},
        {"turned a quarter", 90, 1, {0, 1.5f}, {1.5f, 0}},
        {"half filled and turned: fills from its own left, now the bottom", 90, 0.5f, {0, -1.5f}, {0, 1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DrawItem bar = Sprite("white", {0, 0}, {4, 0.6f}, {0, 0, 1, 1});
        bar.rotation = c.rotation;
        bar.fill = c.fill;
        RgbaImage img = Draw({bar});
        Rgb in = At(img, c.inside);
        EXPECT_GT(in.b, 0.9f);
        EXPECT_LT(in.r, 0.1f);
        EXPECT_TRUE(IsClear(At(img, c.outside)));
    }
}

TEST_F(Renderer, ALeaningSpriteIsForeshortenedAndCastsAShadow) {
    DrawItem upright = Sprite("screw_daily/3", {0, 0}, {2, 2});
    DrawItem leaning = upright;
    leaning.tiltX = 60;
    RgbaImage a = Draw({upright}), b = Draw({leaning});
    // Half way up its radius the upright head shows its red cap; the leaning one is half as tall and
    // ends below that point.
    Rgb up = At(a, {0, 0.45f}), lean = At(b, {0, 0.45f});
    EXPECT_GT(up.r, up.g + 0.2f);
    EXPECT_TRUE(IsClear(lean) || lean.r < lean.g + 0.1f);
    // Its shadow falls below it, darker than the clear colour.
    Rgb shadow = At(b, {0.1f, -0.75f});
    EXPECT_LT(sdltest::Luma(shadow), 0.09f);
}

TEST_F(Renderer, ABoardsShadowIsMadeAtAQuarterOfItsSidesAndFallsWhereAFullOneWould) {
    // 320 x 160 layout pixels, painted at as many texture pixels; its shadow is blurred by 14.
    const Vec2 size{2.5f, 1.25f};
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_TRUE(surface);
    SDL_Renderer* soft = SDL_CreateSoftwareRenderer(surface);
    ASSERT_TRUE(soft);
    {
        SdlTextureCache cache(soft, art::Sprites());
        SpriteTexture& e = cache.Get("board/0", 320, 160);
        ASSERT_TRUE(cache.Shadow(e, 320));
        EXPECT_EQ(e.shadowShrink, 4);
        EXPECT_EQ(e.shadowPad, 7);
        EXPECT_EQ(e.shadowW, 320 / 4 + 14);
        EXPECT_EQ(e.shadowH, 160 / 4 + 14);
    }
    SDL_DestroyRenderer(soft);
    SDL_FreeSurface(surface);

    // Drawn on white, the shadow beside and below the board matches the full-resolution one (its alpha
    // 0.45 of black, 12 pixels lower, 28 pixels of margin) laid over the same pixels.
    RgbaImage full = art::MakeShadowImage(art::Sprites().Paint("board/0", 320, 160), 14, 28);
    DrawList list;
    list.clear = {1, 1, 1, 1};
    list.items = {Sprite("board/0", {0, 0}, size)};
    ASSERT_TRUE(offscreen->Draw(list));
    RgbaImage img;
    ASSERT_TRUE(offscreen->ReadPixels(img));
    const int left = 360 - 160, top = 640 - 80, shadowLeft = left - 28, shadowTop = top + 12 - 28;
    int worst = 0, shaded = 0;
    for (int y = top - 40; y < top + 220; ++y)
        for (int x = left - 40; x < left + 360; ++x) {
            if (x >= left && x < left + 320 && y >= top && y < top + 160) continue;  // the board itself
            int sx = x - shadowLeft, sy = y - shadowTop;
            float a =
                sx >= 0 && sy >= 0 && sx < full.width && sy < full.height ? full.at(sx, sy)[3] / 255.0f : 0;
            float expected = 255 * (1 - 0.45f * a);
            shaded += expected < 250;
            worst = std::max(worst, static_cast<int>(std::lround(std::fabs(img.at(x, y)[0] - expected))));
        }
    EXPECT_GT(shaded, 4000);
    EXPECT_LE(worst, 4);
}

TEST_F(Renderer, NineSliceBarsKeepTheirEndsAndFillFromTheLeft) {
    // At full detail and painted smaller for a small window alike.
    for (float detail : {1.0f, 0.625f}) {
        SCOPED_TRACE(detail);
        offscreen->renderer().SetDetailScale(detail);
        DrawItem trough = Sprite("bar_bg", {0, 0}, {4, 0.5f});
        DrawItem fill = Sprite("bar_fill", {0, 0}, {4, 0.5f});
        fill.fill = 0.3f;
        RgbaImage img = Draw({trough, fill});
        Rgb filled = At(img, {-1.5f, 0}), empty = At(img, {0.5f, 0});
        EXPECT_GT(filled.g, filled.r + 0.15f) << "green fill in the first third";
        EXPECT_LT(empty.g, empty.r + 0.1f) << "no fill past it";
        // The corner of the rectangle stays clear: the ends are rounded, and as round at either detail.
        EXPECT_TRUE(IsClear(At(img, {-1.99f, 0.24f})));
        EXPECT_TRUE(IsClear(At(img, {-1.97f, 0.22f})));
        EXPECT_FALSE(IsClear(At(img, {-1.9f, 0})));
    }
    offscreen->renderer().SetDetailScale(1);
}

TEST_F(Renderer, NineSlicePiecesMeetWithoutASeamAtAnyPosition) {
    // A translucent trough at odd fractional places. Along its middle row and its middle column no pixel
    // stands out from its two neighbours: the pieces neither overlap (a darker line) nor leave a gap (a
    // lighter one) where they meet.
    const float ppu = Camera{}.pixelsPerUnit();
    for (float shift : {0.0f, 0.0011f, 0.0023f, 0.0037f, 0.0051f}) {
        SCOPED_TRACE(shift);
        DrawItem trough =
            Sprite("bar_bg", {0.013f + shift, 0.021f - shift}, {3.337f + shift, 0.493f + shift});
        RgbaImage img = Draw({trough});
        Vec2 c = Camera{}.WorldToScreen({trough.center.x, trough.center.y, 0});
        float hw = trough.size.x * ppu / 2, hh = trough.size.y * ppu / 2;
        auto spike = [&](int x, int y, int dx, int dy) {
            Rgb p = sdltest::At(img, x, y), a = sdltest::At(img, x - dx, y - dy),
                b = sdltest::At(img, x + dx, y + dy);
            return std::fabs(sdltest::Luma(p) - (sdltest::Luma(a) + sdltest::Luma(b)) / 2);
        };
        for (int x = static_cast<int>(c.x - hw + 6); x < c.x + hw - 6; ++x)
            ASSERT_LT(spike(x, static_cast<int>(c.y), 1, 0), 0.02f) << "column " << x;
        for (int y = static_cast<int>(c.y - hh + 6); y < c.y + hh - 6; ++y)
            ASSERT_LT(spike(static_cast<int>(c.x), y, 0, 1), 0.02f) << "row " << y;
    }
}

TEST_F(Renderer, TextIsDrawnInItsColourAndShrunkToFitItsBox) {
    DrawItem text;
    text.kind = DrawKind::Text;
    text.layer = DrawLayer::Ui;
    text.text = "A rather long line of text";
    text.fontPx = 60;
    text.center = {0, 0};
    text.size = {2, 1};  // 256 layout pixels wide: far less than the line needs at 60 px
    text.color = {1, 1, 0, 1};
    RgbaImage img = Draw({text});
    Vec2 c = Camera{}.WorldToScreen({0, 0, 0});
    int yellow = 0, outside = 0;
    for (int y = static_cast<int>(c.y) - 64; y < c.y + 64; ++y)
        for (int x = 0; x < img.width; ++x) {
            Rgb p = sdltest::At(img, x, y);
            bool lit = p.r > 0.8f && p.g > 0.8f && p.b < 0.3f;
            yellow += lit;
            outside += lit && std::fabs(x - c.x) > 130;
        }
    EXPECT_GT(yellow, 300);
    EXPECT_EQ(outside, 0);
}

TEST_F(Renderer, ParticlesAreDrawnWhileTheirBurstLives) {
    DrawItem hit;
    hit.kind = DrawKind::Particle;
    hit.sprite = "hit";
    hit.center = {0, 0};
    hit.lifetime = 0.6f;
    for (float age : {0.05f, 0.7f}) {
        hit.age = age;
        RgbaImage img = Draw({hit});
        int lit = 0;
        for (int y = 540; y < 740; ++y)
            for (int x = 260; x < 460; ++x) lit += sdltest::Luma(sdltest::At(img, x, y)) > 0.5f;
        if (age < 0.6f) {
            EXPECT_GT(lit, 50);
        } else {
            EXPECT_EQ(lit, 0);
        }
    }
}

TEST_F(Renderer, ItemsWithoutASpriteAreRectanglesAndBrokenItemsAreSkipped) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    DrawItem plain = Sprite("", {0, 0}, {2, 2}, {0, 1, 0, 1});
    std::vector<DrawItem> broken;
    for (Vec2 size : {Vec2{nan, 1}, Vec2{1, inf}, Vec2{1e9f, 1e9f}})
        broken.push_back(Sprite("board/0", {0, 0}, size));
    broken.push_back(Sprite("plank/2.00,0.50/", {nan, 0}, {2, 0.5f}));
    DrawItem spun = Sprite("white", {0, 0}, {1, 1});
    spun.rotation = nan;
    broken.push_back(spun);
    DrawItem text;
    text.kind = DrawKind::Text;
    text.text = "x";
    text.fontPx = nan;
    broken.push_back(text);
    DrawItem burst;
    burst.kind = DrawKind::Particle;
    burst.sprite = "win";
    burst.age = nan;
    broken.push_back(burst);
    broken.push_back(plain);
    RgbaImage img = Draw(broken);
    Rgb c = At(img, {0.5f, 0.5f});
    EXPECT_GT(c.g, 0.9f);
    EXPECT_LT(c.r, 0.1f);
    EXPECT_TRUE(IsClear(At(img, {1.5f, 1.5f})));
}

TEST_F(Renderer, UnknownSpritesShowThePlaceholderAndAreLoggedOnce) {
    sdltest::LogCapture log;
    DrawItem odd = Sprite("no_such_sprite", {0, 0}, {2, 2});
    RgbaImage img = Draw({odd});
    Draw({odd});
    Rgb p = At(img, {0.4f, 0.4f}), q = At(img, {-0.4f, 0.4f});
    EXPECT_TRUE((p.r > 0.9f && p.g < 0.1f && p.b > 0.9f) || (q.r > 0.9f && q.g < 0.1f && q.b > 0.9f));
    EXPECT_EQ(log.Count("no_such_sprite"), 1);
}

TEST_F(Renderer, TexturesArePaintedOnceAndReleasedOnRequest) {
    std::vector<DrawItem> items = {Sprite("screw/1", {0, 0}, {1, 1}), Sprite("board/1", {0, 0}, {5, 7}),
                                   Sprite("plank/2.00,0.50/-0.60,0.00;0.60,0.00", {0, 1}, {2, 0.5f})};
    DrawItem label;
    label.kind = DrawKind::Text;
    label.text = "cached";
    label.fontPx = 30;
    label.size = {3, 1};
    items.push_back(label);
    Draw(items);
    RendererStats first = offscreen->renderer().stats();
    Draw(items);
    // A board drawn a touch larger reuses its painting.
    items[1].size = {5.2f, 7.2f};
    Draw(items);
    RendererStats again = offscreen->renderer().stats();
    EXPECT_EQ(again.spritesGenerated, first.spritesGenerated);
    EXPECT_EQ(again.textTextures, first.textTextures);
    EXPECT_GT(again.quads, 3);
    offscreen->renderer().ReleaseCaches();
    RendererStats released = offscreen->renderer().stats();
    EXPECT_EQ(released.spriteTextures, 0);
    EXPECT_EQ(released.textTextures, 0);
}

TEST_F(Renderer, SpritesPaintedAheadAreDrawnInsteadOfPaintingThemAgain) {
    offscreen->renderer().ReleaseCaches();
    // A background, a board (painted for the size it is drawn at) and a nine-slice bar.
    DrawList list;
    list.clear = kClear;
    list.items = {Sprite("bg/2", {0, 0}, {9, 16}), Sprite("board/3", {0, 0}, {5, 7}),
                  Sprite("bar_bg", {0, -6}, {6, 0.6f}), Sprite("bg/2", {0, 0}, {9, 16})};
    std::vector<PaintedSprite> ahead = SdlRenderer::SpritesOf(list, art::Sprites(), 1);
    ASSERT_EQ(ahead.size(), 3u) << "each sprite once";
    // Solid green stands in for the painted pictures: whatever shows green came from here.
    for (PaintedSprite& p : ahead) {
        p.image = RgbaImage(p.width, p.height);
        for (size_t i = 0; i < p.image.rgba.size(); i += 4) p.image.rgba[i + 1] = p.image.rgba[i + 3] = 255;
    }
    offscreen->renderer().PaintedAhead(std::move(ahead));
    list.items.pop_back();
    list.items.erase(list.items.begin() + 1);  // the board is not drawn: its image is left over
    list.items.push_back(Sprite("screw/1", {3, 5}, {1, 1}));
    ASSERT_TRUE(offscreen->Draw(list));
    RgbaImage img;
    ASSERT_TRUE(offscreen->ReadPixels(img));
    for (Vec2 at : {Vec2{-3, 3}, Vec2{2, -4}, Vec2{0, -6}}) {
        Rgb c = At(img, at);
        EXPECT_TRUE(c.g > 0.95f && c.r < 0.05f && c.b < 0.05f) << at.x << "," << at.y;
    }
    Rgb screw = At(img, {3, 5});
    EXPECT_FALSE(screw.g > 0.95f && screw.r < 0.05f) << "painted for itself";
    // After the first frames the leftovers are dropped: the board is painted when it comes.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(offscreen->Draw(list));
    list.items = {Sprite("board/3", {0, 0}, {5, 7})};
    ASSERT_TRUE(offscreen->Draw(list));
    ASSERT_TRUE(offscreen->ReadPixels(img));
    Rgb board = At(img, {0, 0});
    EXPECT_FALSE(board.g > 0.95f && board.r < 0.05f && board.b < 0.05f);
    offscreen->renderer().ReleaseCaches();
}

TEST_F(Renderer, SpritesNewToAFrameArePaintedSideBySideIntoTheSamePicture) {
    const std::vector<DrawItem> items = {Sprite("board/2", {0, 0}, {5, 6}),
                                         Sprite("plank/2.00,0.50/-0.60,0.00;0.60,0.00", {0, 1}, {2, 0.5f}),
                                         Sprite("screw/3", {-1, -1}, {1, 1}), Sprite("hole", {1, -1}, {1, 1}),
                                         Sprite("screw/3", {1, 2}, {1, 1})};
    // One new sprite a frame: each is painted where it is drawn.
    offscreen->renderer().ReleaseCaches();
    RendererStats start = offscreen->renderer().stats();
    for (const DrawItem& it : items) Draw({it});
    RgbaImage oneByOne = Draw(items);
    RendererStats after = offscreen->renderer().stats();
    EXPECT_EQ(after.spritesPaintedAhead, start.spritesPaintedAhead);
    // All new in one frame: painted side by side before it draws, each once, to the same pixels.
    offscreen->renderer().ReleaseCaches();
    RgbaImage together = Draw(items);
    RendererStats last = offscreen->renderer().stats();
    EXPECT_EQ(last.spritesPaintedAhead - after.spritesPaintedAhead, 4);
    EXPECT_EQ(last.spritesGenerated - after.spritesGenerated,
              after.spritesGenerated - start.spritesGenerated);
    EXPECT_TRUE(together.rgba == oneByOne.rgba);
    offscreen->renderer().ReleaseCaches();
}

TEST_F(Renderer, OnLowMemoryOnlyWhatTheLastFrameDidNotDrawIsReleased) {
    offscreen->renderer().ReleaseCaches();
    DrawItem label;
    label.kind = DrawKind::Text;
    label.text = "kept";
    label.fontPx = 30;
    label.size = {3, 1};
    DrawItem gone = label;
    gone.text = "gone";
    Draw({Sprite("screw/2", {0, 0}, {1, 1}), Sprite("icon_home", {2, 0}, {1, 1}), label, gone});
    RgbaImage img = Draw({Sprite("screw/2", {0, 0}, {1, 1}), label});
    RendererStats before = offscreen->renderer().stats();
    EXPECT_EQ(offscreen->renderer().ReleaseUnused(), 2) << "the icon and one text";
    RendererStats after = offscreen->renderer().stats();
    EXPECT_EQ(after.spriteTextures, before.spriteTextures - 1);
    EXPECT_EQ(after.textTextures, before.textTextures - 1);
    // The next frame shows the same without painting anything again.
    RgbaImage again = Draw({Sprite("screw/2", {0, 0}, {1, 1}), label});
    EXPECT_EQ(offscreen->renderer().stats().spritesGenerated, after.spritesGenerated);
    EXPECT_TRUE(again.rgba == img.rgba);
    offscreen->renderer().ReleaseCaches();
}

TEST(RendererDetail, SpritesArePaintedForTheSizeTheWindowShowsThem) {
    struct Case {
        int w, h;
        float detail;
    };
    // The layout is 720 x 1280, letterboxed: the smaller of the two scales counts.
    const Case cases[] = {{720, 1280, 1},     {1080, 1920, 1.5f},  {1440, 2560, 2},  {4000, 8000, 3},
                          {450, 800, 0.625f}, {400, 1280, 0.625f}, {360, 640, 0.5f}, {100, 100, 0.5f},
                          {700, 1280, 1},     {0, 800, 1}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(SdlRenderer::DetailForPixels(c.w, c.h), c.detail) << c.w << " x " << c.h;

    // At the default window's detail a board, a background and a button are painted at the size they
    // cover. A button is never painted above its design size: a larger window stretches it.
    DrawList list;
    list.items = {Sprite("bg/2", {0, 0}, {9, 16}), Sprite("board/3", {0, 0}, {5, 7}),
                  Sprite("button", {0, 0}, {3, 1})};
    auto full = SdlRenderer::SpritesOf(list, art::Sprites(), 1);
    auto small = SdlRenderer::SpritesOf(list, art::Sprites(), SdlRenderer::DetailForPixels(450, 800));
    auto large = SdlRenderer::SpritesOf(list, art::Sprites(), 2);
    ASSERT_EQ(full.size(), 3u);
    ASSERT_EQ(small.size(), 3u);
    ASSERT_EQ(large.size(), 3u);
    for (size_t i = 0; i < full.size(); ++i) {
        EXPECT_NEAR(small[i].width, full[i].width * 0.625f, 8) << full[i].name;
        EXPECT_NEAR(small[i].height, full[i].height * 0.625f, 8) << full[i].name;
    }
    EXPECT_EQ(large[2].width, full[2].width);
    EXPECT_EQ(large[2].height, full[2].height);

    // A picture drawn well below its design size is painted at a half or a 1/sqrt(2) of it, never below
    // the size it is drawn at.
    const SpriteInfo icon = art::Sprites().Info("icon_pause");
    struct Step {
        float drawn, painted;
    };
    for (const Step& st :
         {Step{0.3f, 0.5f}, Step{0.5f, 0.5f}, Step{0.6f, 0.7071f}, Step{0.75f, 1}, Step{2, 1}}) {
        int w = 0, h = 0;
        SdlTextureCache::PaintSize(icon, icon.width * st.drawn, icon.height * st.drawn, 1, w, h);
        EXPECT_NEAR(w, icon.width * st.painted, 1) << st.drawn;
        EXPECT_GE(w, std::min<float>(icon.width, icon.width * st.drawn) - 0.5f) << st.drawn;
    }
}

TEST_F(Renderer, APictureDrawnLargerThanItWasPaintedForIsPaintedAgainLargerAndOnlyThen) {
    const RendererStats start = offscreen->renderer().stats();
    // A tenth of a unit is far below the icon's design size; a unit is above it.
    Draw({Sprite("icon_retry", {0, 0}, {0.1f, 0.1f})});
    Draw({Sprite("icon_retry", {0, 0}, {0.12f, 0.12f})});
    const RendererStats small = offscreen->renderer().stats();
    EXPECT_EQ(small.spritesGenerated - start.spritesGenerated, 1);
    RgbaImage big = Draw({Sprite("icon_retry", {0, 0}, {1, 1})});
    Draw({Sprite("icon_retry", {0, 0}, {0.1f, 0.1f})});
    const RendererStats after = offscreen->renderer().stats();
    EXPECT_EQ(after.spritesGenerated - small.spritesGenerated, 1) << "painted again once, larger";
    EXPECT_EQ(after.spriteTextures, small.spriteTextures) << "in the place of the smaller one";
    // The large draw shows the icon.
    EXPECT_FALSE(IsClear(At(big, {0, 0})));
}

TEST(RendererWindow, BarsAroundALetterboxedLayoutAreADarkerShadeAndAWholeOneIsJustTheClearColour) {
    sdltest::UseDummyDrivers();
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    const Color clear{0.4f, 0.6f, 0.8f, 1};
    struct Case {
        int w, h;
        bool bars;
    };
    for (const Case& c : {Case{360, 640, false}, Case{500, 640, true}}) {
        SCOPED_TRACE(c.w);
        SDL_Window* window = SDL_CreateWindow("letterbox", 0, 0, c.w, c.h, SDL_WINDOW_HIDDEN);
        ASSERT_TRUE(window) << SDL_GetError();
        SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        ASSERT_TRUE(r) << SDL_GetError();
        SDL_RenderSetLogicalSize(r, static_cast<int>(kScreenWidth), static_cast<int>(kScreenHeight));
        {
            SdlRenderer renderer(r, art::Sprites());
            DrawList list;
            list.clear = clear;
            renderer.Draw(list);
        }
        std::vector<uint8_t> px(static_cast<size_t>(c.w) * c.h * 4);
        SDL_RenderSetLogicalSize(r, 0, 0);
        ASSERT_EQ(SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, px.data(), c.w * 4), 0)
            << SDL_GetError();
        auto green = [&](int x, int y) { return px[(static_cast<size_t>(y) * c.w + x) * 4 + 1] / 255.0f; };
        EXPECT_NEAR(green(c.w / 2, c.h / 2), 0.6f, 0.01f);
        EXPECT_NEAR(green(2, c.h / 2), c.bars ? 0.6f * 0.55f : 0.6f, 0.01f);
        SDL_DestroyRenderer(r);
        SDL_DestroyWindow(window);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
