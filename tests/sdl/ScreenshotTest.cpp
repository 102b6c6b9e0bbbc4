// Headless pictures of a scene made of platform objects: the PNG is written, reads back at the layout's
// size, is not blank, and each screw's colour sits where the camera puts the screw.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/render/DrawList.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/sdl/Screenshot.h"
#include "platform/ui/UiElements.h"
#include "tests/platform/storage/TempDir.h"
#include "tests/sdl/SdlTestSupport.h"

using namespace pf;
using sdltest::Rgb;

namespace {

enum class Hue { Red, Green, Blue };

// A hue has to beat both other channels by a margin, so grey steel or a pale highlight passes for
// none of the three, and no colour passes for two. Blue needs only 0.05 over green but 0.25 over
// red, which lets a sky blue through.
bool Shows(Rgb c, Hue h) {
    switch (h) {
        case Hue::Red:
            return c.r > c.g + 0.25f && c.r > c.b + 0.25f;
        case Hue::Green:
            return c.g > c.r + 0.15f && c.g > c.b + 0.15f;
        case Hue::Blue:
            return c.b > c.r + 0.25f && c.b > c.g + 0.05f;
    }
    return false;
}

struct ScrewCase {
    const char* sprite;
    Vec3 position;
    Hue hue;
};

// Positions are world units with y up. The green screw sits on the tilted plank: 0.4 along a plank
// turned by 15 degrees is about (0.39, 0.10), and added to the plank's centre (0.2, 0.6) that
// gives roughly (0.6, 0.7). Moving or turning the plank in SetUp means moving this screw too.
const ScrewCase kScrews[] = {
    {"screw_daily/3", {-1.3f, -1.8f, 0}, Hue::Red},
    {"screw_daily/1", {1.5f, 2.4f, 0}, Hue::Blue},
    {"screw_daily/2", {0.6f, 0.7f, 0}, Hue::Green},  // on the plank
};
constexpr float kScrewSize = 0.5f;

class ScreenshotScene : public ::testing::Test {
  protected:
    void SetUp() override {
        sdltest::UseDummyDrivers();
        GameObject& board = engine.CreateObject("Board");
        board.SetPosition({0, -0.3f, 0});
        board.AddComponent<SpriteRenderer>("board/2", Vec2{5, 7}, 0);
        GameObject& plank = engine.CreateObject("Plank");
        plank.SetPosition({0.2f, 0.6f, 0});
        plank.SetEulerAngles({0, 0, 15});
        plank.AddComponent<SpriteRenderer>("plank/3.40,0.60/-1.20,0.00;0.40,0.00", Vec2{3.4f, 0.6f}, 1);
        for (const ScrewCase& s : kScrews) {
            GameObject& screw = engine.CreateObject(s.sprite);
            screw.SetPosition(s.position);
            screw.AddComponent<SpriteRenderer>(s.sprite, Vec2{kScrewSize, kScrewSize}, 5);
        }
        GameObject& title = engine.CreateObject("Title");
        title.SetPosition(UiPx(360, 100));
        title.AddComponent<UIElement>(UiSize(500, 80));
        title.AddComponent<Text>("Level 3", 48.0f, Color{1, 1, 1, 1});
        engine.Frame(1.0 / 60);
    }
    Engine engine;
};

}  // namespace

TEST_F(ScreenshotScene, SavesAPngWhoseScrewsSitWhereTheCameraPutsThem) {
    DrawList list = BuildDrawList(engine);
    // One item for each object of the scene: the board, the plank, three screws and the title.
    ASSERT_EQ(list.items.size(), 6u);
    const pftest::TempDir dir;
    std::string path = (dir / "scene.png").string(), error;
    ASSERT_TRUE(SaveScreenshot(art::Sprites(), list, path, error)) << error;
    RgbaImage img;
    ASSERT_TRUE(LoadPng(path, img, error)) << error;
    // Without a window size the picture has the layout's own size.
    ASSERT_EQ(img.width, 720);
    ASSERT_EQ(img.height, 1280);

    // Not blank: the board and the clear colour differ, and the picture has real contrast.
    float lo = 1, hi = 0;
    // Every seventh pixel both ways is enough for a contrast check: 103 columns by 183 rows
    // instead of 921,600 reads.
    for (int y = 0; y < img.height; y += 7)
        for (int x = 0; x < img.width; x += 7) {
            float l = sdltest::Luma(sdltest::At(img, x, y));
            lo = std::min(lo, l), hi = std::max(hi, l);
        }
    EXPECT_GT(hi - lo, 0.5f);

    const float ppu = list.camera.pixelsPerUnit();
    for (const ScrewCase& s : kScrews) {
        SCOPED_TRACE(s.sprite);
        Vec2 px = list.camera.WorldToScreen(s.position);
        // The coloured cap is the ring between the symbol and the steel rim.
        float r = kScrewSize * ppu / 2;
        Rgb cap = sdltest::RingMean(img, px.x, px.y, r * 0.42f, r * 0.55f);
        EXPECT_TRUE(Shows(cap, s.hue)) << cap.r << " " << cap.g << " " << cap.b;
        // A screw's width away there is none of its colour.
        for (Vec2 off : {Vec2{2.2f * r, 0}, Vec2{0, 2.2f * r}, Vec2{-2.2f * r, 0}}) {
            // The offset is 2.2 radii and the ring reaches 0.55 of a radius, so no sample comes
            // nearer than 1.65 radii to the screw's centre, well clear of its rim.
            Rgb away = sdltest::RingMean(img, px.x + off.x, px.y + off.y, r * 0.42f, r * 0.55f);
            EXPECT_FALSE(Shows(away, s.hue)) << "at offset " << off.x << "," << off.y;
        }
    }

    // The title is drawn in white over the background near the top.
    Vec2 t = list.camera.WorldToScreen(UiPx(360, 100));
    int bright = 0;
    // The box is 240 by 50 pixels, 12,000 in all, and fewer than 2 percent of them must be nearly
    // white. That leaves room for thin strokes and soft glyph edges, which stay under the 0.9
    // limit.
    for (int y = static_cast<int>(t.y) - 25; y < t.y + 25; ++y)
        for (int x = static_cast<int>(t.x) - 120; x < t.x + 120; ++x)
            bright += sdltest::Luma(sdltest::At(img, x, y)) > 0.9f;
    EXPECT_GT(bright, 200);
}

TEST_F(ScreenshotScene, ReportsAnUnwritablePath) {
    std::string error;
    // The folder does not exist, so the write has to fail with a reason rather than report a
    // picture that was never saved.
    EXPECT_FALSE(SaveScreenshot(art::Sprites(), BuildDrawList(engine), "/nonexistent-dir/x/shot.png", error));
    EXPECT_FALSE(error.empty());
    RgbaImage img;
    EXPECT_FALSE(LoadPng("/nonexistent-dir/x/shot.png", img, error));
}

TEST_F(ScreenshotScene, AtAWindowSizeTheLayoutIsLetterboxedAsTheWindowShowsIt) {
    // One list serves all three window sizes, since the scaling and the bars are applied when the
    // picture is saved.
    const DrawList list = BuildDrawList(engine);
    // The smaller of the two ratios sets the scale, and the space left over is split between two
    // bars. For 390x844 the scale is 390/720 = 0.542, the layout is 693 high and each bar is (844
    // - 693) / 2, about 75. For 800x800 the scale is 0.625, the layout is 450 wide and each side
    // bar is 175. 450x800 has the layout's own shape.
    const struct {
        int w, h;
        int barTop, barLeft;  // the letterbox bars' thickness
    } windows[] = {{450, 800, 0, 0}, {390, 844, 75, 0}, {800, 800, 0, 175}};
    const pftest::TempDir dir;
    for (const auto& win : windows) {
        SCOPED_TRACE(std::to_string(win.w) + "x" + std::to_string(win.h));
        std::string path = (dir / "window.png").string(), error;
        ASSERT_TRUE(SaveScreenshot(art::Sprites(), list, path, error, win.w, win.h)) << error;
        RgbaImage img;
        ASSERT_TRUE(LoadPng(path, img, error)) << error;
        ASSERT_EQ(img.width, win.w);
        ASSERT_EQ(img.height, win.h);
        const float scale = std::min(win.w / 720.0f, win.h / 1280.0f);
        // The bars in the darker shade of the clear colour; none where the layout covers the window.
        Rgb corner = sdltest::At(img, 1, 1);
        Rgb bar{list.clear.r * 0.55f, list.clear.g * 0.55f, list.clear.b * 0.55f};
        const bool bars = win.barTop > 0 || win.barLeft > 0;
        // The comparison works both ways: with bars the corner must match the darker shade, and
        // without them it must not, because the layout itself reaches the corner.
        EXPECT_EQ(std::fabs(corner.r - bar.r) < 0.01f && std::fabs(corner.b - bar.b) < 0.01f, bars);
        if (win.barTop) {
            EXPECT_GT(
                std::fabs(sdltest::Luma(sdltest::At(img, win.w / 2, win.barTop + 2)) - sdltest::Luma(bar)),
                0.02f)
                << "the layout starts under the bar";
        }
        // Each screw where the window shows it.
        for (const ScrewCase& s : kScrews) {
            SCOPED_TRACE(s.sprite);
            Vec2 px = list.camera.WorldToScreen(s.position);
            float r = kScrewSize * list.camera.pixelsPerUnit() / 2 * scale;
            // A layout point lands at the bar's thickness plus its scaled position: x = 360 in the
            // 800x800 window is 175 + 360 * 0.625 = 400, the middle. The radius shrinks by the
            // same scale, so the ring still falls on the cap.
            Rgb cap = sdltest::RingMean(img, win.barLeft + px.x * scale, win.barTop + px.y * scale, r * 0.42f,
                                        r * 0.55f);
            EXPECT_TRUE(Shows(cap, s.hue)) << cap.r << " " << cap.g << " " << cap.b;
        }
    }
}
