// One drawn frame of a large board (60 planks, 60 holes, 40 screws, a HUD panel with texts and buttons)
// into the 720 x 1280 target, with the software renderer and, where the video driver has one, the
// accelerated renderer; prints each frame time against the 16.7 ms a frame has at 60 fps. The
// accelerated one needs a display (under Xvfb: xvfb-run -a bench/render_bench).
//   --png=FILE    also saves the large board's frame
//   --demo=FILE   also saves a picture of an ordinary level (the one in docs/)
//   --won=FILE    also saves the won panel over that level
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "art/ArtSources.h"
#include "art/SpriteNames.h"
#include "platform/core/Log.h"
#include "platform/render/DrawList.h"
#include "platform/sdl/Screenshot.h"
#include "platform/ui/UiElements.h"

namespace {

using pf::DrawItem;
using pf::DrawList;
using pf::Vec2;

// Fields not set here keep the DrawItem defaults, so a sprite stays on the default layer until Ui
// moves it. The position is the centre and the rotation is in degrees, as PlankBetween converts
// its angle before passing it on.
DrawItem Sprite(const std::string& name, Vec2 at, Vec2 size, float rotation = 0, int order = 0) {
    DrawItem d;
    d.sprite = name;
    d.center = at;
    d.size = size;
    d.rotation = rotation;
    d.order = order;
    return d;
}

// Takes target pixels and lets UiPx and UiSize convert them; x and y are the centre, not a corner.
// The dimming rectangle in WonPanel shows it: 720 x 1280 at (360, 640) covers the whole target.
DrawItem Ui(const std::string& name, float x, float y, float w, float h, float fill = 1) {
    DrawItem d = Sprite(name, pf::UiPx(x, y).xy(), pf::UiSize(w, h));
    d.layer = pf::DrawLayer::Ui;
    d.fill = fill;
    return d;
}

// Reuses Ui for the place and layer, then turns the item into text. w and h are the box, and px is
// the font size, set apart from the box height.
DrawItem Label(const std::string& text, float x, float y, float w, float h, float px,
               pf::Color c = {1, 1, 1, 1}) {
    DrawItem d = Ui("", x, y, w, h);
    d.kind = pf::DrawKind::Text;
    d.text = text;
    d.fontPx = px;
    d.color = c;
    return d;
}

// A plank pinned at world points a and b (and any others on the segment), with its hole markers.
DrawItem PlankBetween(Vec2 a, Vec2 b, std::vector<float> extra, float width, int order) {
    // The plank is described lying flat around its own centre and only then turned, so all hole
    // positions below are relative to the middle of a and b. Between A (-1.8, 2.1) and B (1.8,
    // 2.1), len is 3.6 and the outer holes are at -1.8 and 1.8.
    float dx = b.x - a.x, dy = b.y - a.y, len = std::sqrt(dx * dx + dy * dy);
    pf::art::PlankShape s;
    // The plank reaches 0.35 past each end hole, so a length of 3.6 gives a plank 4.3 long.
    s.width = len + 0.7f;
    s.height = width;
    s.holes = {{-len / 2, 0}, {len / 2, 0}};
    for (float t : extra) s.holes.push_back({-len / 2 + len * t, 0});
    // The sprite name is made from the shape, so size and holes must be final before this call.
    // The angle runs from a to b: D to E goes 1.2 right and 1.2 down, which gives -45 degrees.
    return Sprite(pf::art::PlankName(s), {(a.x + b.x) / 2, (a.y + b.y) / 2}, {s.width, s.height},
                  std::atan2(dy, dx) * pf::kRadToDeg, order);
}

// Every item here keeps order 0, so only its place in the list says what lies on top: push a panel
// or button before its icon and text.
void AddHud(DrawList& l) {
    l.items.push_back(Ui("panel", 360, 92, 700, 170));
    l.items.push_back(Ui("button_green", 78, 92, 104, 104));
    l.items.push_back(Ui("icon_pause", 78, 88, 64, 64));
    l.items.push_back(Label("Level 12", 360, 58, 300, 60, 46, {0.42f, 0.22f, 0.08f, 1}));
    l.items.push_back(Ui("bar_bg", 360, 122, 330, 46));
    // Same rectangle as bar_bg; only fill differs, at 68% of the full bar.
    l.items.push_back(Ui("bar_fill", 360, 122, 330, 46, 0.68f));
    l.items.push_back(Label("02:05", 360, 122, 200, 40, 28));
    l.items.push_back(Ui("bar_bg", 604, 92, 170, 64));
    l.items.push_back(Ui("icon_ticket", 540, 90, 72, 72));
    l.items.push_back(Label("250", 622, 92, 90, 50, 34));
    const char* icons[] = {"icon_undo", "icon_unscrew", "icon_unlock"};
    const char* prices[] = {"1", "2", "AD"};
    for (int i = 0; i < 3; ++i) {
        // The columns stand at x = 170, 360 and 550, even around the middle of the 720 wide
        // target. Each badge sits 58 to the right of its button's centre.
        float x = 170 + i * 190.0f;
        l.items.push_back(Ui("button_blue", x, 1180, 150, 126));
        l.items.push_back(Ui(icons[i], x, 1172, 80, 80));
        l.items.push_back(Ui("badge", x + 58, 1128, 52, 52));
        l.items.push_back(Label(prices[i], x + 58, 1128, 44, 40, 24));
    }
}

// An ordinary level part: a board, nine screws, eight planks, one screw lifted with its highlight.
DrawList DemoLevel() {
    DrawList l;
    // 5.625 by 10 world units has the same 9:16 shape as the 720 x 1280 target.
    l.items.push_back(Sprite("bg/0", {0, 0}, {5.625f, 10}));
    l.items.push_back(Sprite("board/0", {0, -0.45f}, {5.1f, 7.3f}));
    // World positions of the holes by letter. Planks, screws, lock and hand all look their places
    // up here, so moving one entry moves everything attached to it.
    std::map<char, Vec2> h = {{'A', {-1.8f, 2.1f}}, {'B', {1.8f, 2.1f}},   {'C', {-1.8f, -0.3f}},
                              {'D', {0.6f, -0.3f}}, {'E', {1.8f, -1.5f}},  {'F', {-0.6f, 0.9f}},
                              {'G', {1.8f, 0.9f}},  {'H', {-1.8f, -3.0f}}, {'I', {0, -3.0f}},
                              {'J', {1.2f, -3.0f}}, {'K', {0, 2.1f}},      {'L', {-0.6f, -1.5f}},
                              {'M', {0.6f, 1.5f}},  {'N', {-1.2f, -2.1f}}};
    for (auto& [k, p] : h) l.items.push_back(Sprite("hole", p, {0.5f, 0.5f}, 0, 1));
    l.items.push_back(Sprite("lock", h['N'], {0.52f, 0.52f}, 0, 2));
    // The eight planks take orders 3 to 10, above holes (1) and lock (2) and below the screws at
    // 20. Later planks lie over earlier ones.
    int order = 3;
    l.items.push_back(PlankBetween(h['H'], h['J'], {0.6f}, 0.62f, order++));
    l.items.push_back(PlankBetween(h['A'], h['C'], {}, 0.62f, order++));
    l.items.push_back(PlankBetween(h['D'], h['E'], {}, 0.6f, order++));
    l.items.push_back(PlankBetween(h['C'], h['D'], {}, 0.62f, order++));
    l.items.push_back(PlankBetween(h['F'], h['D'], {}, 0.58f, order++));
    l.items.push_back(PlankBetween(h['B'], h['G'], {}, 0.6f, order++));
    l.items.push_back(PlankBetween(h['F'], h['G'], {}, 0.62f, order++));
    l.items.push_back(PlankBetween(h['A'], h['B'], {}, 0.66f, order++));
    // Eight resting screws; the ninth belongs to G and is added lifted below. The character code
    // times 37 gives each its own turn: 'A' is 65, so 2405 degrees, the same as 245.
    for (char k : std::string("ABCDEFIJ"))
        l.items.push_back(Sprite("screw/0", h[k], {0.46f, 0.46f}, k * 37.0f, 20));
    // The screw from G is lifted: it leans back and floats a little above its hole.
    Vec2 g = h['G'];
    l.items.push_back(Sprite("highlight", {g.x, g.y + 0.22f}, {0.78f, 0.78f}, 0, 21));
    DrawItem lifted = Sprite("screw/0", {g.x, g.y + 0.22f}, {0.5f, 0.5f}, 20, 22);
    lifted.tiltX = 35;
    l.items.push_back(lifted);
    // A fixed age freezes the burst 0.12 s into its 0.6 s, so the saved picture doesn't depend on
    // a clock.
    DrawItem hit;
    hit.kind = pf::DrawKind::Particle;
    hit.sprite = "hit";
    hit.center = {g.x, g.y + 0.22f};
    hit.age = 0.12f;
    hit.lifetime = 0.6f;
    l.items.push_back(hit);
    DrawItem hand = Sprite("hand", {h['M'].x + 0.28f, h['M'].y - 0.62f}, {1.2f, 1.2f}, 0, 30);
    l.items.push_back(hand);
    AddHud(l);
    return l;
}

// The won panel over a dimmed level: stars, the freed puppy, confetti, a reward and two buttons.
DrawList WonPanel() {
    DrawList l = DemoLevel();
    // Covers the level and HUD already in the list, so it has to come before the panel. The next
    // line tints this item through back(), so nothing may be pushed in between.
    l.items.push_back(Ui("white", 360, 640, 720, 1280));
    l.items.back().color = {0.05f, 0.03f, 0.02f, 0.6f};
    l.items.push_back(Ui("panel", 360, 640, 620, 760));
    l.items.push_back(Ui("button_red", 360, 300, 460, 110));
    l.items.push_back(Label("Level Complete!", 360, 292, 420, 70, 44));
    for (int i = 0; i < 3; ++i) {
        // Stars at x = 240, 360 and 480; the middle one is larger (130 against 104) and 20 pixels
        // off the line of the others.
        float x = 240 + i * 120.0f, y = i == 1 ? 400 : 420, s = i == 1 ? 130 : 104;
        l.items.push_back(Ui("star", x, y, s, s));
    }
    l.items.push_back(Ui("cage_open", 300, 600, 250, 250));
    l.items.push_back(Ui("dog_free", 440, 620, 220, 220));
    l.items.push_back(Ui("bar_bg", 360, 770, 360, 74));
    l.items.push_back(Ui("icon_ticket", 290, 768, 84, 84));
    l.items.push_back(Label("+ 50", 390, 770, 160, 60, 40));
    l.items.push_back(Ui("button_green", 360, 880, 360, 110));
    l.items.push_back(Label("Next", 360, 872, 300, 70, 46));
    l.items.push_back(Ui("button_blue", 250, 980, 150, 90));
    l.items.push_back(Ui("icon_home", 250, 974, 64, 64));
    l.items.push_back(Ui("button", 470, 980, 150, 90));
    l.items.push_back(Ui("icon_retry", 470, 974, 64, 64));
    DrawItem confetti;
    confetti.kind = pf::DrawKind::Particle;
    confetti.sprite = "win";
    confetti.center = {0, -3.5f};
    confetti.age = 0.9f;
    confetti.lifetime = 2.5f;
    l.items.push_back(confetti);
    return l;
}

// The large board: holes on a 6 x 10 grid, 60 planks between neighbouring holes, 40 screws.
DrawList LargeBoard() {
    DrawList l;
    l.items.push_back(Sprite("bg/2", {0, 0}, {5.625f, 10}));
    l.items.push_back(Sprite("board/1", {0, -0.4f}, {5.3f, 7.6f}));
    // Filled row by row, so hole index = row * 6 + col. The plank loop below relies on this: +1 is
    // the next column and +6 the next row.
    std::vector<Vec2> holes;
    for (int row = 0; row < 10; ++row)
        for (int col = 0; col < 6; ++col) holes.push_back({-2.1f + col * 0.84f, 2.8f - row * 0.72f});
    for (auto& p : holes) l.items.push_back(Sprite("hole", p, {0.42f, 0.42f}, 0, 1));
    int order = 2;
    for (int i = 0; i < 60; ++i) {
        // 7 and 60 share no factor, so the 60 values of i start one plank at each hole, scattered
        // over the grid instead of in reading order.
        int a = (i * 7) % 60;
        int col = a % 6, row = a / 6;
        // Every third plank goes to the next column, the others to the next row; in the last row
        // they go back one. i = 3 gives a = 21, b = 22; i = 1 gives 7 and 13; i = 8 starts in the
        // last row at 56 and ends at 50.
        int b = (i % 3 == 0 && col < 5) ? a + 1 : (row < 9 ? a + 6 : a - 6);
        // Every fifth plank is diagonal instead: i = 4 gives a = 28, b = 35. The column and row
        // checks keep a + 7 within the 60 holes and off the next row's wrap.
        if (i % 5 == 4 && col < 5 && row < 9) b = a + 7;
        // Four widths from 0.44 to 0.50 vary the shapes, and so the sprites, that have to be
        // painted. Orders run from 2 to 61, below the screws at 100.
        l.items.push_back(PlankBetween(holes[a], holes[b], {}, 0.44f + 0.02f * (i % 4), order++));
    }
    for (int i = 0; i < 40; ++i)
        l.items.push_back(
            Sprite("screw/" + std::to_string(i % 4), holes[(i * 3) % 60], {0.4f, 0.4f}, i * 23.0f, 100));
    AddHud(l);
    return l;
}

constexpr double kBudgetMs = 1000.0 / 60;

// The first call builds both renderers, whichever is asked for, and they live until the process
// ends. The repetitions therefore share one renderer, and main can still read its error text after
// the benchmarks.
pf::OffscreenRenderer& Offscreen(pf::OffscreenRenderer::Kind kind) {
    using Kind = pf::OffscreenRenderer::Kind;
    static pf::OffscreenRenderer* soft = new pf::OffscreenRenderer(pf::art::Sprites(), Kind::Software);
    static pf::OffscreenRenderer* fast = new pf::OffscreenRenderer(pf::art::Sprites(), Kind::Accelerated);
    return kind == Kind::Software ? *soft : *fast;
}

void DrawLargeBoard(benchmark::State& state, pf::OffscreenRenderer::Kind kind) {
    pf::OffscreenRenderer& r = Offscreen(kind);
    // A skipped run yields no median, which main later reports as a renderer that is not there.
    if (!r.ok()) {
        state.SkipWithError(r.error().c_str());
        return;
    }
    DrawList list = LargeBoard();
    r.Draw(list);  // paints and uploads the textures once, as the first frame of a level does
    // Only Draw is timed; the list is built once, outside the loop.
    for (auto _ : state) r.Draw(list);
    state.SetLabel(r.driverName());
}
void BM_DrawLargeBoardSoftware(benchmark::State& state) {
    DrawLargeBoard(state, pf::OffscreenRenderer::Kind::Software);
}
void BM_DrawLargeBoardAccelerated(benchmark::State& state) {
    DrawLargeBoard(state, pf::OffscreenRenderer::Kind::Accelerated);
}

// The repetitions matter: the library computes a median only over repeated runs, and FrameReporter
// takes its figure from that. The millisecond unit matches kBudgetMs.
BENCHMARK(BM_DrawLargeBoardSoftware)->Unit(benchmark::kMillisecond)->MinTime(2.0)->Repetitions(5);
BENCHMARK(BM_DrawLargeBoardAccelerated)->Unit(benchmark::kMillisecond)->MinTime(2.0)->Repetitions(5);

// Keeps each renderer's median frame time.
class FrameReporter : public benchmark::ConsoleReporter {
  public:
    // Keyed by benchmark function name, the same strings main looks up; a renderer that failed has
    // no entry.
    std::map<std::string, double> ms;
    std::map<std::string, std::string> driver;
    // The base class still prints the usual table; this only picks out what main's summary needs.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (auto& r : runs) {
            if (r.error_occurred) continue;
            // The bare function name, without the suffixes the library adds for minimum time and
            // repetitions.
            std::string name = r.run_name.function_name;
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                ms[name] = r.GetAdjustedRealTime();
            if (!r.report_label.empty()) driver[name] = r.report_label;
        }
    }
};

bool Save(const DrawList& list, const char* path) {
    std::string error;
    if (pf::SaveScreenshot(pf::art::Sprites(), list, path, error)) return true;
    std::fprintf(stderr, "cannot save %s: %s\n", path, error.c_str());
    return false;
}

}  // namespace

// Pictures are saved while the arguments are read, before any benchmark runs, and the first one
// that fails ends the program with 1.
int main(int argc, char** argv) {
    pf::Log::SetQuiet(true);
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--png=", 6) == 0) {
            if (!Save(LargeBoard(), argv[i] + 6)) return 1;
        } else if (std::strncmp(argv[i], "--demo=", 7) == 0) {
            if (!Save(DemoLevel(), argv[i] + 7)) return 1;
        } else if (std::strncmp(argv[i], "--won=", 6) == 0) {
            if (!Save(WonPanel(), argv[i] + 6)) return 1;
        } else {
            // The loop starts at 0, so the program name lands here first, where Initialize expects
            // it. The picture options are left out.
            rest.push_back(argv[i]);
        }
    }
    int n = static_cast<int>(rest.size());
    benchmark::Initialize(&n, rest.data());
    FrameReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const char* names[] = {"BM_DrawLargeBoardSoftware", "BM_DrawLargeBoardAccelerated"};
    const char* kinds[] = {"software", "accelerated"};
    for (int i = 0; i < 2; ++i) {
        auto it = reporter.ms.find(names[i]);
        if (it == reporter.ms.end()) {
            std::printf("large board, %s renderer: none here (%s)\n", kinds[i],
                        Offscreen(i ? pf::OffscreenRenderer::Kind::Accelerated
                                    : pf::OffscreenRenderer::Kind::Software)
                            .error()
                            .c_str());
            continue;
        }
        // The share is taken of 16.67 ms: a median of 5 ms prints as 30%.
        std::printf(
            "large board, %s renderer (%s): %.2f ms per frame, %.0f%% of the %.1f ms budget of 60 fps\n",
            kinds[i], reporter.driver[names[i]].c_str(), it->second, 100 * it->second / kBudgetMs, kBudgetMs);
    }
    // Only the software renderer decides the exit status; a machine without an accelerated one
    // still returns 0.
    return reporter.ms.count(names[0]) ? 0 : 1;
}
