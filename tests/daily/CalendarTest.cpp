// The calendar panel on the real gameplay screen: the month grid, choosing and playing days, the
// progress bar over the layout's reward tiers ((0, 5] paying 5, (5, 10] paying 10) and the month reset.
#include <algorithm>

#include "daily/Calendar.h"
#include "platform/time/StandInCalendarClock.h"
#include "tests/levels/FlowFixture.h"

namespace {

std::string DailyLayout(int levelTime) {
    return R"({"levelTime": )" + std::to_string(levelTime) + R"(,
      "planks": [{"id": "p1", "position": [0, 1], "size": [3, 0.6], "markers": [[0, 0]]}],
      "holes": [{"id": "h1", "position": [0, 1], "color": "Red", "pins": ["p1"]},
                {"id": "h2", "position": [1.5, -2.5], "color": "Blue"}],
      "screws": [{"id": "s1", "hole": "h1", "color": "Blue"}]})";
}

}  // namespace

class CalendarFlow : public FlowFixture {
  protected:
    void Open(const char* now, int levelTime = 60) {
        Levels(1);
        NoOffers();
        LevelCatalog::Current().dailyLevel = {flowtest::Layout(DailyLayout(levelTime), "daily1")};
        SetClock(now);
        Start();
        ASSERT_TRUE(Click("DailyButton"));
    }
    void SetClock(const char* now) {
        dynamic_cast<pf::StandInCalendarClock&>(*engine->services().calendar).Set(*pf::ParseLocalTime(now));
    }
    nlohmann::json Grid() const { return Events("calendar").back(); }
    Calendar& cal() { return *Calendar::Instance; }
    // The cell of a day of the month on show.
    std::string Cell(int day) {
        return "CalendarDay" + std::to_string(Grid()["firstCell"].get<int>() + day - 1);
    }
    bool Visible(const std::string& name) {
        pf::GameObject* o = engine->Find(name);
        return o && o->activeInHierarchy();
    }
    // Plays the daily level that the play control starts: the tutorial first while nothing is won.
    void WinDaily() {
        if (Shown(ui().challengeTutorialPanel)) Click("ContinueTutorialButton");
        Seconds(2.1);
        SolveOneScrew();
        Seconds(3);
    }
};

TEST_F(CalendarFlow, MonthGridStartsOnTheWeekdayOfTheFirstAndOpensDaysUpToToday) {
    struct Case {
        const char* now;
        const char* header;
        int firstCell, days;
    };
    const Case cases[] = {
        {"2023-10-10T12:00:00", "October 2023", 0, 31},  // the 1st is a Sunday
        {"2024-06-10T12:00:00", "June 2024", 6, 30},     // the 1st is a Saturday
        {"2024-02-10T12:00:00", "February 2024", 4, 29},
    };
    for (const Case& c : cases) {
        Reboot();
        Open(c.now);
        const nlohmann::json g = Grid();
        EXPECT_EQ(g["month"], c.header);
        EXPECT_EQ(g["firstCell"], c.firstCell) << c.now;
        ASSERT_EQ(g["days"], c.days) << c.now;
        for (int day = 1; day <= c.days; ++day) {
            const std::string cell = g["cells"][day - 1];
            const std::string expected = day < 10    ? std::to_string(day) + ":open:usable"
                                         : day == 10 ? "10:selected:usable"  // today
                                                     : std::to_string(day) + ":locked";
            EXPECT_EQ(cell, expected);
        }
        // Cells outside the month are hidden.
        for (int n = 0; n < 42; ++n) {
            const bool inMonth = n >= c.firstCell && n < c.firstCell + c.days;
            EXPECT_EQ(Visible("CalendarDay" + std::to_string(n)), inMonth) << c.now << " cell " << n;
        }
        EXPECT_EQ(g["marker"], 10);
        EXPECT_EQ(g["playText"], "Play");
        EXPECT_FALSE(g["adButton"]);
    }
}

TEST_F(CalendarFlow, TodayWonIsRecordedOnceAlsoAfterAFailAndRetry) {
    Open("2024-05-10T12:00:00", 3);
    ASSERT_TRUE(Click("DailyPlayButton"));
    if (Shown(ui().challengeTutorialPanel)) Click("ContinueTutorialButton");
    Seconds(8);  // the countdown runs out
    ASSERT_TRUE(Shown(ui().failPanel));
    ASSERT_TRUE(Click("RetryButton"));
    Frames(2);  // the reload starts the daily level again: the chosen day outlives it
    ASSERT_TRUE(GameConstants::isDailyLevel);
    WinDaily();
    ASSERT_TRUE(Shown(ui().completePanel));
    ASSERT_EQ(record().dailyCompletedLevels.size(), 1u);
    EXPECT_EQ(record().dailyCompletedLevels[0], Challenge(9, 5, true));

    // A second win of the same day (the won panel reached again) is not added again.
    ui().ShowWinPanel();
    EXPECT_EQ(record().dailyCompletedLevels.size(), 1u);

    Click("HomeButton");
    Frames(2);
    ASSERT_TRUE(Click("DailyButton"));
    EXPECT_EQ(Grid()["cells"][9], "10:finished:usable");
    EXPECT_EQ(Grid()["playText"], "Finished");
    EXPECT_EQ(Grid()["marker"], 0);
    const int levelStarts = static_cast<int>(Events("part_made").size());
    Click("DailyPlayButton");
    EXPECT_EQ(static_cast<int>(Events("part_made").size()), levelStarts) << "a finished day does not play";
}

TEST_F(CalendarFlow, AnEarlierUnfinishedDayPlaysOnlyAfterARewardedAd) {
    Open("2024-05-10T12:00:00");
    record().dailyCompletedLevels = {{2, 5, true}};
    Click("CalendarCloseButton");
    Click("DailyButton");
    ASSERT_TRUE(Click(Cell(5)));
    EXPECT_TRUE(Grid()["adButton"]);
    EXPECT_EQ(Grid()["playText"], "Finished");
    EXPECT_EQ(Grid()["cells"][4], "5:selected:usable");
    EXPECT_EQ(Grid()["cells"][9], "10:open:usable") << "today is no longer selected";

    // The main play control does not start it.
    Click("DailyPlayButton");
    EXPECT_FALSE(GameConstants::isDailyLevel);
    // Without an ad nothing happens; with one, the reward starts it.
    Click("DailyPlayAdButton");
    EXPECT_FALSE(GameConstants::isDailyLevel);
    RewardedAdReady();
    Click("DailyPlayAdButton");
    EXPECT_FALSE(GameConstants::isDailyLevel) << "not before the reward";
    PlayerEarnsReward();
    EXPECT_TRUE(GameConstants::isDailyLevel);
    const auto texts = DesignTexts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Daily_Challenge: Started_WithAd: Day_5"), texts.end());
    WinDaily();
    EXPECT_EQ(record().dailyCompletedLevels.back(), Challenge(4, 5, true));

    // A finished day: "Finished" and no ad control. Today again: "Play", its marker.
    Click("HomeButton");
    Frames(2);
    CloseAd();  // going home asks for an interstitial
    Click("DailyButton");
    Click(Cell(3));
    EXPECT_EQ(Grid()["playText"], "Finished");
    EXPECT_FALSE(Grid()["adButton"]);
    Click(Cell(10));
    EXPECT_EQ(Grid()["playText"], "Play");
    EXPECT_EQ(Grid()["marker"], 10);
}

TEST_F(CalendarFlow, TiersFillTheBarAndPayOnce) {
    Open("2024-05-20T12:00:00");
    Click("CalendarCloseButton");
    struct Case {
        int wins;
        float fill;
        int paid;  // tickets paid at this opening
    };
    const Case cases[] = {{0, 0, 0},    {3, 0.3f, 0}, {5, 0.5f, 5}, {5, 0.5f, 0},
                          {7, 0.7f, 0}, {10, 1, 10},  {12, 1, 0}};
    for (const Case& c : cases) {
        record().dailyCompletedLevels.assign(static_cast<size_t>(c.wins), Challenge(0, 5, true));
        const int before = record().Coins;
        Click("DailyButton");
        EXPECT_NEAR(cal().barToFill->fill, c.fill, 1e-5) << c.wins << " wins";
        Seconds(1);
        EXPECT_EQ(record().Coins - before, c.paid) << c.wins << " wins";
        Click("CalendarCloseButton");
    }
    EXPECT_EQ(record().rewardsClaimed, (std::vector<int>{0, 1}));
}

TEST_F(CalendarFlow, TierTablesThatWouldDivideByZeroFillNothingOrSkipTheTier) {
    Open("2024-05-20T12:00:00");
    struct Case {
        std::vector<LevelRange> tiers;
        int wins;
        float fill;
        std::vector<int> paid;
    };
    const std::vector<Case> cases = {
        {{}, 3, 0, {}},
        {{{3, 3, nullptr, 7}}, 3, 0, {}},                       // only a tier with no width
        {{{0, 0, nullptr, 7}, {0, 4, nullptr, 9}}, 4, 1, {1}},  // the empty tier is skipped
        {{{0, 0, nullptr, 7}, {0, 4, nullptr, 9}}, 2, 0.75f, {}},
        {{{0, 2, nullptr, 1}}, 6, 1, {}},  // beyond every tier: clamped
    };
    for (const Case& c : cases) {
        cal().levelRange = c.tiers;
        record().rewardsClaimed.clear();
        record().dailyCompletedLevels.assign(static_cast<size_t>(c.wins), Challenge(0, 5, true));
        cal().UpdateBar();
        EXPECT_NEAR(cal().barToFill->fill, c.fill, 1e-5) << c.tiers.size() << " tiers, " << c.wins << " wins";
        EXPECT_EQ(record().rewardsClaimed, c.paid);
    }
}

TEST_F(CalendarFlow, FirstOpeningInANewMonthClearsProgressAndBrowsingOnlyShows) {
    Levels(1);
    NoOffers();
    record().rewardMonth = 4;
    record().dailyCompletedLevels = {{1, 4, true}, {2, 4, true}};
    record().rewardsClaimed = {0};
    SetClock("2024-04-20T12:00:00");
    Start();
    Click("DailyButton");
    EXPECT_EQ(record().dailyCompletedLevels.size(), 2u) << "same month";

    // Browsing another month: no reset, and none of its cells can be chosen.
    Click("CalendarNextButton");
    EXPECT_EQ(Grid()["month"], "May 2024");
    EXPECT_EQ(record().dailyCompletedLevels.size(), 2u);
    EXPECT_EQ(record().rewardMonth, 4);
    const auto browsed = Grid();
    for (const auto& cell : browsed["cells"])
        EXPECT_EQ(cell.get<std::string>().find("usable"), std::string::npos);
    EXPECT_FALSE(Click("CalendarDay5"));
    Click("CalendarPrevButton");
    Click("CalendarPrevButton");
    EXPECT_EQ(Grid()["month"], "March 2024");
    Click("CalendarNextButton");
    EXPECT_EQ(Grid()["cells"][1], "2:finished:usable");

    // The same month number a year later keeps the progress; the next month clears it at its first opening.
    Click("CalendarCloseButton");
    SetClock("2025-04-03T12:00:00");
    Click("DailyButton");
    EXPECT_EQ(record().dailyCompletedLevels.size(), 2u);
    Click("CalendarCloseButton");
    SetClock("2025-05-01T12:00:00");
    Click("DailyButton");
    EXPECT_TRUE(record().dailyCompletedLevels.empty());
    EXPECT_TRUE(record().rewardsClaimed.empty());
    EXPECT_EQ(record().rewardMonth, 5);
}

TEST_F(CalendarFlow, MonthHeaderInTheDevicesLanguage) {
    engine->services().calendar->SetLanguage("de");
    Open("2024-03-10T12:00:00");
    EXPECT_EQ(Grid()["month"], "M\u00e4rz 2024");
}

TEST_F(CalendarFlow, ThePlayControlsAreCentredAloneAndSideBySide) {
    Open("2026-12-23T12:00:00");
    auto centre = [&](const char* name) { return engine->Find(name)->position().x; };
    auto edges = [&](const char* name) {
        pf::GameObject* o = engine->Find(name);
        float half = o->GetComponent<pf::UIElement>()->size.x / 2;
        return std::pair{o->position().x - half, o->position().x + half};
    };
    const float middle = ui().calendarPanel->gameObject().position().x;
    Frames(1);
    ASSERT_FALSE(Visible("DailyPlayAdButton")) << "today: play alone";
    EXPECT_NEAR(centre("DailyPlayButton"), middle, 1e-4f);

    ASSERT_TRUE(Click(Cell(9)));
    Frames(1);
    ASSERT_TRUE(Visible("DailyPlayAdButton")) << "an earlier day: play with an ad";
    auto [left, playRight] = edges("DailyPlayButton");
    auto [adLeft, right] = edges("DailyPlayAdButton");
    EXPECT_LT(playRight, adLeft) << "side by side";
    EXPECT_NEAR((left + right) / 2, middle, 1e-4f) << "the pair centred";
}
