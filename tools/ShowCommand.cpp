/*
 * Draws one layout into a picture with writing laid over it. The arguments are read first, then
 * the layout is loaded, and the optional solution and first-move measurement run before any
 * drawing, so a failure there returns without reaching the screenshot step. A simulated board then
 * yields the draw list, to which the helpers' text and strokes are added in world units before it
 * is saved. Bad arguments return 2, a failed load, search, measurement or save returns 1, and
 * success returns 0.
 */
#include "tools/ShowCommand.h"

#include <cmath>
#include <iostream>
#include <string>

#include "art/ArtSources.h"
#include "platform/render/DrawList.h"
#include "platform/sdl/Screenshot.h"
#include "tools/LevelCheck.h"
#include "tools/LevelSearch.h"

namespace {

constexpr const char* kUsage = "usage: plankfall-levels show FILE --png OUT [--solution] [--dead-ends]\n";

// The box height follows the font at 128 pixels to a world unit, so 20 px gives about 0.16. An
// `align` of 0 gets the wider box, 5.4 against 3.0, because the move lists use it for whole lines.
// The order of 1000 is one higher than a stroke's 999.
pf::DrawItem Label(const std::string& text, pf::Vec2 at, float px, pf::Color color,
                   pf::DrawLayer layer = pf::DrawLayer::World, int align = 1) {
    pf::DrawItem d;
    d.kind = pf::DrawKind::Text;
    d.layer = layer;
    d.text = text;
    d.center = at;
    d.size = {align == 0 ? 5.4f : 3.0f, px / 128.0f};
    d.fontPx = px;
    d.color = color;
    d.align = align;
    d.order = 1000;
    return d;
}

// A straight stroke from `a` to `b`, `width` world units wide.
pf::DrawItem Stroke(pf::Vec2 a, pf::Vec2 b, float width, pf::Color color) {
    pf::DrawItem d;
    d.kind = pf::DrawKind::Sprite;
    d.layer = pf::DrawLayer::World;
    d.sprite = "white";
    // The stroke is a white sprite centred on the midpoint, as long as the distance and turned to
    // its direction. From (0, 0) to (0, 2) it is centred at (0, 1), 2 long and turned by 90
    // degrees.
    d.center = (a + b) * 0.5f;
    pf::Vec2 v = b - a;
    d.size = {std::sqrt(v.x * v.x + v.y * v.y), width};
    d.rotation = std::atan2(v.y, v.x) / pf::kDegToRad;
    d.color = color;
    d.order = 999;
    return d;
}

// A list of moves above the board, wrapped at about 44 characters, from line `first` down; the lines used.
size_t MoveLines(pf::DrawList& list, const std::vector<std::string>& steps, size_t first, pf::Color color) {
    // Starting with one empty line keeps `lines.back()` valid, and means that at least one line is
    // counted even for an empty list.
    std::vector<std::string> lines(1);
    for (const std::string& step : steps) {
        // The test leaves out the three-space gap, so a line of 40 characters still takes a step
        // of 4 and ends at 47.
        if (lines.back().size() + step.size() > 44) lines.emplace_back();
        lines.back() += (lines.back().empty() ? "" : "   ") + step;
    }
    for (size_t k = 0; k < lines.size(); ++k)
        list.items.push_back(Label(lines[k], {0, 4.1f - 0.3f * static_cast<float>(first + k)}, 20, color,
                                   pf::DrawLayer::World, 0));
    return lines.size();
}

// Turns by `degrees` from the x axis towards the y axis: (1, 0) by 90 becomes (0, 1).
pf::Vec2 Turn(pf::Vec2 v, float degrees) {
    float r = degrees * pf::kDegToRad, c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace

int ShowCommand(int argc, char** argv, int first) {
    std::string file, png;
    bool solution = false, deadEnds = false;
    // A `--png` with nothing after it fails the first test and, starting with a dash, ends in the
    // usage message, as does a second file name.
    for (int i = first; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--png" && i + 1 < argc)
            png = argv[++i];
        else if (a == "--solution")
            solution = true;
        else if (a == "--dead-ends")
            deadEnds = true;
        else if (!a.empty() && a[0] != '-' && file.empty())
            file = a;
        else {
            std::cerr << kUsage;
            return 2;
        }
    }
    if (file.empty() || png.empty()) {
        std::cerr << kUsage;
        return 2;
    }
    LevelLayout layout;
    if (!LoadLayoutOrReport(file, layout)) return 1;
    // The same kind goes to the search, the measurement and the simulated board, so all three
    // treat the part alike.
    PartKind kind = KindOfPath(file);
    SearchResult found;
    if (solution) {
        found = SolvePart(layout, kind);
        if (!found.solved) {
            std::cerr << "plankfall-levels: " << file << ": " << found.reason << "\n";
            return 1;
        }
    }
    Difficulty measured;
    // Without `--dead-ends`, `measured` keeps its defaults and is not read further down; with it,
    // a non-empty reason means the measurement failed.
    if (deadEnds) {
        measured = MeasurePart(layout, kind);
        if (!measured.reason.empty()) {
            std::cerr << "plankfall-levels: " << file << ": " << measured.reason << "\n";
            return 1;
        }
    }
    // The part as the game makes it, at rest, drawn through the game's own draw list.
    BoardSim sim(layout, kind);
    sim.Frames(2);
    pf::DrawList list = pf::BuildDrawList(sim.engine());
    const pf::Color ink{0.1f, 0.1f, 0.12f, 1}, plankInk{1, 0.97f, 0.85f, 1}, moveInk{0.95f, 0.2f, 0.1f, 1};
    for (const HoleDef& h : layout.holes)
        list.items.push_back(
            Label(h.id + (h.locked ? " (locked)" : ""), h.position + pf::Vec2{0, -0.36f}, 18, ink));
    for (const PlankDef& p : layout.planks) {
        // Beside the middle of the plank, clear of its holes.
        pf::Vec2 at = p.position + Turn({0, 0}, p.rotation);
        // Markers are in the plank's own frame, so the label point is found there and then turned
        // with the plank. Outer markers at x = -1 and 1 give (0.35, 0), which on a plank turned by
        // 90 degrees lies 0.35 along y from its position. A plank without markers is labelled at
        // its position.
        if (!p.markers.empty())
            at = p.position + Turn({(p.markers[0].x + p.markers.back().x) / 2 + 0.35f, 0}, p.rotation);
        list.items.push_back(Label(p.id, at, 20, plankInk));
    }
    size_t used = 0;
    if (solution) {
        // Each move's number at the hole it fills, and the list of moves above the board.
        std::vector<std::string> steps;
        // Moves hold indices into the layout's holes and screws, so they fit only the layout they
        // were searched on. Numbers shown start at 1.
        for (size_t i = 0; i < found.moves.size(); ++i) {
            const MoveStep& m = found.moves[i];
            list.items.push_back(Label(std::to_string(i + 1),
                                       layout.holes[m.to].position + pf::Vec2{0.3f, 0.3f}, 30, moveInk));
            steps.push_back(std::to_string(i + 1) + ": " + layout.screws[m.screw].id + " " +
                            layout.holes[m.from].id + ">" + layout.holes[m.to].id);
        }
        used = MoveLines(list, steps, 0, pf::Color{1, 1, 1, 1});
    }
    if (deadEnds) {
        // Each first move that loses: a stroke from the screw to the hole it goes into, a cross there,
        // and the list under the solution's.
        const pf::Color loseInk{1, 0.55f, 0.1f, 0.9f};
        std::vector<std::string> steps;
        for (const MoveStep& m : measured.losingFirstMoves) {
            pf::Vec2 a = layout.holes[m.from].position, b = layout.holes[m.to].position;
            list.items.push_back(Stroke(a, b, 0.06f, loseInk));
            list.items.push_back(
                Stroke(b + pf::Vec2{-0.18f, -0.18f}, b + pf::Vec2{0.18f, 0.18f}, 0.09f, loseInk));
            list.items.push_back(
                Stroke(b + pf::Vec2{-0.18f, 0.18f}, b + pf::Vec2{0.18f, -0.18f}, 0.09f, loseInk));
            steps.push_back(layout.screws[m.screw].id + " " + layout.holes[m.from].id + ">" +
                            layout.holes[m.to].id);
        }
        std::string head = std::to_string(measured.losingFirstMoves.size()) + " of " +
                           std::to_string(measured.firstMoves) + " first moves lose" +
                           (steps.empty() ? "" : ":");
        // The heading goes in as the first step so that it wraps with the others, for example "3
        // of 12 first moves lose:". The list starts at line `used`, which is 0 when no solution
        // was listed above it.
        steps.insert(steps.begin(), head);
        MoveLines(list, steps, used, loseInk);
    }
    std::string error;
    if (!pf::SaveScreenshot(pf::art::Sprites(), list, png, error)) {
        std::cerr << "plankfall-levels: " << png << ": " << error << "\n";
        return 1;
    }
    std::cerr << file << " drawn in " << png
              << (solution ? " with its " + std::to_string(found.moves.size()) + " moves" : "")
              << (deadEnds
                      ? ", " + std::to_string(measured.losingFirstMoves.size()) + " first moves that lose"
                      : "")
              << "\n";
    return 0;
}
