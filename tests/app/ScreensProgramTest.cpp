// The screens through the program itself: the cage offer on arrival at a cage level and its two roads,
// never at a fresh start or a jump; the settings' switches as the player hears and feels them; the
// rating's store review for 4 and 5 stars only, and its failed request closing the prompt quietly;
// the level-number jump after a daily level starting the level asked for.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/device/Browser.h"
#include "tests/platform/storage/TempDir.h"
#include "tests/support/RunPlankfall.h"
#include "tests/support/TestLevelMoves.h"

namespace {

namespace fs = std::filesystem;

// A data folder holding `record` as the saved state, and the stand-ins; the levels of `assets` (the
// test levels with a cage level by default, the shipped ones with "shipped").
pftest::ProgramRun RunGame(const pftest::TempDir& dir, const std::string& script, const std::string& record,
                           const std::string& standIns = "{}", const std::string& assets = "") {
    fs::create_directories(dir / "data");
    std::ofstream(dir / "data" / "prefs.json") << nlohmann::json{{"GameData", record}}.dump();
    std::ofstream(dir / "standins.json") << pftest::KeepingSavedTuning(standIns);
    std::string assetDir = assets == "shipped" ? std::string(PLANKFALL_SOURCE_DIR) + "/assets" : "";
    if (assetDir.empty()) {
        // The two test levels, and the first of them again as the only cage level.
        const fs::path levels = fs::path(PLANKFALL_TEST_DATA) / "assets" / "levels";
        fs::create_directories(dir / "assets" / "levels" / "cage");
        fs::copy(levels, dir / "assets" / "levels", fs::copy_options::recursive);
        fs::copy_file(levels / "easy" / "level_01.json", dir / "assets" / "levels" / "cage" / "cage_01.json");
        assetDir = (dir / "assets").string();
    }
    return pftest::RunPlankfall(script, dir.path(),
                                "--network on --assets " + assetDir + " --data-dir " +
                                    (dir / "data").string() + " --stand-ins " +
                                    (dir / "standins.json").string());
}

// Level 1 of the test levels played through both parts to the won panel.
const std::string kWinLevelOne = std::string("wait 5\nclick PlayButton\n") + pftest::kSolveTestLevelOne;

std::vector<std::string> Values(const pftest::ProgramRun& r, const std::string& ev, const std::string& key) {
    std::vector<std::string> out;
    for (auto& l : r.Events(ev))
        out.push_back(l[key].is_string() ? l[key].get<std::string>() : l[key].dump());
    return out;
}

bool Has(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

std::vector<nlohmann::json> Dumps(const pftest::ProgramRun& r) {
    return r.Events("dump");
}

bool PanelShown(const nlohmann::json& dump, const std::string& panel) {
    for (auto& p : dump["ui"]["panels"])
        if (p == panel) return true;
    return false;
}

TEST(ScreensProgram, TheCageOfferComesOnArrivalAndItsAdStartsACageLevelItsSkipTheEasyPart) {
    for (const char* road : {"WatchAdButton", "SkipButton"}) {
        SCOPED_TRACE(road);
        pftest::TempDir dir;
        const bool watch = std::string(road) == "WatchAdButton";
        std::string script = kWinLevelOne + "click NextButton\nframes 2\ndump\nclick " + road + "\n" +
                             (watch ? "wait 10.5\nclick AdCloseButton\n" : "") + "frames 2\ndump\n";
        auto r = RunGame(dir, script, R"({"currentLevelNo": 1, "cageLevel": 2})");
        ASSERT_EQ(r.status, 0) << r.err;
        auto dumps = Dumps(r);
        ASSERT_EQ(dumps.size(), 2u);
        EXPECT_TRUE(PanelShown(dumps[0], "SpecialPanel")) << "level 2 is a cage level: the offer";
        EXPECT_EQ(dumps[0]["clockRate"], 0.0);
        EXPECT_EQ(dumps[0]["flags"]["LevelStarted"], false) << "nothing starts behind the offer";
        EXPECT_FALSE(PanelShown(dumps[1], "SpecialPanel"));
        EXPECT_EQ(dumps[1]["flags"]["LevelStarted"], true);
        EXPECT_EQ(dumps[1]["flags"]["isCageLevel"], watch);
        auto made = Values(r, "part_made", "layout");
        ASSERT_FALSE(made.empty());
        EXPECT_EQ(made.back(), watch ? "cage_01.json" : "level_02.json");
        EXPECT_EQ(Has(Values(r, "design_event", "text"), "Special_Level: Claimed: Level_2"), watch);
    }

    // A fresh start on that level, and a jump to it, start it without the offer.
    pftest::TempDir dir;
    auto r = RunGame(dir, "wait 5\ndump\ntype LevelNumberField 2\nclick JumpButton\nframes 2\ndump\n",
                     R"({"currentLevelNo": 2, "cageLevel": 2})");
    ASSERT_EQ(r.status, 0) << r.err;
    auto shown = Values(r, "panel_shown", "panel");
    EXPECT_TRUE(Has(shown, "GamePanel"));
    EXPECT_FALSE(Has(shown, "SpecialPanel"));
    EXPECT_EQ(Values(r, "part_made", "layout"), std::vector<std::string>{"level_02.json"});
}

TEST(ScreensProgram, SettingsSilenceWhatTheyShouldAndNothingElse) {
    pftest::TempDir dir;
    auto r = RunGame(dir, R"(wait 5
click SettingsButton
click SoundToggle
click HapticToggle
click MusicToggle
click MusicToggle
click SettingsCloseButton
click SettingsButton
click SettingsCloseButton
click PlayButton
tapw 0 1
tapw 1.5 -2.5
wait 4
)",
                     "{}");
    ASSERT_EQ(r.status, 0) << r.err;
    // The trace from the first toggle on: what was played, pulsed and done to the music.
    std::vector<std::string> heard;
    bool after = false;
    for (auto& l : r.lines) {
        const std::string ev = l.value("ev", "");
        if (ev == "setting") after = true;
        if (!after) continue;
        if (ev == "sound") heard.push_back("sound " + l["clip"].get<std::string>());
        if (ev == "haptic") heard.push_back("haptic");
        if (ev == "music") heard.push_back(std::string("music ") + (l["playing"].get<bool>() ? "on" : "off"));
        if (ev == "setting" && l["name"] == "Music") heard.push_back("Music switch");
    }
    // Sound off leaves the music be; music off stops it at once, on starts it again; opening the
    // settings again with music on restarts it; with sound and haptics off the level start, both moves
    // and the part win make no sound and no pulse.
    EXPECT_EQ(heard, (std::vector<std::string>{"music off", "Music switch", "music on", "Music switch",
                                               "music on"}));
    EXPECT_EQ(Values(r, "outcome", "kind"), std::vector<std::string>{"part_won"});
}

// The settings' Privacy Policy control asks for the build's policy page; headless there is no browser,
// and the trace says which address was opened.
TEST(ScreensProgram, ThePrivacyPolicyControlOpensTheBuildsPolicyPage) {
    pftest::TempDir dir;
    auto r =
        RunGame(dir, "wait 5\nclick SettingsButton\nclick PolicyButton\nclick SettingsCloseButton\n", "{}");
    ASSERT_EQ(r.status, 0) << r.err;
    auto opened = r.Events("open_url");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0]["url"], pf::PrivacyPolicyUrl());
    EXPECT_EQ(opened[0]["opened"], true);
    EXPECT_EQ(opened[0]["browser"], false);
    for (auto& l : r.Events("log")) EXPECT_NE(l["level"], "error") << l.dump();
}

TEST(ScreensProgram, FourOrFiveStarsRunTheStoreReviewAndAFailedRequestClosesThePromptAfterASecond) {
    struct Case {
        int stars;
        const char* review;
        bool asks, flows;
    };
    const Case cases[] = {{3, "{}", false, false},
                          {4, "{}", true, true},
                          {5, "{}", true, true},
                          {5, R"({"review": {"request": "fails", "error": "no store"}})", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stars) + " " + c.review);
        pftest::TempDir dir;
        auto r = RunGame(dir,
                         "wait 5\nclick PlayButton\nframes 2\nclick Rate" + std::to_string(c.stars) +
                             "Button\nwait 2\ndump\n",
                         R"({"currentLevelNo": 2})", c.review);
        ASSERT_EQ(r.status, 0) << r.err;
        auto calls = Values(r, "sdk_call", "call");
        EXPECT_EQ(Has(calls, "RequestReviewFlow"), c.asks);
        EXPECT_EQ(Has(calls, "LaunchReviewFlow"), c.flows);
        EXPECT_EQ(Has(Values(r, "review_sheet", "action"), "shown"), c.flows);
        EXPECT_TRUE(
            Has(Values(r, "design_event", "text"), "App_Store_Rating: Rating: " + std::to_string(c.stars)));
        // The prompt closes one second after the answer, whatever the store did.
        int clicked = -1, hidden = -1;
        for (auto& l : r.lines) {
            if (l.value("ev", "") == "click" && l["control"] == "Rate" + std::to_string(c.stars) + "Button")
                clicked = l["frame"];
            if (l.value("ev", "") == "panel_hidden" && l["panel"] == "RateUsPanel") hidden = l["frame"];
        }
        ASSERT_GE(clicked, 0);
        EXPECT_NEAR(hidden - clicked, 60, 2);
        if (!c.flows && c.asks) {
            EXPECT_TRUE(r.Events("review_flow").empty()) << "a failed request shows and reports nothing more";
            EXPECT_EQ(Values(r, "review_request", "ok"), std::vector<std::string>{"false"});
        }
    }
}

TEST(ScreensProgram, TheLevelNumberJumpAfterADailyLevelStartsTheLevelAskedFor) {
    pftest::TempDir dir;
    auto r = RunGame(dir, R"(wait 5
click DailyButton
click DailyPlayButton
click ContinueTutorialButton
frames 2
dump
wait 200
click FailHomeButton
wait 3.5
click AdCloseButton
frames 2
type LevelNumberField 7
click JumpButton
frames 2
dump
)",
                     R"({"currentLevelNo": 3, "IdleWaitTime": 1000})",
                     R"({"clock": {"now": "2026-12-23T12:00:00"}})", "shipped");
    ASSERT_EQ(r.status, 0) << r.err;
    auto dumps = Dumps(r);
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_EQ(dumps[0]["flags"]["isDailyLevel"], true);
    EXPECT_EQ(dumps[1]["flags"]["isDailyLevel"], false);
    EXPECT_EQ(dumps[1]["record"]["currentLevelNo"], 7);
    EXPECT_EQ(dumps[1]["level"]["layout"], "Level:level_007.json");
    EXPECT_FALSE(PanelShown(dumps[1], "ChallengeTutorialPanel"));
}

}  // namespace
