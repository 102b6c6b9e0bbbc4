// The level checker over every shipped part (assets/levels) on two worker processes, as CI runs it, and
// the search alone on each set's last part in this process. Wall time counts: the work is done in the
// workers. Counters: parts, failures, the slowest part's seconds and the seconds summed over parts.
#include <benchmark/benchmark.h>

#include <algorithm>

// The checker lives in the plankfall-levels executable; this program builds its sources in.
#include "platform/core/Log.h"
#include "tools/BoardSim.h"
#include "tools/CheckRunner.h"
#include "tools/LevelCheck.h"
#include "tools/LevelSearch.h"
#include "tools/Workers.h"

namespace {

const std::string kLevels = PLANKFALL_SOURCE_DIR "/assets/levels";

void BM_CheckShippedLevels(benchmark::State& state) {
    pf::Log::SetQuiet(true);
    std::vector<std::string> missing;
    std::vector<std::string> files = CollectLevelFiles({kLevels}, missing);
    const int jobs = static_cast<int>(state.range(0));
    double slowest = 0, summed = 0;
    int failed = 0;
    for (auto _ : state) {
        auto reports = CheckParts(files, {}, jobs, nullptr);
        failed = 0;
        slowest = summed = 0;
        for (auto& r : reports) {
            failed += !r["ok"].get<bool>();
            slowest = std::max(slowest, r["seconds"].get<double>());
            summed += r["seconds"].get<double>();
        }
    }
    state.counters["parts"] = static_cast<double>(files.size());
    state.counters["failed"] = failed;
    state.counters["slowest_s"] = slowest;
    state.counters["summed_s"] = summed;
}
BENCHMARK(BM_CheckShippedLevels)->Arg(2)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

void BM_SolveLastPart(benchmark::State& state, const char* file, PartKind kind) {
    pf::Log::SetQuiet(true);
    LevelLayout layout = LoadLevelFile(kLevels + "/" + file);
    int states = 0;
    for (auto _ : state) {
        SearchResult r = SolvePart(layout, kind);
        if (!r.solved) state.SkipWithError(r.reason.c_str());
        states = r.states;
    }
    state.counters["states"] = states;
}
BENCHMARK_CAPTURE(BM_SolveLastPart, easy_100, "easy/level_100.json", PartKind::Normal)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SolveLastPart, hard_100, "hard/level_100.json", PartKind::Normal)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SolveLastPart, cage_04, "cage/cage_04.json", PartKind::Cage)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SolveLastPart, daily_10, "daily/daily_10.json", PartKind::Daily)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
