/*
 * Checks a level layout in three stages and gathers the findings in a report. Static rules on
 * geometry, pins, colours and the fall area come first, then a simulated board confirms the
 * starting position, and an optional search looks for a solution and compares its length with the
 * time limit. The rules can also be run alone, which the generator does to reject seeds cheaply
 * before it searches. Findings are collected as text and do not stop the check, so one run can
 * show several problems. The rest finds level files, loads them and derives a part's kind from its
 * folder.
 */
#include "tools/LevelCheck.h"

#include "tools/OutlineGeometry.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>

#include "board/Controller.h"

namespace fs = std::filesystem;

namespace {

using outline::DistanceToOutline;
using outline::Length;
using outline::Rotate;

// The game's own measures (board/Hole.cpp, levels/LevelBuilder.cpp, board/Controller.cpp).
constexpr float kMarkerAligned = 0.05f;  // a hole marker this close to a hole lines up with it
constexpr float kNearMiss = 0.15f;       // closer than this but not aligned looks aligned and is not
constexpr float kHoleRadius = 0.2f;      // a hole's collider
constexpr float kHoleSprite = 0.28f;     // half the hole's picture
// Half-width of the area around a resting screw in which a tap picks it up.
constexpr float kScrewTapRadius = 0.36f;
constexpr float kMinHoleSpacing = 0.6f;
// A plank counts as fallen once its position is below this height; TriggerArea() derives the
// highest allowed top edge from it.
constexpr float kFallenY = -4.0f;
constexpr float kScreenHalfWidth = 5.625f / 2;
constexpr float kScreenHalfHeight = 5.0f;
// The HUD's badges (level, countdown, pause) and the currency counters above them cover the screen
// above this height.
constexpr float kHudBottom = 3.8f;
// A lifted screw's head reaches this far above its centre.
constexpr float kScrewHead = 0.3f;
// Planks that swing off the board may land this far beside it.
constexpr float kFallSpread = 4.0f;
// LevelTimeNeeded() doubles this, so a level must allow 8 seconds for each move of its solution.
constexpr int kSecondsPerMove = 4;

// `f` must hold exactly one conversion for a double, such as "%.2f".
std::string Fmt(const char* f, double a) {
    char buf[64];
    std::snprintf(buf, sizeof buf, f, a);
    return buf;
}

// Names an entry by list, zero-based index and id, for example holes[2] "h3", so that a message
// can be traced to its place in the JSON.
std::string At(const char* list, size_t i, const std::string& id) {
    return std::string(list) + "[" + std::to_string(i) + "] \"" + id + "\"";
}

// The plank's outline in its own frame: its polygon, else its box.
std::vector<pf::Vec2> LocalOutline(const PlankDef& p) {
    if (!p.polygon.empty()) return p.polygon;
    float w = p.size.x / 2, h = p.size.y / 2;
    return {{-w, -h}, {w, -h}, {w, h}, {-w, h}};
}

// Rotates about the plank's own origin first and moves to its position afterwards; the other order
// would swing the plank around the board's origin.
std::vector<pf::Vec2> WorldOutline(const PlankDef& p) {
    std::vector<pf::Vec2> out;
    for (pf::Vec2 v : LocalOutline(p)) out.push_back(p.position + Rotate(v, p.rotation));
    return out;
}

// `m` must be a valid index into p.markers, as it is not checked here.
pf::Vec2 WorldMarker(const PlankDef& p, size_t m) {
    return p.position + Rotate(p.markers[m], p.rotation);
}

float HalfDiagonal(const PlankDef& p) {
    float r = 0;
    for (pf::Vec2 v : LocalOutline(p)) r = std::max(r, Length(v));
    return r;
}

// Distance from a point to a convex outline (0 inside).
// The closest of the plank's hole markers to a point.
float NearestMarker(const PlankDef& p, pf::Vec2 q) {
    // Stays this large for a plank without markers, which therefore counts as neither aligned nor
    // a near miss.
    float best = 1e9f;
    for (size_t m = 0; m < p.markers.size(); ++m) best = std::min(best, Length(WorldMarker(p, m) - q));
    return best;
}

struct Rect {
    float left, right, bottom, top;
    // A positive margin keeps the point that far inside the edges, while a negative one lets it
    // lie that far outside.
    bool Contains(pf::Vec2 p, float margin) const {
        return p.x - margin >= left && p.x + margin <= right && p.y - margin >= bottom && p.y + margin <= top;
    }
};

// Holds one layout for a single pass over the rules. It keeps references to the layout and to the
// caller's two message lists, and pointers to the layout's screws, so all of them must outlive it.
class RuleCheck {
  public:
    RuleCheck(const LevelLayout& l, PartKind kind, std::vector<std::string>& errors,
              std::vector<std::string>& warnings)
        : l_(l), kind_(kind), errors_(errors), warnings_(warnings) {
        board_ = {l.boardPosition.x - l.boardSize.x / 2, l.boardPosition.x + l.boardSize.x / 2,
                  l.boardPosition.y - l.boardSize.y / 2, l.boardPosition.y + l.boardSize.y / 2};
        // Indexed by hole id, so a hole without an entry is empty at the start. If two screws name
        // the same hole, the later one replaces the earlier.
        for (const ScrewDef& s : l.screws) screwIn_[s.hole] = &s;
    }

    // The rules do not depend on each other; their order only sets the order of the messages. The
    // generator quotes the first error it meets when it gives up on a level.
    void Run() {
        Board();
        Holes();
        Planks();
        Colours();
        TriggerArea();
        if (kind_ == PartKind::Cage) Cage();
    }

  private:
    void Error(const std::string& e) { errors_.push_back(e); }
    void Warn(const std::string& w) { warnings_.push_back(w); }

    std::string BoardText() const {
        return "the board spans x " + Fmt("%.2f", board_.left) + " to " + Fmt("%.2f", board_.right) + ", y " +
               Fmt("%.2f", board_.bottom) + " to " + Fmt("%.2f", board_.top);
    }

    void Board() {
        // Both rectangles are axis-aligned, so two opposite corners of the board are enough to
        // prove that it fits.
        Rect screen{-kScreenHalfWidth, kScreenHalfWidth, -kScreenHalfHeight, kScreenHalfHeight};
        if (!screen.Contains({board_.left, board_.bottom}, 0) ||
            !screen.Contains({board_.right, board_.top}, 0))
            Error("board: " + BoardText() + ", beyond the screen (x -2.81 to 2.81, y -5 to 5)");
    }

    void Holes() {
        for (size_t i = 0; i < l_.holes.size(); ++i) {
            const HoleDef& h = l_.holes[i];
            if (!board_.Contains(h.position, kHoleSprite))
                Error(At("holes", i, h.id) + ": at (" + Fmt("%.2f", h.position.x) + ", " +
                      Fmt("%.2f", h.position.y) + ") lies off the board (" + BoardText() + ")");
            // Uses the controller's default lift, the same value HighestHoleY() subtracts, so the
            // limit named in the message matches the test. The 1e-4 slack keeps a hole exactly on
            // the limit from failing through float rounding.
            float lifted = h.position.y + Controller().screwOpenPos.y;
            if (lifted + kScrewHead > kHudBottom + 1e-4f)
                Error(At("holes", i, h.id) + ": at y = " + Fmt("%.2f", h.position.y) +
                      ", a screw lifted from it rises to y = " + Fmt("%.2f", lifted) +
                      ", under the HUD (keep holes at or below y = " + Fmt("%.2f", HighestHoleY()) + ")");
            // Starting at i + 1 visits each pair once, so a crowded pair is reported only under
            // its first hole. Exactly 0.6 apart passes.
            for (size_t j = i + 1; j < l_.holes.size(); ++j) {
                float d = Length(h.position - l_.holes[j].position);
                if (d < kMinHoleSpacing - 1e-4f)
                    Error(At("holes", i, h.id) + ": only " + Fmt("%.2f", d) + " from hole \"" +
                          l_.holes[j].id + "\": taps on the two are ambiguous (keep them " +
                          Fmt("%.1f", kMinHoleSpacing) + " apart)");
            }
            auto screw = screwIn_.find(h.id);
            // What follows concerns the resting screw, so holes that start empty skip it,
            // including the pin check.
            if (screw == screwIn_.end()) continue;
            // The offset moves the screw away from its hole's centre, which can bring it too near
            // a neighbour even when the holes are well spaced. With holes 0.6 apart, a shift of
            // 0.3 towards the neighbour leaves 0.3, under the 0.36 tap radius.
            pf::Vec2 at = h.position + pf::Vec2{screw->second->zOffset.x, screw->second->zOffset.y};
            for (size_t j = 0; j < l_.holes.size(); ++j)
                if (j != i && Length(at - l_.holes[j].position) < kScrewTapRadius)
                    Error("screw \"" + screw->second->id + "\": rests within its tap radius of hole \"" +
                          l_.holes[j].id + "\", so a tap on that hole lifts the screw");
            Pins(i);
        }
    }

    // A hole that holds a screw pins exactly the planks that have a hole marker on it.
    void Pins(size_t i) {
        const HoleDef& h = l_.holes[i];
        for (const PlankDef& p : l_.planks) {
            // The pins list and the marker positions describe the same fact twice, and a mismatch
            // either way is an error: a listed plank without a marker here, or a marker here
            // without its plank listed.
            bool pinned = std::find(h.pins.begin(), h.pins.end(), p.id) != h.pins.end();
            float marker = NearestMarker(p, h.position);
            bool aligned = marker < kMarkerAligned;
            if (pinned && !aligned)
                Error(At("holes", i, h.id) + ": pins plank \"" + p.id +
                      "\", which has no hole marker on it (nearest " + Fmt("%.3f", marker) + " away)");
            if (!pinned && aligned)
                Error(At("holes", i, h.id) + ": holds a screw and plank \"" + p.id +
                      "\" has a hole marker on it, but the hole does not pin it");
            // Catches a screw whose centre is less than 0.1 from a plank that has no marker on it.
            // This is only a warning in the report, but the generator rejects a seed for warnings
            // too.
            if (!aligned && DistanceToOutline(WorldOutline(p), h.position) < kHoleRadius * 0.5f)
                Warn(At("holes", i, h.id) + ": its screw sits on plank \"" + p.id +
                     "\", which has no hole there");
        }
    }

    void Planks() {
        for (size_t i = 0; i < l_.planks.size(); ++i) {
            const PlankDef& p = l_.planks[i];
            std::string at = At("planks", i, p.id);
            // Checking corners is enough because the board is a rectangle: if all corners lie
            // inside, so do the edges between them. Corners may stick out by 0.05.
            for (pf::Vec2 c : WorldOutline(p))
                if (!board_.Contains(c, -0.05f)) {
                    Error(at + ": reaches off the board to (" + Fmt("%.2f", c.x) + ", " + Fmt("%.2f", c.y) +
                          ") (" + BoardText() + ")");
                    // One corner is enough to report the plank; more would repeat the same
                    // problem.
                    break;
                }
            // A polygon has no simple width to measure, so it gets a value inside the accepted
            // range and never raises this warning.
            float thickness = p.polygon.empty() ? std::min(p.size.x, p.size.y) : 0.6f;
            if (thickness < 0.45f || thickness > 0.75f)
                Warn(at + ": " + Fmt("%.2f", thickness) + " wide; planks read best 0.5 to 0.7 wide");
            if (p.markers.empty()) Error(at + ": has no hole marker, so no hole can ever pin it");
            bool pinned = false;
            for (const HoleDef& h : l_.holes)
                if (std::find(h.pins.begin(), h.pins.end(), p.id) != h.pins.end()) pinned = true;
            if (!pinned) Error(at + ": no hole pins it, so it falls as the part starts");
            // Covers empty holes as well as filled ones, since a screw may be moved there later. A
            // marker 0.03 away is aligned and one 0.2 away is clearly apart, but 0.1 falls in the
            // misleading gap and is an error.
            for (const HoleDef& h : l_.holes) {
                float d = NearestMarker(p, h.position);
                if (d >= kMarkerAligned && d < kNearMiss)
                    Error(at + ": a hole marker lies " + Fmt("%.3f", d) + " from hole \"" + h.id +
                          "\", which looks aligned but is not (put it under 0.05 or " +
                          Fmt("%.2f", kNearMiss) + " or more away)");
            }
        }
    }

    void Colours() {
        // Outside daily levels each screw must start in a hole of its own colour. Daily levels
        // turn this around: at least one screw must start in the wrong colour, and the holes must
        // allow every screw to end in the right one.
        if (kind_ != PartKind::Daily) {
            for (size_t i = 0; i < l_.screws.size(); ++i) {
                const ScrewDef& s = l_.screws[i];
                const HoleDef* h = l_.FindHole(s.hole);
                if (h && h->color != s.color)
                    Error(At("screws", i, s.id) + ": " + NutColorName(s.color) + " in " +
                          NutColorName(h->color) + " hole \"" + h->id +
                          "\": only daily levels use colours, elsewhere the part never finishes");
            }
            return;
        }
        bool wrong = false;
        std::map<NutColor, int> screws, holes;
        for (const ScrewDef& s : l_.screws) {
            ++screws[s.color];
            const HoleDef* h = l_.FindHole(s.hole);
            if (h && h->color != s.color) wrong = true;
        }
        // Locked holes are left out of the count of places where screws can end up.
        for (const HoleDef& h : l_.holes)
            if (!h.locked) ++holes[h.color];
        if (!wrong)
            Error("screws: no screw starts in a hole of another colour, so the first move finishes the part");
        // Looking up a colour that no unlocked hole has adds a zero count, so it fails the
        // comparison like any other shortage. Three screws of one colour with two unlocked holes
        // of it give an error.
        for (auto [color, n] : screws)
            if (holes[color] < n)
                Error("screws: " + std::to_string(n) + " " + NutColorName(color) + " screws but " +
                      std::to_string(holes[color]) + " unlocked " + NutColorName(color) + " holes");
    }

    void TriggerArea() {
        float top = l_.triggerCenter.y + l_.triggerSize.y / 2;
        float left = l_.triggerCenter.x - l_.triggerSize.x / 2,
              right = l_.triggerCenter.x + l_.triggerSize.x / 2;
        // The plank with the greatest reach decides the limit for all of them. A layout without
        // planks leaves `longest` null and skips the top-edge test.
        float reach = 0;
        const PlankDef* longest = nullptr;
        for (const PlankDef& p : l_.planks)
            if (HalfDiagonal(p) > reach) {
                reach = HalfDiagonal(p);
                longest = &p;
            }
        // A plank can touch the area while its centre is still up to `reach` above the top edge.
        // With a reach of 1.5 the top edge must therefore lie below -5.5, so that the centre is
        // already under -4 at first contact.
        if (longest && top >= kFallenY - reach)
            Error("triggerArea: its top edge at y = " + Fmt("%.2f", top) + " lets plank \"" + longest->id +
                  "\" (reaching " + Fmt("%.2f", reach) +
                  " from its centre) enter it with its position above y = -4; " +
                  "keep the top edge below y = " + Fmt("%.2f", kFallenY - reach));
        // The area must extend 4 units past both sides of the board: a board from -2.5 to 2.5
        // needs at least -6.5 to 6.5.
        if (left > board_.left - kFallSpread || right < board_.right + kFallSpread)
            Error("triggerArea: spans x " + Fmt("%.2f", left) + " to " + Fmt("%.2f", right) +
                  "; planks swinging off the board fall beside it (cover at least " +
                  Fmt("%.2f", board_.left - kFallSpread) + " to " + Fmt("%.2f", board_.right + kFallSpread) +
                  ")");
        if (l_.triggerSize.y < 2)
            Error("triggerArea: " + Fmt("%.2f", l_.triggerSize.y) +
                  " tall; a fast plank can pass it between two steps");
    }

    void Cage() {
        if (!l_.hasDog) Error("dog: a cage layout needs the dog to free");
        if (!l_.hasWinParticle) Error("winParticle: a cage layout needs the win particle");
    }

    const LevelLayout& l_;
    PartKind kind_;
    // Owned by the caller and only appended to, so messages already there are kept.
    std::vector<std::string>& errors_;
    std::vector<std::string>& warnings_;
    Rect board_;
    std::map<std::string, const ScrewDef*> screwIn_;
};

}  // namespace

// Looks only at the folder directly holding the file: levels/daily/a.json is Daily, but
// daily/old/a.json is Normal, as is a bare file name. The kind decides which colour and cage rules
// apply.
PartKind KindOfPath(const std::string& path) {
    std::string folder = fs::path(path).parent_path().filename().string();
    if (folder == "daily") return PartKind::Daily;
    if (folder == "cage") return PartKind::Cage;
    return PartKind::Normal;
}

// Leaves out the time limit, which depends on the solution and is tested in CheckLayout(). That
// lets the generator call this with a placeholder time.
void CheckLayoutRules(const LevelLayout& layout, PartKind kind, std::vector<std::string>& errors,
                      std::vector<std::string>& warnings) {
    RuleCheck(layout, kind, errors, warnings).Run();
}

// The lift test in Holes() solved for the hole's height, so the two must change together.
float HighestHoleY() {
    return kHudBottom - kScrewHead - Controller().screwOpenPos.y;
}

// For 10 moves this gives 80 seconds. LevelTimeFor() uses it as a lower bound, so generated levels
// meet the test in CheckLayout().
int LevelTimeNeeded(int moves) {
    return 2 * kSecondsPerMove * moves;
}

// Later stages still run when the rules have found errors, so the report can hold both broken
// rules and the search result.
PartReport CheckLayout(const LevelLayout& layout, const std::string& path, PartKind kind,
                       const CheckOptions& options) {
    auto start = std::chrono::steady_clock::now();
    PartReport r;
    r.path = path;
    r.kind = kind;
    r.loaded = true;
    r.levelTime = layout.levelTime;
    CheckLayoutRules(layout, kind, r.errors, r.warnings);
    {
        // The game's own copy of the layout: every screw in its hole.
        BoardSim sim(layout, kind);
        for (int s = 0; s < sim.screwCount(); ++s) {
            const ScrewDef& def = layout.screws[s];
            // Turns the hole pointer into its index by subtracting the start of the array, which
            // requires def.hole to name a hole of this layout.
            int want = static_cast<int>(layout.FindHole(def.hole) - layout.holes.data());
            // Compares both directions, screw to hole and hole to screw. Two screws sharing a hole
            // would otherwise go unnoticed, as the hole can name only one of them.
            if (sim.ScrewHole(s) != want || sim.HoleScrew(want) != s)
                r.errors.push_back(At("screws", s, def.id) + ": not in hole \"" + def.hole +
                                   "\" once the part is made");
        }
        if (sim.Finished()) r.errors.push_back("the part is finished as soon as it starts");
    }
    if (options.runSearch) {
        r.searched = true;
        r.search = SolvePart(layout, kind, options.search);
        // Without a solution there is no move count, so the search's reason becomes the error and
        // the time limit is not judged.
        if (!r.search.solved) {
            r.errors.push_back(r.search.reason);
        } else {
            // The search works with indices; the report stores ids, which stay meaningful without
            // the layout at hand.
            for (const MoveStep& m : r.search.moves)
                r.solution.push_back(
                    {layout.screws[m.screw].id, layout.holes[m.from].id, layout.holes[m.to].id});
            int moves = static_cast<int>(r.search.moves.size());
            if (layout.levelTime < LevelTimeNeeded(moves))
                r.errors.push_back("levelTime: " + std::to_string(layout.levelTime) + " s is short for the " +
                                   std::to_string(moves) + " moves of the solution; give it at least " +
                                   std::to_string(LevelTimeNeeded(moves)) + " s (" +
                                   std::to_string(kSecondsPerMove) + " s a move, twice over)");
        }
    }
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return r;
}

PartReport CheckPart(const std::string& path, const CheckOptions& options) {
    // Worked out before loading, so that a report on an unreadable file still carries its kind.
    PartKind kind = KindOfPath(path);
    LevelLayout layout;
    try {
        layout = LoadLevelFile(path);
    } catch (const LevelError& e) {
        PartReport r;
        r.path = path;
        r.kind = kind;
        r.errors.push_back(e.what());
        return r;
    }
    return CheckLayout(layout, path, kind, options);
}

// On failure the message goes to stderr and `layout` keeps its old content, because the assignment
// happens only after the load has succeeded.
bool LoadLayoutOrReport(const std::string& path, LevelLayout& layout) {
    try {
        layout = LoadLevelFile(path);
        return true;
    } catch (const LevelError& e) {
        std::cerr << "plankfall-levels: " << e.what() << "\n";
        return false;
    }
}

// Keeps the order of the arguments and sorts only within each folder. A file named directly is
// taken whatever its extension, while folders are searched at all depths for .json files. Repeated
// arguments give repeated entries.
std::vector<std::string> CollectLevelFiles(const std::vector<std::string>& args,
                                           std::vector<std::string>& missing) {
    std::vector<std::string> out;
    for (const std::string& a : args) {
        // Passing an error code makes a failed lookup return false instead of throwing, so a path
        // that cannot be examined ends up in `missing`.
        std::error_code ec;
        if (fs::is_directory(a, ec)) {
            std::vector<std::string> found;
            // An error while walking ends the loop, and the files found up to then are still used.
            for (auto it = fs::recursive_directory_iterator(a, ec);
                 !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
                if (it->is_regular_file() && it->path().extension() == ".json")
                    found.push_back(it->path().string());
            // Directory iteration has no guaranteed order; sorting keeps the output the same from
            // run to run.
            std::sort(found.begin(), found.end());
            out.insert(out.end(), found.begin(), found.end());
        } else if (fs::is_regular_file(a, ec)) {
            out.push_back(a);
        } else {
            missing.push_back(a);
        }
    }
    return out;
}
