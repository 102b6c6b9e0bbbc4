/*
 * Turns the JSON text of a layout into a LevelLayout, or throws LevelError at the first thing it
 * refuses. ParseLevel walks the parsed document through a Reader, whose helpers check a value's
 * type and range and add its place to the message. ReadPlank, ReadHole and ReadScrew build the
 * list entries, and CheckConsistency then compares the finished lists with each other.
 * LoadLevelFile puts ReadLevelText in front of this, while LevelFolderFiles just lists paths and
 * opens no layout.
 */
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>

#include "levels/LevelLayout.h"
#include "platform/core/JsonLimits.h"
#include "platform/storage/DataFiles.h"

using nlohmann::json;

namespace {

// Given both to the file read and to the JSON parser, so text that didn't come from a file meets
// the same limit.
constexpr size_t kMaxBytes = 256 * 1024;
constexpr int kMaxDepth = 12;
// Counted per array, not per file: planks, holes and screws may have 256 entries each, and so may
// the markers of one plank.
constexpr size_t kMaxPieces = 256;
constexpr float kMaxCoord = 1000.0f;

// Walks the document with a path for messages.
class Reader {
  public:
    explicit Reader(std::string source) : source_(std::move(source)) {}

    // Being noreturn, it lets callers go straight on to use what they checked, as Color does with
    // *c. An empty `where` stands for the top level and leaves out the place: "level_03.json:
    // missing "planks"".
    [[noreturn]] void Fail(const std::string& where, const std::string& why) const {
        throw LevelError(source_ + ": " + (where.empty() ? "" : where + ": ") + why);
    }

    // The check must come before obj[key], because indexing a const json object with an absent key
    // is undefined. The reference points into the parsed document and is good as long as that
    // lives.
    const json& Need(const json& obj, const char* key, const std::string& where) const {
        if (!obj.contains(key)) Fail(where, std::string("missing \"") + key + "\"");
        return obj[key];
    }

    float Number(const json& v, const std::string& where) const {
        if (!v.is_number()) Fail(where, "expected a number");
        double d = v.get<double>();
        // Tested as a double, before the narrowing to float, so the limit applies to the number as
        // written. Exactly 1000 and -1000 pass.
        if (!std::isfinite(d) || std::fabs(d) > kMaxCoord) Fail(where, "number out of range");
        return static_cast<float>(d);
    }

    int Integer(const json& v, const std::string& where, int lo, int hi) const {
        // JSON numbers written with a fraction are floats to the parser, so 180.0 is refused where
        // 180 is accepted.
        if (!v.is_number_integer()) Fail(where, "expected an integer");
        auto i = v.get<long long>();
        if (i < lo || i > hi) Fail(where, "must be from " + std::to_string(lo) + " to " + std::to_string(hi));
        return static_cast<int>(i);
    }

    bool Bool(const json& v, const std::string& where) const {
        if (!v.is_boolean()) Fail(where, "expected true or false");
        return v.get<bool>();
    }

    std::string String(const json& v, const std::string& where) const {
        if (!v.is_string()) Fail(where, "expected a string");
        auto s = v.get<std::string>();
        if (s.empty() || s.size() > 64) Fail(where, "must be 1 to 64 characters");
        return s;
    }

    pf::Vec2 Vec2(const json& v, const std::string& where) const {
        if (!v.is_array() || v.size() != 2) Fail(where, "expected [x, y]");
        return {Number(v[0], where + "[0]"), Number(v[1], where + "[1]")};
    }

    pf::Vec3 Vec3(const json& v, const std::string& where) const {
        if (!v.is_array() || v.size() != 3) Fail(where, "expected [x, y, z]");
        return {Number(v[0], where + "[0]"), Number(v[1], where + "[1]"), Number(v[2], where + "[2]")};
    }

    const json& Array(const json& v, const std::string& where) const {
        if (!v.is_array()) Fail(where, "expected an array");
        if (v.size() > kMaxPieces) Fail(where, "more than " + std::to_string(kMaxPieces) + " entries");
        return v;
    }

    NutColor Color(const json& v, const std::string& where) const {
        if (!v.is_string()) Fail(where, "expected a colour name");
        auto c = ParseNutColor(v.get<std::string>());
        if (!c) Fail(where, "unknown colour \"" + v.get<std::string>() + "\"");
        return *c;
    }

    // Reads every element of an array with `read(element, place)`.
    template <class F>
    void Each(const json& v, const std::string& where, F read) const {
        // Array() refuses a non-array or an overlong one before the first element is read. Places
        // nest through `where`: the second marker of the third plank is reported as
        // "planks[2].markers[1]".
        const json& a = Array(v, where);
        for (size_t i = 0; i < a.size(); ++i) read(a[i], where + "[" + std::to_string(i) + "]");
    }

    void Object(const json& v, const std::string& where) const {
        if (!v.is_object()) Fail(where, "expected an object");
    }

  private:
    std::string source_;
};

PlankDef ReadPlank(const Reader& r, const json& j, const std::string& at) {
    r.Object(j, at);
    PlankDef p;
    p.id = r.String(r.Need(j, "id", at), at + ".id");
    p.position = r.Vec2(r.Need(j, "position", at), at + ".position");
    if (j.contains("rotation")) p.rotation = r.Number(j["rotation"], at + ".rotation");
    p.size = r.Vec2(r.Need(j, "size", at), at + ".size");
    // Both sides must be above 0.05, so a very thin plank is refused as well as a zero or negative
    // one.
    if (p.size.x <= 0.05f || p.size.y <= 0.05f) r.Fail(at + ".size", "must be positive");
    if (j.contains("polygon")) {
        const json& poly = r.Array(j["polygon"], at + ".polygon");
        if (poly.size() < 3 || poly.size() > 8) r.Fail(at + ".polygon", "needs 3 to 8 points");
        r.Each(poly, at + ".polygon",
               [&](const json& pt, const std::string& place) { p.polygon.push_back(r.Vec2(pt, place)); });
    }
    // The key is required, but an empty array passes and gives a plank without markers.
    r.Each(r.Need(j, "markers", at), at + ".markers",
           [&](const json& m, const std::string& place) { p.markers.push_back(r.Vec2(m, place)); });
    return p;
}

HoleDef ReadHole(const Reader& r, const json& j, const std::string& at) {
    r.Object(j, at);
    HoleDef h;
    h.id = r.String(r.Need(j, "id", at), at + ".id");
    h.position = r.Vec2(r.Need(j, "position", at), at + ".position");
    if (j.contains("locked")) h.locked = r.Bool(j["locked"], at + ".locked");
    if (j.contains("color")) h.color = r.Color(j["color"], at + ".color");
    if (j.contains("pins")) {
        r.Each(j["pins"], at + ".pins",
               [&](const json& pin, const std::string& place) { h.pins.push_back(r.String(pin, place)); });
    }
    return h;
}

ScrewDef ReadScrew(const Reader& r, const json& j, const std::string& at) {
    r.Object(j, at);
    ScrewDef s;
    s.id = r.String(r.Need(j, "id", at), at + ".id");
    const json& hole = r.Need(j, "hole", at);
    // Caught ahead of String() so that a list of holes gets a message about the rule instead of
    // "expected a string".
    if (hole.is_array()) r.Fail(at + ".hole", "a screw sits in exactly one hole");
    s.hole = r.String(hole, at + ".hole");
    if (j.contains("color")) s.color = r.Color(j["color"], at + ".color");
    if (j.contains("zOffset")) s.zOffset = r.Vec3(j["zOffset"], at + ".zOffset");
    return s;
}

template <class T>
void UniqueIds(const Reader& r, const std::vector<T>& items, const std::string& list) {
    std::set<std::string> seen;
    for (size_t i = 0; i < items.size(); ++i)
        if (!seen.insert(items[i].id).second)
            r.Fail(list + "[" + std::to_string(i) + "].id", "duplicate id \"" + items[i].id + "\"");
}

// Runs on complete lists, since screws name holes and holes name planks. Ids are proven unique
// first, so that a name found later can mean one entry only. The screw loop must precede the hole
// loop, which relies on `used` being full.
void CheckConsistency(const Reader& r, const LevelLayout& l) {
    UniqueIds(r, l.planks, "planks");
    UniqueIds(r, l.holes, "holes");
    UniqueIds(r, l.screws, "screws");
    std::set<std::string> used;
    for (size_t i = 0; i < l.screws.size(); ++i) {
        const ScrewDef& s = l.screws[i];
        std::string at = "screws[" + std::to_string(i) + "].hole";
        if (!l.FindHole(s.hole)) r.Fail(at, "unknown hole \"" + s.hole + "\"");
        // insert() reports false for a hole already taken: if screws[0] and screws[1] both name
        // "h1", the second is refused at "screws[1].hole".
        if (!used.insert(s.hole).second) r.Fail(at, "hole \"" + s.hole + "\" already holds a screw");
    }
    for (size_t i = 0; i < l.holes.size(); ++i) {
        const HoleDef& h = l.holes[i];
        std::string at = "holes[" + std::to_string(i) + "].pins";
        std::set<std::string> pinned;
        for (auto& p : h.pins) {
            if (!l.FindPlank(p)) r.Fail(at, "unknown plank \"" + p + "\"");
            if (!pinned.insert(p).second) r.Fail(at, "plank \"" + p + "\" pinned twice");
        }
        // Pins need a screw in the same hole: with one screw, in "h1", a hole "h2" that pins "p1"
        // is refused, while "h2" with no pins may stay empty.
        if (!h.pins.empty() && !used.count(h.id)) r.Fail(at, "a hole without a screw pins nothing");
    }
}

}  // namespace

// A linear search whose result points into `planks`, so it must not be kept past a change to that
// vector or the end of the layout. nullptr when no plank has the id.
const PlankDef* LevelLayout::FindPlank(const std::string& id) const {
    auto it = std::find_if(planks.begin(), planks.end(), [&](auto& p) { return p.id == id; });
    return it == planks.end() ? nullptr : &*it;
}

const HoleDef* LevelLayout::FindHole(const std::string& id) const {
    auto it = std::find_if(holes.begin(), holes.end(), [&](auto& h) { return h.id == id; });
    return it == holes.end() ? nullptr : &*it;
}

// Optional keys that are absent leave the defaults of LevelLayout in place, and keys not looked up
// here are ignored. The layout is local until the end, so a caller gets a fully checked one or an
// exception.
LevelLayout ParseLevel(const std::string& text, const std::string& sourceName) {
    Reader r(sourceName);
    std::string error;
    auto doc = pf::ParseJsonGuarded(text, error, {kMaxBytes, kMaxDepth});
    if (!doc) r.Fail("", error);
    const json& j = *doc;
    r.Object(j, "top level");
    LevelLayout l;
    l.name = sourceName;
    if (j.contains("levelTime")) l.levelTime = r.Integer(j["levelTime"], "levelTime", 1, 3600);
    if (j.contains("board")) {
        const json& b = j["board"];
        // An explicit null means no board sprite. Leaving "board" out, or giving it without
        // "sprite", keeps the default one.
        if (b.is_null()) {
            l.boardSprite.reset();
        } else {
            r.Object(b, "board");
            if (b.contains("sprite")) l.boardSprite = r.String(b["sprite"], "board.sprite");
            if (b.contains("position")) l.boardPosition = r.Vec2(b["position"], "board.position");
            if (b.contains("size")) l.boardSize = r.Vec2(b["size"], "board.size");
        }
    }
    if (j.contains("triggerArea")) {
        const json& t = j["triggerArea"];
        r.Object(t, "triggerArea");
        l.triggerCenter = r.Vec2(r.Need(t, "position", "triggerArea"), "triggerArea.position");
        l.triggerSize = r.Vec2(r.Need(t, "size", "triggerArea"), "triggerArea.size");
    }
    if (j.contains("dog")) {
        r.Object(j["dog"], "dog");
        // The presence of the object is what turns the dog on: "dog": {} gives one at the default
        // position, and "dog": null is refused by the check above.
        l.hasDog = true;
        if (j["dog"].contains("position")) l.dogPosition = r.Vec2(j["dog"]["position"], "dog.position");
    }
    if (j.contains("winParticle")) {
        r.Object(j["winParticle"], "winParticle");
        l.hasWinParticle = true;
        if (j["winParticle"].contains("position"))
            l.winParticlePosition = r.Vec2(j["winParticle"]["position"], "winParticle.position");
    }
    r.Each(r.Need(j, "planks", ""), "planks",
           [&](const json& e, const std::string& at) { l.planks.push_back(ReadPlank(r, e, at)); });
    r.Each(r.Need(j, "holes", ""), "holes",
           [&](const json& e, const std::string& at) { l.holes.push_back(ReadHole(r, e, at)); });
    r.Each(r.Need(j, "screws", ""), "screws",
           [&](const json& e, const std::string& at) { l.screws.push_back(ReadScrew(r, e, at)); });
    CheckConsistency(r, l);
    return l;
}

std::string ReadLevelText(const std::string& path) {
    // Messages carry the bare file name, without its folder, to match the source name
    // LoadLevelFile gives the parser.
    std::string name = std::filesystem::path(path).filename().string();
    std::string text, error;
    switch (pf::ReadRegularFile(path, kMaxBytes, text, error)) {
        case pf::FileRead::Missing:
            throw LevelError(name + ": cannot read: there is no such file");
        case pf::FileRead::Refused:
            throw LevelError(name + ": cannot read: " + error);
        case pf::FileRead::Read:
            break;
    }
    return text;
}

LevelLayout LoadLevelFile(const std::string& path) {
    return ParseLevel(ReadLevelText(path), std::filesystem::path(path).filename().string());
}

std::vector<std::string> LevelFolderFiles(const std::string& dir) {
    std::vector<std::string> files;
    std::error_code ec;
    // With `ec`, a folder that can't be opened gives an empty loop instead of a filesystem_error,
    // and the check below turns it into LevelError. Subfolders aren't entered, and the extension
    // must match in case.
    for (auto& e : std::filesystem::directory_iterator(dir, ec))
        if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path().string());
    if (ec) throw LevelError(dir + ": cannot list: " + ec.message());
    // Directory iteration has no set order. Sorting compares text, so "level_10.json" comes before
    // "level_2.json" unless the numbers are padded with zeros.
    std::sort(files.begin(), files.end());
    return files;
}
