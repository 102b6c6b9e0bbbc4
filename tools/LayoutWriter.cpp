/*
 * Turns a level layout into JSON text, built up in one string stream and returned as a string.
 * Fields equal to those of a default-built layout are mostly skipped, so the text stays short and
 * shows what is special about a level. Small helpers format numbers, points and quoted names, and
 * a shared list printer lays out planks, holes and screws from a callback that renders one item.
 */
#include "tools/LayoutWriter.h"

#include <cmath>
#include <cstdio>
#include <sstream>

namespace {

// Rounds to four decimals, then trims the fixed-width text: 2.5 goes through "2.5000" to "2.5",
// and 100 through "100.0000" and "100." to "100". The decimal point stops the trimming, so zeros
// of the whole part survive.
std::string Num(float v) {
    double r = std::round(static_cast<double>(v) * 10000.0) / 10000.0;
    if (r == 0) r = 0;  // no "-0"
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4f", r);
    std::string s = buf;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s;
}

std::string Pair(pf::Vec2 v) {
    // Appended piece by piece: "[" + Num(...) trips a false -Wstringop-overflow of GCC 12 at -O3.
    std::string out = "[";
    out += Num(v.x);
    out += ", ";
    out += Num(v.y);
    out += "]";
    return out;
}

std::string Quote(const std::string& s) {
    return "\"" + s + "\"";
}

std::string Points(const std::vector<pf::Vec2>& pts) {
    std::string s = "[";
    for (size_t i = 0; i < pts.size(); ++i) s += (i ? ", " : "") + Pair(pts[i]);
    return s + "]";
}

// JSON allows no trailing comma, so the last item gets none, and `last` drops the one after the
// closing bracket for the final list of the object.
template <class T, class F>
void List(std::ostringstream& out, const char* name, const std::vector<T>& items, F line, bool last) {
    out << "  " << Quote(name) << ": [\n";
    for (size_t i = 0; i < items.size(); ++i)
        out << "    " << line(items[i]) << (i + 1 < items.size() ? "," : "") << "\n";
    out << "  ]" << (last ? "" : ",") << "\n";
}

}  // namespace

std::string LayoutJsonText(const LevelLayout& l) {
    const LevelLayout defaults;
    std::ostringstream out;
    out << "{\n  \"levelTime\": " << l.levelTime << ",\n";
    // An absent sprite is written as an explicit null, because leaving the field out stands for
    // the default board.
    if (!l.boardSprite) {
        out << "  \"board\": null,\n";
    } else if (*l.boardSprite != *defaults.boardSprite || !(l.boardPosition == defaults.boardPosition) ||
               !(l.boardSize == defaults.boardSize)) {
        // One differing value is enough to write all three, so the board entry is complete
        // whenever it appears.
        out << "  \"board\": {\"sprite\": " << Quote(*l.boardSprite)
            << ", \"position\": " << Pair(l.boardPosition) << ", \"size\": " << Pair(l.boardSize) << "},\n";
    }
    if (!(l.triggerCenter == defaults.triggerCenter) || !(l.triggerSize == defaults.triggerSize))
        out << "  \"triggerArea\": {\"position\": " << Pair(l.triggerCenter)
            << ", \"size\": " << Pair(l.triggerSize) << "},\n";
    if (l.hasDog) out << "  \"dog\": {\"position\": " << Pair(l.dogPosition) << "},\n";
    if (l.hasWinParticle)
        out << "  \"winParticle\": {\"position\": " << Pair(l.winParticlePosition) << "},\n";
    List(
        out, "planks", l.planks,
        [](const PlankDef& p) {
            std::string s = "{\"id\": " + Quote(p.id) + ", \"position\": " + Pair(p.position);
            if (p.rotation != 0) s += ", \"rotation\": " + Num(p.rotation);
            s += ", \"size\": " + Pair(p.size);
            if (!p.polygon.empty()) s += ", \"polygon\": " + Points(p.polygon);
            return s + ", \"markers\": " + Points(p.markers) + "}";
        },
        false);
    List(
        out, "holes", l.holes,
        [](const HoleDef& h) {
            std::string s = "{\"id\": " + Quote(h.id) + ", \"position\": " + Pair(h.position);
            if (h.locked) s += ", \"locked\": true";
            if (h.color != NutColor::White) s += ", \"color\": " + Quote(NutColorName(h.color));
            if (!h.pins.empty()) {
                s += ", \"pins\": [";
                for (size_t i = 0; i < h.pins.size(); ++i) s += (i ? ", " : "") + Quote(h.pins[i]);
                s += "]";
            }
            return s + "}";
        },
        false);
    // The yardstick for zOffset: a screw resting at the default offset gets no such field.
    const ScrewDef plain;
    List(
        out, "screws", l.screws,
        [&plain](const ScrewDef& s) {
            std::string t = "{\"id\": " + Quote(s.id) + ", \"hole\": " + Quote(s.hole);
            if (s.color != NutColor::White) t += ", \"color\": " + Quote(NutColorName(s.color));
            if (!(s.zOffset == plain.zOffset))
                t += ", \"zOffset\": [" + Num(s.zOffset.x) + ", " + Num(s.zOffset.y) + ", " +
                     Num(s.zOffset.z) + "]";
            return t + "}";
        },
        true);
    out << "}\n";
    return out.str();
}
