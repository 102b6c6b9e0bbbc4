// The program through real files: the first run writes the default record into the data folder; a level
// number changed in play lasts exactly as far as the last save moment, across a restart in place and a
// kill of the process.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/JsonLimits.h"
#include "state/GameConstants.h"
#include "state/GameConstantsJson.h"
#include "tests/platform/storage/TempDir.h"
#include "tests/support/RunPlankfall.h"

namespace {

struct ProgramRun {
    int status;
    std::vector<nlohmann::json> lines;
    std::string err;

    std::vector<nlohmann::json> Events(const std::string& ev) const {
        std::vector<nlohmann::json> out;
        for (auto& l : lines)
            if (l.value("ev", "") == ev) out.push_back(l);
        return out;
    }
    // currentLevelNo of each dump, in order.
    std::vector<int> DumpedLevels() const {
        std::vector<int> out;
        for (auto& d : Events("dump")) out.push_back(d["record"]["currentLevelNo"]);
        return out;
    }
};

ProgramRun Play(const pftest::TempDir& dir, const std::string& script) {
    pftest::ProgramRun run =
        pftest::RunPlankfall(script, dir.path(), "--data-dir " + (dir / "data").string() + " --network on");
    return ProgramRun{run.status, run.lines, run.err};
}

// Up to the gameplay screen's main menu, then the debug jump to `level` (which reloads the screen).
std::string JumpTo(int level) {
    return "type LevelNumberField " + std::to_string(level) + "\nclick JumpButton\nframes 2\n";
}
const std::string kToGamePlay = "wait 5\n";

TEST(Restart, TheFirstRunWritesTheDefaultRecordIntoTheDataFolder) {
    pftest::TempDir dir;
    ProgramRun r = Play(dir, "frames 1\nkill\n");
    ASSERT_EQ(r.status, 0) << r.err;
    std::string error;
    auto file = pf::ParseJsonGuarded(pftest::ReadAll(dir / "data" / "prefs.json"), error);
    ASSERT_TRUE(file && file->contains("GameData")) << error;
    GameConstants saved;
    ASSERT_TRUE(GameConstantsFromText((*file)["GameData"].get<std::string>(), saved, error)) << error;
    EXPECT_EQ(saved, GameConstants());
}

struct MomentCase {
    const char* moment;
    int levelAfterKill;
};

class SaveMoment : public ::testing::TestWithParam<MomentCase> {};

TEST_P(SaveMoment, KeepsTheLevelNumberThroughAKill) {
    pftest::TempDir dir;
    ProgramRun first = Play(dir, kToGamePlay + JumpTo(7) + GetParam().moment + "\nkill\n");
    ASSERT_EQ(first.status, 0) << first.err;
    ProgramRun second = Play(dir, "frames 1\ndump\n");
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(second.DumpedLevels(), std::vector<int>{GetParam().levelAfterKill});
}

INSTANTIATE_TEST_SUITE_P(Moments, SaveMoment,
                         ::testing::Values(MomentCase{"focus off", 7}, MomentCase{"focus on", 7},
                                           MomentCase{"pause", 7}, MomentCase{"quit", 7},
                                           MomentCase{"resume", 1}, MomentCase{"lowmemory", 1},
                                           MomentCase{"", 1}));

TEST(Restart, StartsAgainFromTheSavedRecordWithTheNewMachineSettings) {
    pftest::TempDir dir;
    ProgramRun r = Play(dir, kToGamePlay + JumpTo(7) + "focus off\n" + JumpTo(8) + "memory 2048\nrestart\n" +
                                 kToGamePlay + "dump\n" + JumpTo(9) + "dump\nkill\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.DumpedLevels(), (std::vector<int>{7, 9})) << "8 came after the last save";
    EXPECT_EQ(r.Events("killed").size(), 1u);

    // The second run booted from the start, on a device with the new memory.
    std::vector<std::string> screens;
    for (auto& s : r.Events("screen_loaded")) screens.push_back(s["name"]);
    ASSERT_GE(screens.size(), 6u);
    EXPECT_EQ(std::count(screens.begin(), screens.end(), "Boot"), 2);
    auto quality = r.Events("quality_level");
    ASSERT_EQ(quality.size(), 2u);
    EXPECT_EQ(quality[0]["level"], 2) << "4096 MB: class 3";
    EXPECT_EQ(quality[1]["level"], 1) << "2048 MB: class 1";

    ProgramRun after = Play(dir, "frames 1\ndump\n");
    EXPECT_EQ(after.DumpedLevels(), std::vector<int>{7}) << "9 was lost with the kill";
}

}  // namespace
