// The checker's solution of a shipped part, written as a script and replayed by the headless driver
// program, finishes the part there too; and played through the menu flow (Play, the part-won panel, the
// cage offer, the calendar) it finishes there as well, while a move the board refuses is named.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tests/support/RunPlankfall.h"
#include "tools/LevelSearch.h"
#include "tools/MenuReplay.h"

namespace {

std::string RunDriver(const std::string& script, const std::string& dir, int& status) {
    pftest::ProgramRun r = pftest::RunPlankfall(script, dir, "--data-dir " + dir + "/data");
    status = r.status;
    return r.out + r.err;
}

class ShippedSolution : public ::testing::TestWithParam<const char*> {};

TEST_P(ShippedSolution, ReplaysToAFinishedPartInTheDriver) {
    std::string file = std::string(PLANKFALL_SOURCE_DIR) + "/assets/levels/" + GetParam();
    LevelLayout layout = LoadLevelFile(file);
    SearchOptions options;
    bool daily = std::string(GetParam()).rfind("daily/", 0) == 0;
    SearchResult result = SolvePart(layout, daily ? PartKind::Daily : PartKind::Normal, options);
    ASSERT_TRUE(result.solved) << result.reason;

    std::string name = std::filesystem::path(file).stem().string();
    std::string dir = (std::filesystem::temp_directory_path() /
                       ("plankfall_replay_" + name + "_" + std::to_string(getpid())))
                          .string();
    int status = 0;
    std::string out = RunDriver(ScriptOfSolution(layout, file, options, result, daily), dir, status);
    ASSERT_EQ(status, 0) << out;
    bool finished = false;
    nlohmann::json dump;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_discarded()) continue;
        if (j.value("ev", "") == "part_finished") finished = true;
        if (j.value("ev", "") == "dump") dump = j;
    }
    EXPECT_TRUE(finished) << out;
    ASSERT_TRUE(dump.is_object()) << out;
    EXPECT_TRUE(dump["flags"]["LevelComplete"].get<bool>());
    EXPECT_TRUE(dump["wrongScrews"].empty());
    // A daily level is finished by its colours, whether or not its planks have fallen.
    if (!daily) {
        for (auto& plank : dump["board"]["planks"]) EXPECT_TRUE(plank["fallen"].get<bool>()) << plank.dump();
    }
    std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Checker, ShippedSolution,
                         ::testing::Values("easy/level_003.json", "hard/level_100.json", "cage/cage_10.json",
                                           "daily/daily_31.json"),
                         [](const auto& info) {
                             std::string s = info.param;
                             for (char& c : s)
                                 if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                             return s;
                         });

ReplayPart Solved(const std::string& name, PartKind kind) {
    auto layout = std::make_shared<LevelLayout>(
        LoadLevelFile(std::string(PLANKFALL_SOURCE_DIR) + "/assets/levels/" + name));
    SearchResult r = SolvePart(*layout, kind);
    EXPECT_TRUE(r.solved) << name << ": " << r.reason;
    return {layout, r.moves, r.finishFrames};
}

TEST(MenuReplay, PlaysBothPartsOfALevelFromTheMenusPlay) {
    ReplayPart easy = Solved("easy/level_003.json", PartKind::Normal);
    ReplayPart hard = Solved("hard/level_003.json", PartKind::Normal);
    MenuOutcome o = ReplayLevelThroughMenu(3, easy, &hard);
    EXPECT_TRUE(o.easyFinished) << o.failure;
    EXPECT_TRUE(o.hardFinished) << o.failure;
}

TEST(MenuReplay, StartsTheCageLevelFromItsOfferAndTheDailyFromTheCalendar) {
    MenuOutcome cage = ReplayCageThroughMenu(4, Solved("cage/cage_01.json", PartKind::Cage), nullptr);
    EXPECT_TRUE(cage.easyFinished) << cage.failure;
    // The first daily goes through the daily tutorial, a later one straight from the calendar.
    for (int completed : {0, 5}) {
        MenuOutcome daily = ReplayDailyThroughMenu(completed, Solved("daily/daily_02.json", PartKind::Daily));
        EXPECT_TRUE(daily.easyFinished) << completed << ": " << daily.failure;
    }
}

TEST(MenuReplay, NamesTheMoveThatTheBoardRefuses) {
    ReplayPart easy = Solved("easy/level_010.json", PartKind::Normal);
    ASSERT_GE(easy.moves.size(), 2u);
    // The second move's screw sent back where the first move's screw now sits: that hole holds a screw.
    easy.moves[1].to = easy.moves[0].to;
    MenuOutcome o = ReplayLevelThroughMenu(10, easy, nullptr);
    EXPECT_FALSE(o.easyFinished);
    EXPECT_NE(o.failure.find("level_010.json: move 2 "), std::string::npos) << o.failure;
}

}  // namespace
