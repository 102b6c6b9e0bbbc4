/*
 * Defines which sprite names are valid and what each one means. ParsePlankName and IndexedName
 * decode names that carry data, and GetSpriteInfo tries them and the fixed names in turn to fill
 * in size, fit, shadow and blending. PlankName writes the form that ParsePlankName reads, so a
 * change to one must be matched in the other. FixedSpriteNames lists the names that need no plank
 * shape, sharing kUiNames with GetSpriteInfo.
 */
#include "art/SpriteNames.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace pf::art {

namespace {
// Reads a float at `p`, requiring the next character to be `end` (or the end of text when end is 0).
bool ReadFloat(const char*& p, char end, float& out) {
    char* stop = nullptr;
    out = std::strtof(p, &stop);
    // No number leaves stop at p; "inf", "nan" and overflowing values fail the finite test. With
    // end 0 the last test demands the terminator itself.
    if (stop == p || !std::isfinite(out) || *stop != end) return false;
    // The cursor moves only on success and never steps past the terminator, though out is written
    // even on failure.
    p = stop + (end ? 1 : 0);
    return true;
}

// A name added here also needs a branch in GetSpriteInfo, unless it starts with icon_, which that
// function already looks up in this list.
const std::vector<std::string> kUiNames = {
    "panel",       "button",         "button_green",   "button_red",      "button_blue", "badge",
    "bar_bg",      "bar_fill",       "hand",           "white",           "icon_ticket", "icon_cash",
    "icon_undo",   "icon_unscrew",   "icon_unlock",    "icon_retry",      "icon_pause",  "icon_settings",
    "icon_home",   "icon_shop",      "icon_skin",      "icon_calendar",   "icon_sound",  "icon_music",
    "icon_haptic", "star",           "check",          "icon_play",       "day_ring",    "day_cell",
    "danger_glow", "icon_sound_off", "icon_music_off", "icon_haptic_off", "icon_hint",   "hint_ring"};
}  // namespace

// Reads "plank/W,H/" followed by x,y pairs separated by semicolons. "plank/2,1/" is valid and has
// no holes, but the slash after the height is required.
std::optional<PlankShape> ParsePlankName(const std::string& name) {
    const std::string prefix = "plank/";
    if (name.size() > 4096 || name.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
    PlankShape s;
    const char* p = name.c_str() + prefix.size();
    if (!ReadFloat(p, ',', s.width) || !ReadFloat(p, '/', s.height)) return std::nullopt;
    if (!(s.width > 0 && s.width <= 20 && s.height > 0 && s.height <= 20)) return std::nullopt;
    while (*p) {
        Vec2 h;
        if (!ReadFloat(p, ',', h.x)) return std::nullopt;
        char* stop = nullptr;
        h.y = std::strtof(p, &stop);
        // The y value may end at a semicolon or at the end of the text, which is why ReadFloat,
        // with its single end character, is not used for it.
        if (stop == p || !std::isfinite(h.y) || (*stop != ';' && *stop != 0)) return std::nullopt;
        // After the last hole p stays on the terminator, which ends the loop.
        p = *stop ? stop + 1 : stop;
        s.holes.push_back(h);
        // Tested after the push, so 64 holes are accepted and the 65th rejects the whole name.
        if (s.holes.size() > 64) return std::nullopt;
        if (*p == 0 && stop[0] == ';') return std::nullopt;  // a trailing separator names no hole
    }
    return s;
}

// A 3 x 1.5 plank with holes at (-1, 0) and (1, 0) becomes "plank/3.00,1.50/-1.00,0.00;1.00,0.00".
// Values are rounded to two decimals, so shapes that differ by less can share a name. The limits
// of ParsePlankName are not checked here: a side over 20 or more than 64 holes gives a name it
// rejects.
std::string PlankName(const PlankShape& shape) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "plank/%.2f,%.2f/", shape.width, shape.height);
    std::string out = buf;
    for (size_t i = 0; i < shape.holes.size(); ++i) {
        std::snprintf(buf, sizeof buf, "%s%.2f,%.2f", i ? ";" : "", shape.holes[i].x, shape.holes[i].y);
        out += buf;
    }
    return out;
}

// Returns the index from "kind/index" when it lies in [0, count). Callers test whether a value is
// present, so index 0 counts as a match.
std::optional<int> IndexedName(const std::string& name, const std::string& kind, int count) {
    // The length test guarantees a slash position and at least one character after it. Since the
    // slash must follow the kind directly, "screw" does not match "screw_inner/0", and callers may
    // try the kinds in any order.
    if (name.size() < kind.size() + 2 || name.compare(0, kind.size(), kind) != 0 || name[kind.size()] != '/')
        return std::nullopt;
    std::string digits = name.substr(kind.size() + 1);
    // Three digits at most keep atoi far from overflow.
    if (digits.empty() || digits.size() > 3 || !std::all_of(digits.begin(), digits.end(), ::isdigit))
        return std::nullopt;
    int n = std::atoi(digits.c_str());
    // Converting back allows one spelling per index: "07" reads as 7, which prints as "7" and is
    // refused.
    if (n < 0 || n >= count || std::to_string(n) != digits) return std::nullopt;
    return n;
}

const std::vector<std::string>& FixedSpriteNames() {
    // Built once on the first call, which C++ makes safe across threads; later calls return the
    // same vector.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v;
        for (int i = 0; i < kBoardSkins; ++i) v.push_back("board/" + std::to_string(i));
        for (int i = 0; i < kBackgrounds; ++i) v.push_back("bg/" + std::to_string(i));
        v.push_back("hole");
        v.push_back("lock");
        v.push_back("highlight");
        v.push_back("lift_mark");
        for (int i = 0; i < kDailyElements; ++i) v.push_back("hole_daily/" + std::to_string(i));
        for (int i = 0; i < kScrewSkins; ++i) v.push_back("screw/" + std::to_string(i));
        for (int i = 0; i < kScrewSkins; ++i) v.push_back("screw_inner/" + std::to_string(i));
        for (int i = 0; i < kDailyElements; ++i) v.push_back("screw_daily/" + std::to_string(i));
        for (int i = 0; i < kDailyElements; ++i) v.push_back("screw_inner_daily/" + std::to_string(i));
        for (const char* n : {"dog", "dog_free", "cage", "cage_open"}) v.push_back(n);
        v.insert(v.end(), kUiNames.begin(), kUiNames.end());
        for (const char* n : {"fx/spark", "fx/ring", "fx/confetti", "fx/star"}) v.push_back(n);
        return v;
    }();
    return names;
}

// The first matching branch fills the result and returns. A name that matches none gets the
// defaults of SpriteInfo back, and MakeSprite relies on the known flag to tell the two apart.
SpriteInfo GetSpriteInfo(const std::string& name) {
    SpriteInfo s;
    auto stretch = [&](int w, int h) {
        s.known = true;
        s.fit = SpriteFit::Stretch;
        s.width = w;
        s.height = h;
    };
    auto nine = [&](int w, int h, int border) {
        s.known = true;
        s.fit = SpriteFit::NineSlice;
        s.width = w;
        s.height = h;
        s.border = border;
    };
    auto shadow = [&](float blur, float dx, float dy, float alpha) {
        s.shadow = true;
        s.shadowBlur = blur;
        s.shadowOffset = {dx, dy};
        s.shadowAlpha = alpha;
    };
    if (auto plank = ParsePlankName(name)) {
        // Rounds the plank's size to whole pixels, then holds each side to 4..2048, so a very thin
        // plank still has some pixels to paint.
        stretch(std::clamp(static_cast<int>(std::lround(plank->width * kPlankPixelsPerUnit)), 4, 2048),
                std::clamp(static_cast<int>(std::lround(plank->height * kPlankPixelsPerUnit)), 4, 2048));
        shadow(7, 3, 9, 0.38f);
        return s;
    }
    if (IndexedName(name, "board", kBoardSkins)) {
        // Boards skip the stretch helper because they have no texture size of their own; the
        // caller chooses one.
        s.known = true;
        s.fit = SpriteFit::Sized;
        shadow(14, 0, 12, 0.45f);
        return s;
    }
    if (IndexedName(name, "bg", kBackgrounds)) {
        stretch(360, 640);
        return s;
    }
    if (name == "hole" || name == "lock" || IndexedName(name, "hole_daily", kDailyElements)) {
        stretch(128, 128);
        return s;
    }
    if (name == "highlight" || name == "lift_mark") {
        stretch(128, 128);
        return s;
    }
    if (IndexedName(name, "screw", kScrewSkins) || IndexedName(name, "screw_daily", kDailyElements)) {
        stretch(128, 128);
        shadow(4, 2, 5, 0.45f);
        return s;
    }
    if (IndexedName(name, "screw_inner", kScrewSkins) ||
        IndexedName(name, "screw_inner_daily", kDailyElements)) {
        stretch(128, 128);
        return s;
    }
    if (name == "dog" || name == "dog_free" || name == "cage" || name == "cage_open") {
        stretch(256, 256);
        shadow(8, 0, 8, 0.3f);
        return s;
    }
    if (name == "panel") {
        // The border must stay below half the shorter side so that a stretchable middle remains:
        // here 192 - 2 * 76 leaves 40 pixels, and for the bars 64 - 2 * 31 leaves 2.
        nine(192, 192, 76);
        return s;
    }
    if (name == "button" || name == "button_green" || name == "button_red" || name == "button_blue") {
        nine(192, 128, 60);
        return s;
    }
    if (name == "badge") {
        nine(96, 96, 46);
        return s;
    }
    if (name == "bar_bg" || name == "bar_fill") {
        nine(96, 64, 31);
        return s;
    }
    if (name == "danger_glow") {
        stretch(180, 320);
        return s;
    }
    if (name == "white") {
        stretch(8, 8);
        return s;
    }
    if (name == "hand") {
        stretch(256, 256);
        return s;
    }
    if (name.rfind("icon_", 0) == 0 || name == "star" || name == "check" || name == "day_ring" ||
        name == "day_cell" || name == "hint_ring") {
        // The icon_ prefix alone is not enough: a name such as "icon_foo" is absent from the list
        // and is returned with the defaults, so it stays unknown.
        if (std::find(kUiNames.begin(), kUiNames.end(), name) != kUiNames.end()) stretch(128, 128);
        return s;
    }
    if (name == "fx/spark" || name == "fx/ring" || name == "fx/confetti" || name == "fx/star") {
        stretch(64, 64);
        // Only the spark and the ring are marked additive; confetti and stars keep ordinary
        // blending.
        s.additive = name == "fx/spark" || name == "fx/ring";
        return s;
    }
    return s;
}

}  // namespace pf::art
