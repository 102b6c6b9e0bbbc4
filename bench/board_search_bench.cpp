// The game's search of a board at rest (the dead-end notice: the level checker's search played aside from
// the game, app/CheckerPartSearch.cpp) over every board at rest on every shipped part's solution line, as
// the headless driver reaches them, one search after another on this one thread. Counters: boards
// searched, the median and the worst search in milliseconds, the boards the worst one made, and any
// board that was not answered with a way out (none should be: each lies on a solution).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "platform/core/Log.h"
#include "tools/BoardSim.h"
#include "tools/LevelCheck.h"
#include "tools/LevelSearch.h"

namespace {

const std::string kLevels = PLANKFALL_SOURCE_DIR "/assets/levels";

struct Board {
    LevelLayout layout;
    PartKind kind;
};

// The boards before each move of each part's solution (the checker's search finds the lines).
std::vector<Board> SolutionBoards() {
    std::vector<std::string> missing;
    std::vector<Board> boards;
    for (const std::string& file : CollectLevelFiles({kLevels}, missing)) {
        PartKind kind = KindOfPath(file);
        LevelLayout layout = LoadLevelFile(file);
        SearchResult line = SolvePart(layout, kind);
        if (!line.solved) continue;
        BoardSim sim(layout, kind);
        for (const MoveStep& m : line.moves) {
            sim.Frames(m.waitFrames);
            boards.push_back({sim.RestLayout(), kind});
            sim.Move(m.screw, m.to);
        }
    }
    return boards;
}

void BM_SearchEveryBoardOnTheSolutionLines(benchmark::State& state) {
    pf::Log::SetQuiet(true);
    const std::vector<Board> boards = SolutionBoards();
    SearchOptions o;
    o.host = SimHost::Aside;
    o.maxStates = 4000;
    o.startFrames = 2;
    std::vector<double> ms;
    int worstBoards = 0, unanswered = 0;
    for (auto _ : state) {
        ms.clear();
        unanswered = 0;
        double worst = 0;
        for (const Board& b : boards) {
            auto start = std::chrono::steady_clock::now();
            StepSearch search(b.layout, b.kind, o);
            while (!search.Step(3)) {
            }
            double t =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            ms.push_back(t);
            if (!search.result().solved) ++unanswered;
            if (t > worst) {
                worst = t;
                worstBoards = search.result().states;
            }
        }
    }
    std::sort(ms.begin(), ms.end());
    state.counters["boards"] = static_cast<double>(ms.size());
    state.counters["median_ms"] = ms.empty() ? 0 : ms[ms.size() / 2];
    state.counters["worst_ms"] = ms.empty() ? 0 : ms.back();
    state.counters["worst_boards"] = worstBoards;
    state.counters["not_way_out"] = unanswered;
}
BENCHMARK(BM_SearchEveryBoardOnTheSolutionLines)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
