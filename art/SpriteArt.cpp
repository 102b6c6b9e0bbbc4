/*
 * Turns a sprite name into pixels. The SpriteInfo of the name picks the route: nine-slice art is
 * painted at its design size and then resampled, while other known sprites are painted at the
 * requested size through PaintBanded. On that second route PaintNamed chooses the painter from the
 * form of the name, and it may run on several threads for one picture, so it keeps no state
 * outside its canvas.
 */
#include "art/SpriteArt.h"

#include <algorithm>
#include <cmath>

#include "art/ArtCommon.h"
#include "art/Noise.h"

namespace pf::art {

bool IsKnownSprite(const std::string& name) {
    return GetSpriteInfo(name).known;
}

// Target sizes below 1 are raised to 1. An empty source returns early, because the clamps below
// need at least one source row and column.
RgbaImage Resize(const RgbaImage& src, int w, int h) {
    RgbaImage out(std::max(w, 1), std::max(h, 1));
    if (src.empty()) return out;
    for (int y = 0; y < out.height; ++y) {
        // Maps pixel centres, not corners: shrinking 4 rows to 2 puts row 0 at 0.5 * 4 / 2 - 0.5 =
        // 0.5, midway between source rows 0 and 1. Enlarging 2 rows to 4 gives -0.25, which the
        // clamp lifts to 0.
        float sy = std::clamp((y + 0.5f) * src.height / out.height - 0.5f, 0.0f, src.height - 1.0f);
        int y0 = static_cast<int>(sy), y1 = std::min(y0 + 1, src.height - 1);
        float ty = sy - y0;
        for (int x = 0; x < out.width; ++x) {
            float sx = std::clamp((x + 0.5f) * src.width / out.width - 0.5f, 0.0f, src.width - 1.0f);
            int x0 = static_cast<int>(sx), x1 = std::min(x0 + 1, src.width - 1);
            float tx = sx - x0;
            // Weight colours by alpha so transparent texels do not darken the edges.
            float acc[4] = {0, 0, 0, 0};
            const uint8_t* q[4] = {src.at(x0, y0), src.at(x1, y0), src.at(x0, y1), src.at(x1, y1)};
            float wgt[4] = {(1 - tx) * (1 - ty), tx * (1 - ty), (1 - tx) * ty, tx * ty};
            for (int i = 0; i < 4; ++i) {
                // Halfway between opaque red and transparent black, the alpha sum is 127.5 and the
                // red sum 255 * 127.5, so the division below restores red 255 with alpha 128.
                float a = q[i][3] * wgt[i];
                acc[0] += q[i][0] * a, acc[1] += q[i][1] * a, acc[2] += q[i][2] * a, acc[3] += a;
            }
            uint8_t* o = out.at(x, y);
            for (int i = 0; i < 3; ++i)
                o[i] = acc[3] > 0 ? static_cast<uint8_t>(std::lround(acc[i] / acc[3])) : 0;
            o[3] = static_cast<uint8_t>(std::lround(acc[3]));
        }
    }
    return out;
}

namespace {
// Paints the named sprite over the whole canvas; false for a name no painter knows.
bool PaintNamed(Canvas& c, const std::string& name) {
    if (auto plank = ParsePlankName(name)) {
        // The seed depends on the name alone, so each band of one plank gets the same seed.
        PaintPlank(c, *plank, HashName(name.c_str()));
    } else if (auto n = IndexedName(name, "board", kBoardSkins)) {
        PaintBoard(c, *n);
    } else if (auto n = IndexedName(name, "bg", kBackgrounds)) {
        PaintBackground(c, *n);
    } else if (name == "hole") {
        // IndexedName never yields -1, which keeps the plain hole distinct from daily element 0.
        PaintHole(c, -1);
    } else if (auto n = IndexedName(name, "hole_daily", kDailyElements)) {
        PaintHole(c, *n);
    } else if (name == "lock") {
        PaintLock(c);
    } else if (name == "highlight") {
        PaintHighlight(c);
    } else if (name == "lift_mark") {
        PaintLiftMark(c);
    } else if (auto n = IndexedName(name, "screw", kScrewSkins)) {
        PaintScrew(c, *n, false);
    } else if (auto n = IndexedName(name, "screw_inner", kScrewSkins)) {
        PaintScrew(c, *n, true);
    } else if (auto n = IndexedName(name, "screw_daily", kDailyElements)) {
        PaintDailyScrew(c, *n, false);
    } else if (auto n = IndexedName(name, "screw_inner_daily", kDailyElements)) {
        PaintDailyScrew(c, *n, true);
    } else if (name == "dog" || name == "dog_free") {
        PaintDog(c, name == "dog_free");
    } else if (name == "cage" || name == "cage_open") {
        PaintCage(c, name == "cage_open");
    } else if (name.rfind("fx/", 0) == 0) {
        PaintFx(c, name);
    } else {
        return PaintIcon(c, name) || PaintUi(c, name);
    }
    return true;
}
}  // namespace

RgbaImage MakeSprite(const std::string& name, int w, int h) {
    w = std::clamp(w, 1, 4096);
    h = std::clamp(h, 1, 4096);
    SpriteInfo info = GetSpriteInfo(name);
    if (!info.known) return MakePlaceholder(w, h);
    if (info.fit == SpriteFit::NineSlice) {
        // Painted at its design size; resampled when another size is asked for.
        Canvas c(info.width, info.height);
        PaintUi(c, name);
        RgbaImage img = std::move(c).ToImage();
        return (w == info.width && h == info.height) ? img : Resize(img, w, h);
    }
    // Painted in bands when large (boards, backgrounds): the name is read again for each band.
    RgbaImage img = PaintBanded(w, h, [&name](Canvas& c) { return PaintNamed(c, name); });
    return img.empty() ? MakePlaceholder(w, h) : img;
}

RgbaImage MakeSprite(const std::string& name) {
    // GetSpriteInfo sets no width or height for Sized sprites, so they need a size here.
    SpriteInfo info = GetSpriteInfo(name);
    if (info.fit == SpriteFit::Sized) return MakeSprite(name, 512, 704);
    return MakeSprite(name, info.width, info.height);
}

}  // namespace pf::art
