// The cost of one save of a player's record through SaveDataProgress and the preference file, against
// the durable floor for the same bytes: a write, an fsync, a rename and an fsync of the directory. The
// two run in turns (which one goes first alternates), so the machine's and the disk's drift hit both
// alike; the medians and the median of the turn-by-turn ratios are printed.
//   save_bench [--turns N] [--dir DIR]   (DIR: a folder on the disk to measure; default the temporary one)
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/lifecycle/Lifecycle.h"
#include "platform/storage/FilePreferences.h"
#include "state/GameConstants.h"
#include "state/SaveDataProgress.h"

namespace {

using Clock = std::chrono::steady_clock;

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

std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The floor: what any durable replacement of the file with these bytes must do.
bool FloorWrite(const std::filesystem::path& dir, const std::string& bytes) {
    const std::string temp = (dir / "prefs.json.tmp").string(), target = (dir / "prefs.json").string();
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    bool ok = fd >= 0 && ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
              ::fsync(fd) == 0;
    if (fd >= 0) ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temp.c_str(), target.c_str()) == 0;
    int d = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ok = ok && d >= 0 && ::fsync(d) == 0;
    if (d >= 0) ::close(d);
    return ok;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    int turns = 400;
    std::filesystem::path base = std::filesystem::temp_directory_path();
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--turns") && i + 1 < argc)
            turns = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--dir") && i + 1 < argc)
            base = argv[++i];
        else {
            std::fprintf(stderr, "usage: save_bench [--turns N] [--dir DIR]\n");
            return 2;
        }
    }
    pf::Log::SetQuiet(true);
    std::string pattern = (base / "plankfall-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::fprintf(stderr, "cannot make a folder in %s\n", base.c_str());
        return 1;
    }
    const std::filesystem::path root = pattern, prefsDir = root / "prefs", floorDir = root / "floor";
    std::filesystem::create_directories(floorDir);

    int status = 0;
    {
        pf::FilePreferences prefs(prefsDir);
        pf::Lifecycle lifecycle;
        SaveDataProgress::ResetRun();
        GameConstants::ResetInstance();
        SaveDataProgress::Bind(prefs, lifecycle);
        SaveDataProgress::LoadData();  // the first-run save
        FillRecord(GameConstants::Instance());

        std::vector<double> save, floor, ratio;
        size_t bytes = 0;
        // Turn 0 warms the caches and the files and is not counted.
        for (int t = 0; t <= turns; ++t) {
            GameConstants::Instance().Coins = 1000 + t;
            double s = 0, f = 0;
            std::string onDisk;
            auto timeSave = [&] {
                auto t0 = Clock::now();
                if (!SaveDataProgress::SaveData()) status = 1;
                s = std::chrono::duration<double>(Clock::now() - t0).count();
                onDisk = ReadAll(prefs.mainPath());
            };
            auto timeFloor = [&] {
                // The floor writes the bytes this turn's save wrote (or the last one's, when it goes first).
                std::string same = onDisk.empty() ? ReadAll(prefs.mainPath()) : onDisk;
                auto t0 = Clock::now();
                if (!FloorWrite(floorDir, same)) status = 1;
                f = std::chrono::duration<double>(Clock::now() - t0).count();
            };
            if (t % 2) {
                timeFloor();
                timeSave();
            } else {
                timeSave();
                timeFloor();
            }
            bytes = onDisk.size();
            if (t == 0) continue;
            save.push_back(s);
            floor.push_back(f);
            ratio.push_back(s / f);
        }
        SaveDataProgress::ResetRun();
        if (status) std::fprintf(stderr, "a write failed\n");
        std::printf("%d turns, %zu bytes, in %s\n", turns, bytes, base.c_str());
        std::printf("SaveData: %.1f us median per save\n", Median(save) * 1e6);
        std::printf("durable floor (write, fsync, rename, directory fsync): %.1f us median\n",
                    Median(floor) * 1e6);
        std::printf("SaveData / floor: %.2f (median of turns; ratio of medians %.2f; goal <= 1.1)\n",
                    Median(ratio), Median(save) / Median(floor));
    }
    std::filesystem::remove_all(root);
    return status;
}
