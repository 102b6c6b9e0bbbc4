// The cost of one save through the preference file against the bare minimum for the same bytes: a write,
// an fsync and a rename (and the same plus the directory fsync that makes the rename itself durable).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/lifecycle/Lifecycle.h"
#include "platform/storage/FilePreferences.h"
#include "state/GameConstants.h"
#include "state/SaveDataProgress.h"

namespace {

std::filesystem::path BenchDir() {
    static std::filesystem::path dir = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "plankfall-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        return std::filesystem::path(pattern);
    }();
    return dir;
}

// A player some weeks in: all skins listed, a month of daily challenges.
void FillRecord(GameConstants& r) {
    r.Coins = 1234;
    r.CoinsCurrency = 560;
    r.currentLevelNo = 87;
    for (int i = 0; i < 12; ++i) r.storeScrews.push_back({100 * i, i > 3});
    for (int i = 0; i < 10; ++i) r.storeBoards.push_back({150 * i, i > 1});
    for (int i = 0; i < 8; ++i) r.storeBgs.push_back({200 * i, i > 2});
    for (int d = 0; d < 30; ++d) r.dailyCompletedLevels.emplace_back(d, 3, d % 3 != 0);
    r.rewardsClaimed = {0, 1, 2};
    r.LastChallengeActivation = "03/30/2024 09:30:00";
    r.StartDay = "03/01/2024 08:00:00";
}

// A fresh run bound to `prefs`, with the first-run save done and the sample record in place.
void LoadFilledRecord(pf::FilePreferences& prefs, pf::Lifecycle& lifecycle) {
    SaveDataProgress::ResetRun();
    GameConstants::ResetInstance();
    SaveDataProgress::Bind(prefs, lifecycle);
    SaveDataProgress::LoadData();
    FillRecord(GameConstants::Instance());
}

std::map<std::string, double> perSave;  // seconds per iteration, by benchmark
size_t fileBytes = 0;

void BM_SaveData(benchmark::State& state) {
    auto dir = BenchDir() / "prefs";
    std::filesystem::remove_all(dir);
    pf::FilePreferences prefs(dir);
    pf::Lifecycle lifecycle;
    LoadFilledRecord(prefs, lifecycle);
    int n = 0;
    for (auto _ : state) {
        GameConstants::Instance().Coins = ++n;
        if (!SaveDataProgress::SaveData()) state.SkipWithError("save failed");
    }
    fileBytes = std::filesystem::file_size(prefs.mainPath());
    state.SetBytesProcessed(state.iterations() * fileBytes);
    SaveDataProgress::ResetRun();
}

// The bytes the preference file holds after a save of the same record.
std::string SavedFileBytes() {
    auto dir = BenchDir() / "sample";
    std::filesystem::remove_all(dir);
    pf::FilePreferences prefs(dir);
    pf::Lifecycle lifecycle;
    LoadFilledRecord(prefs, lifecycle);
    SaveDataProgress::SaveData();
    SaveDataProgress::ResetRun();
    std::ifstream in(prefs.mainPath(), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void BareWrite(benchmark::State& state, bool syncDir) {
    const std::string bytes = SavedFileBytes();
    auto dir = BenchDir() / "bare";
    std::filesystem::create_directories(dir);
    const std::string temp = (dir / "prefs.json.tmp").string(), target = (dir / "prefs.json").string();
    for (auto _ : state) {
        int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        bool ok = fd >= 0 && ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
                  ::fsync(fd) == 0;
        if (fd >= 0) ::close(fd);
        ok = ok && ::rename(temp.c_str(), target.c_str()) == 0;
        if (syncDir) {
            int d = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            ok = ok && d >= 0 && ::fsync(d) == 0;
            if (d >= 0) ::close(d);
        }
        if (!ok) state.SkipWithError("bare write failed");
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void BM_BareWriteFsyncRename(benchmark::State& state) {
    BareWrite(state, false);
}
void BM_BareWriteFsyncRenameDirFsync(benchmark::State& state) {
    BareWrite(state, true);
}

// Keeps each benchmark's time per iteration so the ratios can be printed at the end.
class Reporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (!r.error_occurred && r.iterations > 0)
                perSave[r.run_name.function_name] =
                    r.real_accumulated_time / static_cast<double>(r.iterations);
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

BENCHMARK(BM_SaveData)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_BareWriteFsyncRename)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_BareWriteFsyncRenameDirFsync)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::filesystem::remove_all(BenchDir());

    auto save = perSave.find("BM_SaveData");
    if (save == perSave.end()) return 0;
    std::printf("\nSaveData: %.1f us per save (%zu bytes)\n", save->second * 1e6, fileBytes);
    for (const char* bare : {"BM_BareWriteFsyncRename", "BM_BareWriteFsyncRenameDirFsync"}) {
        auto it = perSave.find(bare);
        if (it != perSave.end())
            std::printf("%s: %.1f us, SaveData / bare = %.2f\n", bare, it->second * 1e6,
                        save->second / it->second);
    }
    return 0;
}
