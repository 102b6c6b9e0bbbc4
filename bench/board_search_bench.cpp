// The game's search of a board at rest (the dead-end notice: the level checker's search played aside from
// the game, app/CheckerPartSearch.cpp) over every board at rest on every shipped part's solution line, as
// the headless driver reaches them, one search after another on this one thread. Counters: boards
// searched, the median and the worst search in milliseconds, the boards the worst one made, and any
// board that was not answered with a way out (none should be: each lies on a solution). A second run
// searches the board after every legal first move of every shipped hard part, where the dead ends are:
// a dead end is proven only by searching every board reachable from it.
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

// The boards after each legal first move of each hard part, at rest.
std::vector<Board> FirstMoveBoards() {
    std::vector<std::string> missing;
    std::vector<Board> boards;
    SearchOptions o;
    for (const std::string& file : CollectLevelFiles({kLevels + "/hard"}, missing)) {
        LevelLayout layout = LoadLevelFile(file);
        for (int screw = 0; screw < static_cast<int>(layout.screws.size()); ++screw)
            for (int to = 0; to < static_cast<int>(layout.holes.size()); ++to) {
                BoardSim sim(layout, PartKind::Normal);
                sim.Frames(o.startFrames);
                int from = sim.ScrewHole(screw);
                if (sim.Settle(o.settleLimit) < 0 || from == to || sim.HoleScrew(to) >= 0 || sim.Locked(to) ||
                    !sim.HoleOpen(to))
                    continue;
                if (!sim.Move(screw, to) || sim.Settle(o.settleLimit) < 0 || sim.Finished()) continue;
                boards.push_back({sim.RestLayout(), PartKind::Normal});
            }
    }
    return boards;
}

void SearchBoards(benchmark::State& state, const std::vector<Board>& boards) {
    SearchOptions o;
    o.host = SimHost::Aside;
    o.maxStates = 4000;
    o.startFrames = 2;
    std::vector<double> ms;
    int worstBoards = 0, unanswered = 0, deadEnds = 0;
    double worstDeadEnd = 0;
    for (auto _ : state) {
        ms.clear();
        unanswered = deadEnds = 0;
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
            if (search.result().exhausted) {
                ++deadEnds;
                worstDeadEnd = std::max(worstDeadEnd, t);
            }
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
    state.counters["dead_ends"] = deadEnds;
    state.counters["worst_dead_end_ms"] = worstDeadEnd;
}

void BM_SearchEveryBoardOnTheSolutionLines(benchmark::State& state) {
    pf::Log::SetQuiet(true);
    SearchBoards(state, SolutionBoards());
}
BENCHMARK(BM_SearchEveryBoardOnTheSolutionLines)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

void BM_SearchEveryBoardAfterAHardFirstMove(benchmark::State& state) {
    pf::Log::SetQuiet(true);
    SearchBoards(state, FirstMoveBoards());
}
BENCHMARK(BM_SearchEveryBoardAfterAHardFirstMove)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
