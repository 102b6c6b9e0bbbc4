// The level timer routine and what it decides, on the real screen, clock and physics: the time texts,
// the moment of the outcome, the idle and danger checks, extra time; and the two time texts.
#include <cmath>

#include "tests/levels/FlowFixture.h"

namespace {

// One frame at 60 frames a second. Outcomes fall on frames, so their times are compared with this
// much slack plus a millisecond.
constexpr double kFrame = 1.0 / 60;

class LevelTimer : public FlowFixture {
  protected:
    // Starts part `part` of level 1 at once, as a retry of that part would.
    void StartPart(int part) {
        // All three values must be in place before Start: the retry flags make the screen skip the
        // menu and keep the chosen part.
        GameConstants::currentLevelPart = part;
        GameConstants::retryLevelPart = true;
        GameConstants::retry = true;
        Start();
    }
};

// A layout of 3 s fails at 4.0 s in part 0 and at 4.5 s in part 1: one second beyond the count,
// and half a second more for the hard part.
TEST_F(LevelTimer, TimeTextsAndTheFailOfAPartNeverFinished) {
    struct Case {
        int part;
        double failAt;
    };
    for (Case c : {Case{0, 4.0}, Case{1, 4.5}}) {
        SCOPED_TRACE("part " + std::to_string(c.part));
        Reboot();
        Levels(1, 3);
        StartPart(c.part);
        ASSERT_TRUE(GameManager::Instance->IsGameStarted());

        // The text seen in each second: the start stays two seconds, then one second behind the count.
        const std::pair<double, const char*> seen[] = {
            {0.5, "00:03"}, {1.5, "00:03"}, {2.5, "00:02"}, {3.5, "00:01"}, {3.99, "00:01"}};
        for (auto [at, text] : seen) {
            // Waits only for what is left until the given moment, so rounding to frames does not
            // add up over the five readings.
            Seconds(at - Now());
            EXPECT_EQ(ui().timeText->text, text) << "at " << at << " s";
        }
        // The last reading was at 3.99 s, so this holds the outcome back until the final hundredth
        // of a second.
        EXPECT_TRUE(Events("outcome").empty());
        Seconds(c.failAt + 0.1 - Now());
        EXPECT_EQ(ui().timeText->text, "00:00");
        auto outcome = Events("outcome");
        ASSERT_EQ(outcome.size(), 1u);
        EXPECT_EQ(outcome[0]["kind"], "failed");
        EXPECT_NEAR(outcome[0]["t"].get<double>(), c.failAt, kFrame + 1e-3);
        EXPECT_TRUE(Shown(ui().failPanel));
        EXPECT_FALSE(GameConstants::LevelStarted);
        // timer counts seconds upwards and stops at the level time; the time left is levelTime
        // minus timer.
        EXPECT_EQ(gm().timer, 3);
    }
}

TEST_F(LevelTimer, HardPartSolvedDuringTheHalfSecondAfterTheTimeRanOutStillWins) {
    // Nothing pins the plank: it drops from high above and reaches the trigger area about 4.25 s in,
    // after the countdown of 3 s ended at 4 s and before its outcome at 4.5 s.
    auto& c = LevelCatalog::Current();
    const std::string falling = R"({"levelTime": 3,
      "planks": [{"id": "p1", "position": [0, 78.6], "size": [1, 0.6], "markers": [[0, 0]]}],
      "holes": [{"id": "h1", "position": [1.5, -2.5]}], "screws": []})";
    // Level 1 gets an easy part as well, so that it is complete, although StartPart goes directly
    // to the falling hard part.
    c.easyParts.push_back(flowtest::Layout(flowtest::OneScrew(3), "easy1"));
    c.hardParts.push_back(flowtest::Layout(falling, "falling"));
    StartPart(1);
    Seconds(5);
    auto finished = Events("part_finished");
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_GT(finished[0]["t"].get<double>(), 4.0);
    EXPECT_LT(finished[0]["t"].get<double>(), 4.5);
    auto outcome = Events("outcome");
    ASSERT_EQ(outcome.size(), 1u);
    EXPECT_EQ(outcome[0]["kind"], "won");
    // The part is finished before 4.5 s but the outcome still waits for that moment: the timer
    // decides it and finds the part done. The play time reads 3 seconds, the full count, not the
    // moment of the finish.
    EXPECT_NEAR(outcome[0]["t"].get<double>(), 4.5, kFrame + 1e-3);
    EXPECT_EQ(ui().playTime->text, "It took 3 seconds");
}

// The comparison is strict: with RedZone 15, a remaining 15 is calm and 14.5 is danger. The method
// is called directly, so the time left can also rise again.
TEST_F(LevelTimer, DangerLookFollowsTheRemainingTimeAgainstRedZone) {
    Levels(1);
    Start();
    record().RedZone = 15;
    ui().gamePlayAnimator->SetEnabled(true);
    const std::pair<float, bool> checks[] = {{16, false}, {15, false}, {14.5f, true}, {14, true},
                                             {0, true},   {15, false}, {3, true}};
    for (auto [remaining, on] : checks) {
        gm().CheckMoveTime(remaining);
        EXPECT_EQ(ui().isDangerActive(), on) << "remaining " << remaining;
        EXPECT_EQ(ui().gamePlayAnimator->GetBool("Danger"), on) << "remaining " << remaining;
    }
    auto danger = Events("danger");
    // On at 14.5, off at 15, on at 3. The checks at 14 and 0 find the look already on and add no
    // event.
    ASSERT_EQ(danger.size(), 3u) << "repeated checks below RedZone turn the look on once";
    EXPECT_EQ(danger[0]["on"], true);
    EXPECT_EQ(danger[1]["on"], false);
    EXPECT_EQ(danger[2]["on"], true);
}

// The same idle time is played twice. Without the SDK nothing opens and the level runs on; with it
// the panel stops the clock and asks for an mrec ad.
TEST_F(LevelTimer, IdlePlayerGetsTheWaitPanelOnlyOnceTheMediationSdkIsUp) {
    for (bool maxUp : {false, true}) {
        SCOPED_TRACE(maxUp ? "mediation SDK initialised" : "mediation SDK not initialised");
        Reboot();
        Levels(1);
        record().IdleWaitTime = 3;
        GameConstants::isMaxInitialized = maxUp;
        Start();
        Click("PlayButton");
        // The check at 4 s is the first to see LastMoveTime 3.
        Seconds(3.9 - Now());
        EXPECT_FALSE(Shown(ui().waitAdPanel));
        Seconds(0.2);
        ASSERT_EQ(Shown(ui().waitAdPanel), maxUp);
        if (!maxUp) continue;

        EXPECT_EQ(engine->clock().rate(), 0);
        EXPECT_TRUE(GameConstants::UiOpen);
        EXPECT_EQ(AdRequests("mrec"), 1);
        const float timer = gm().timer;
        Seconds(5);
        // At clock rate 0 the five seconds do not reach the countdown, so the player loses no time
        // to the panel.
        EXPECT_EQ(gm().timer, timer) << "the countdown stands still while the panel is open";

        Click("ContinueButton");
        EXPECT_FALSE(Shown(ui().waitAdPanel));
        EXPECT_EQ(engine->clock().rate(), 1);
        EXPECT_FALSE(GameConstants::UiOpen);
        // The idle count must go back to 0 on closing, or the next check would open the panel
        // again. Two more seconds stay below the limit of 3.
        EXPECT_EQ(GameConstants::LastMoveTime, 0);
        EXPECT_EQ(Events("ad_hidden").size(), 1u);
        Seconds(2);
        EXPECT_FALSE(Shown(ui().waitAdPanel)) << "the idle count starts again";
    }
}

// The 180 s run out at 181 s. The reward raises levelTime to 240 and leaves timer at 180, so 240 -
// 180 = 60 s remain and the same run goes on.
TEST_F(LevelTimer, ExtraTimeGivesSixtySecondsFromTheFailPanel) {
    Levels(1, 180);
    Start();
    Click("PlayButton");
    Seconds(181.2);
    ASSERT_TRUE(Shown(ui().failPanel));
    ASSERT_EQ(gm().timer, 180);

    RewardedAdReady();
    EXPECT_TRUE(Click("ExtraTimeButton"));
    ASSERT_EQ(AdRequests("rewarded"), 1);
    EXPECT_TRUE(Shown(ui().failPanel)) << "nothing before the reward is earned";
    PlayerEarnsReward();

    EXPECT_EQ(gm().levelTime, 240);
    EXPECT_EQ(gm().timer, 180);
    EXPECT_EQ(ui().timeText->text, "01:00");
    EXPECT_FALSE(Shown(ui().failPanel));
    EXPECT_TRUE(GameManager::Instance->IsGameStarted());
    EXPECT_EQ(DesignTexts().back(), "Extra_Time: Level_1: Item_0");
    ASSERT_EQ(Events("reward_paid").size(), 1u);
    const double resumed = Events("reward_paid")[0]["t"];
    Seconds(61.2);
    auto outcome = Events("outcome");
    // The first fail stays in the trace, so the second entry is the new one. It comes 61 s after
    // the reward: 60 s of extra time and the closing second.
    ASSERT_EQ(outcome.size(), 2u);
    EXPECT_EQ(outcome[1]["kind"], "failed");
    EXPECT_NEAR(outcome[1]["t"].get<double>() - resumed, 61, kFrame + 1e-3);
}

// A reward counts only for the run that asked for it. Once the level has been started again, the
// late reward must change neither the time nor the reports.
TEST_F(LevelTimer, ExtraTimeWithoutAnAdOrAfterTheScreenMovedOnGivesNothing) {
    Levels(1, 3);
    Start();
    Click("PlayButton");
    Seconds(4.2);
    ASSERT_TRUE(Shown(ui().failPanel));

    // No ad held by either client: the request does nothing and no reward can arrive.
    Click("ExtraTimeButton");
    PlayerEarnsReward();
    EXPECT_TRUE(Shown(ui().failPanel));
    EXPECT_EQ(gm().levelTime, 3);

    // An ad shown, and the level is played again behind it before its reward arrives.
    RewardedAdReady();
    Click("ExtraTimeButton");
    EXPECT_FALSE(Click("RetryButton")) << "the ad covers the panel";
    // Called directly because the ad blocks the button; this brings about a new run while the old
    // request is still open.
    ui().ReTryLevel();
    Frames(2);
    ASSERT_TRUE(GameManager::Instance->IsGameStarted()) << "the retried level runs";
    const int levelTime = gm().levelTime;
    PlayerEarnsReward();
    EXPECT_EQ(gm().levelTime, levelTime) << "a late reward is not added to the new run";
    for (auto& t : DesignTexts()) EXPECT_EQ(t.rfind("Extra_Time", 0), std::string::npos) << t;
}

// Fractions are cut, so 59.6 gives 59, and negative time shows as zero. Hours are dropped: 3725 s
// is 62 min 5 s, and 62 leaves 2 after the full hour.
TEST(TimeTexts, CountdownTextDropsHoursAndPadsToTwoDigits) {
    const std::pair<float, const char*> cases[] = {{0, "00:00"},    {3, "00:03"},   {59.6f, "00:59"},
                                                   {75, "01:15"},   {180, "03:00"}, {3599, "59:59"},
                                                   {3725, "02:05"}, {-2, "00:00"}};
    for (auto [seconds, text] : cases) EXPECT_EQ(GameManager::GetTimeFromSeconds(seconds), text) << seconds;
}

// Below 60 s the minutes are left out; 125 s is 2 * 60 + 5. Hours are dropped here too, so 3725 s
// reads the same as 125 s.
TEST_F(LevelTimer, CompletionTextSaysMinutesOnlyWhenThereAreAny) {
    Levels(1);
    Start();
    const std::pair<float, const char*> cases[] = {{45, "It took 45 seconds"},
                                                   {0, "It took 0 seconds"},
                                                   {60, "It took 1 minutes and 0 seconds"},
                                                   {125, "It took 2 minutes and 5 seconds"},
                                                   {3725, "It took 2 minutes and 5 seconds"}};
    for (auto [seconds, text] : cases) {
        GameConstants::CompletionTime = seconds;
        EXPECT_EQ(gm().GetCompletionTime(), text) << seconds;
    }
}

}  // namespace
