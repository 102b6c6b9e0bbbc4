// The game clock through the program itself while two modal panels are open at once: level 2 opens the
// level reward and the rating prompt together, and whichever way the prompt is left, the countdown stays
// stopped behind the reward panel until that one closes too.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/platform/storage/TempDir.h"
#include "tests/support/RunPlankfall.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Both keys must exist in the dump: operator[] on a const json cannot add a missing key, and
// reading one is undefined behaviour.
bool PanelShown(const json& dump, const std::string& panel) {
    for (auto& p : dump["ui"]["panels"])
        if (p == panel) return true;
    return false;
}

TEST(PanelClockProgram, TheCountdownStaysStoppedBehindTheLevelRewardWhicheverWayTheRatingIsLeft) {
    struct Case {
        const char* leaveRating;
        const char* leaveReward;
    };
    const Case cases[] = {
        {"Rate1Button", "NoThanksButton"},    {"Rate3Button", "NoThanksButton"},
        {"Rate5Button", "CollectButton"},     {"RateCloseButton", "NoThanksButton"},
        {"RateCloseButton", "CollectButton"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.leaveRating) + ", then " + c.leaveReward);
        pftest::TempDir dir;
        fs::create_directories(dir / "data");
        std::ofstream(dir / "data" / "prefs.json")
            << json{{"GameData", json{{"currentLevelNo", 2}, {"IdleWaitTime", 1000}}.dump()}}.dump();
        std::ofstream(dir / "standins.json") << R"({"review": {"showsSheet": false}})";
        // The four dumps are: 0 with both panels open, 1 two seconds after the rating prompt is
        // left, 2 after 90 seconds more, 3 two seconds after the reward panel is left. The checks
        // below go by these indexes, so a dump added in between shifts them.
        const std::string script = std::string("wait 5\nclick PlayButton\nframes 2\ndump\nclick ") +
                                   c.leaveRating + "\nwait 2\ndump\nwait 90\ndump\nclick " + c.leaveReward +
                                   "\nwait 2\ndump\n";
        auto r = pftest::RunPlankfall(script, dir.path(),
                                      "--network on --assets " + std::string(PLANKFALL_TEST_DATA) +
                                          "/assets --data-dir " + (dir / "data").string() + " --stand-ins " +
                                          (dir / "standins.json").string());
        ASSERT_EQ(r.status, 0) << r.err;
        auto dumps = r.Events("dump");
        ASSERT_EQ(dumps.size(), 4u) << r.out;
        ASSERT_TRUE(PanelShown(dumps[0], "RewardPanel"));
        ASSERT_TRUE(PanelShown(dumps[0], "RateUsPanel"));
        // Taken while both panels are open, as the baseline for two later comparisons: equal in
        // dump 2, different in dump 3.
        const json timer = dumps[0]["level"]["timer"];

        EXPECT_FALSE(PanelShown(dumps[1], "RateUsPanel")) << "the prompt closes after its answer";
        EXPECT_TRUE(PanelShown(dumps[1], "RewardPanel"));
        EXPECT_EQ(dumps[1]["clockRate"], 0.0) << "the reward panel is still open";
        EXPECT_EQ(dumps[2]["clockRate"], 0.0);
        // Waits of 2 + 90 = 92 seconds lie between dump 0 and dump 2, so a countdown running
        // behind the panel would show a different timer here.
        EXPECT_EQ(dumps[2]["level"]["timer"], timer) << "no countdown behind the reward panel";
        EXPECT_FALSE(PanelShown(dumps[2], "FailPanel")) << "the level did not fail behind it";

        EXPECT_FALSE(PanelShown(dumps[3], "RewardPanel"));
        EXPECT_EQ(dumps[3]["clockRate"], 1.0) << "with both closed the countdown runs";
        // Compared with dump 0 again: the timer stood still up to dump 2, so the difference comes
        // from the time after the reward panel was left.
        EXPECT_NE(dumps[3]["level"]["timer"], timer);
    }
}

}  // namespace
