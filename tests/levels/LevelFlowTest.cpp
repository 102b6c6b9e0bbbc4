// Level selection, start and the ways between levels on the real gameplay screen: screen start and its
// precedence, the road through both parts, the cage offer, random replays, direct jumps, interstitial
// spacing, daily starts, the remote "InternetCheck" and the analytics gate.
#include <filesystem>
#include <limits>

#include "platform/time/StandInCalendarClock.h"
#include "startup/Data.h"
#include "state/Challenge.h"
#include "tests/levels/FlowFixture.h"
#include "tests/platform/storage/LogCapture.h"
#include "tests/platform/storage/TempDir.h"

namespace {

using LevelFlow = FlowFixture;

// A cage level: the plank of OneScrew with a dog to free.
std::string CageLayout() {
    // Position 1 is just behind the opening brace, so the dog becomes the first member and its
    // trailing comma joins it to the members OneScrew wrote.
    std::string json = flowtest::OneScrew(60);
    return json.insert(1, R"("dog": {}, )");
}

// A daily level: a Blue screw in a Red hole and an empty Blue hole; moving it there finishes.
std::string DailyLayout(const std::string& id) {
    // The id goes in twice, as the plank's id and in the pins of h1, because a pin has to name an
    // existing plank. Layouts d1 and d2 differ in nothing else.
    return R"({"levelTime": 60,
      "planks": [{"id": ")" +
           id + R"(", "position": [0, 1], "size": [3, 0.6], "markers": [[0, 0]]}],
      "holes": [{"id": "h1", "position": [0, 1], "color": "Red", "pins": [")" +
           id + R"("]}, {"id": "h2", "position": [1.5, -2.5], "color": "Blue"}],
      "screws": [{"id": "s1", "hole": "h1", "color": "Blue"}]})";
}

// Before the play button the menu panels show and no level runs; the click swaps the panels and
// starts part 0. The start must be reported exactly once, so a second report would fail the size
// check that also guards the index below it.
TEST_F(LevelFlow, ScreenStartShowsTheMenuAndPlayStartsLevelOne) {
    Levels(2);
    Start();
    EXPECT_TRUE(Shown(ui().mainPanel));
    EXPECT_TRUE(Shown(ui().mainBar));
    EXPECT_FALSE(Shown(ui().gamePanel));
    EXPECT_FALSE(GameConstants::LevelStarted);

    EXPECT_TRUE(Click("PlayButton"));
    EXPECT_FALSE(Shown(ui().mainPanel));
    EXPECT_TRUE(Shown(ui().gamePanel));
    EXPECT_TRUE(Shown(ui().tutorialHand)) << "level 1, part 0";
    EXPECT_EQ(ui().levelText->text, "Level 1");
    EXPECT_EQ(ui().timeText->text, "01:00");
    EXPECT_TRUE(GameManager::Instance->IsGameStarted());
    EXPECT_EQ(gm().currentPart->name(), "Level:easy1");
    auto start = Events("progression_event");
    ASSERT_EQ(start.size(), 1u);
    EXPECT_EQ(start[0]["status"], "start");
    EXPECT_EQ(start[0]["text"], "Level_1_Part_0");
}

// Walks the whole cycle by simulated time: easy part, part-won panel, hard part with its notice,
// won panel, next level. Each wait is cut to end between two steps, so a change to one of the
// delays moves the checks after it as well.
TEST_F(LevelFlow, BothPartsWonLeadToTheWonPanelAndNextStartsLevelTwo) {
    Levels(2);
    Start();
    Click("PlayButton");
    SolveOneScrew();
    // Long enough for the win to show its panel, yet short of the switch to the hard part, which
    // comes 3 s after the win.
    Seconds(2.5);
    ASSERT_TRUE(Shown(ui().partCompletePanel));
    EXPECT_EQ(GameConstants::currentLevelPart, 1);

    Seconds(3);  // the hard part follows 3 s after the part win
    EXPECT_EQ(gm().currentPart->name(), "Level:hard1");
    EXPECT_FALSE(Shown(ui().partCompletePanel));
    EXPECT_TRUE(Shown(ui().levelPart));
    EXPECT_TRUE(Shown(ui().hardLevelPanel));
    EXPECT_TRUE(GameConstants::UiOpen) << "the notice blocks taps";
    // The notice must be gone before the next solve, since it holds UiOpen and taps do nothing
    // until then.
    Seconds(2.1);
    EXPECT_FALSE(Shown(ui().hardLevelPanel));
    EXPECT_FALSE(GameConstants::UiOpen);

    SolveOneScrew();
    Seconds(4);
    EXPECT_TRUE(Shown(ui().partCompletePanel));
    EXPECT_TRUE(Shown(ui().completePanel)) << "one second after the part-won panel";
    // rfind with position 0 can match only at the start of the text, so this is a prefix test; the
    // seconds behind it are left open.
    EXPECT_EQ(ui().playTime->text.rfind("It took ", 0), 0u);

    EXPECT_TRUE(Click("NextButton"));
    Frames(1);
    // The record holds two numbers: currentLevelNo counts from 1, currentLevel is the index from
    // 0. Moving on from level 1 therefore gives 2 and 1.
    EXPECT_EQ(record().currentLevelNo, 2);
    EXPECT_EQ(record().currentLevel, 1);
    EXPECT_TRUE(GameManager::Instance->IsGameStarted()) << "the next level starts at once";
    EXPECT_EQ(gm().currentPart->name(), "Level:easy2");
    EXPECT_EQ(ui().levelText->text, "Level 2");
    // With the default tuning (CashAfterLevel 2, showRateUsAt 2) level 2 opens both offers.
    EXPECT_TRUE(Shown(ui().rewardPanel));
    EXPECT_TRUE(Shown(ui().rateUsPanel));
    // The level already counts as started, but the open offers hold the clock at rate 0, so its
    // time does not run yet.
    EXPECT_EQ(engine->clock().rate(), 0);
}

// The offer needs three things together: arrival through NextLevel, a cageLevel other than 0, and
// a layout in the cage list. The first row has them all and each further row takes one away.
TEST_F(LevelFlow, CageOfferComesOnlyOnArrivalThroughNextLevel) {
    struct Case {
        const char* name;
        int cageLevel;
        int fromLevel;  // won before NextLevel; 0: the program starts on level 8
        bool cageContent;
        bool offered;
    };
    const Case cases[] = {
        {"arriving at level 8 with cageLevel 4", 4, 7, true, true},
        {"starting the program on level 8", 4, 0, true, false},
        {"cageLevel 0", 0, 7, true, false},
        {"no cage layout to offer", 4, 7, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reboot();
        Levels(8);
        NoOffers();
        // The list stays empty in the last row, where the level must start as usual instead of
        // opening an offer it could not honour.
        if (c.cageContent)
            LevelCatalog::Current().cageLevel.push_back(flowtest::Layout(CageLayout(), "cage1"));
        record().cageLevel = c.cageLevel;
        // Zero stands for no level won, so the program starts on 8 directly. Otherwise the record
        // starts on 7 and NextLevel raises it to 8; both ways meet at the same number.
        record().currentLevelNo = c.fromLevel ? c.fromLevel : 8;
        Start();
        if (c.fromLevel) {
            gm().NextLevel();
            Frames(2);
        }
        ASSERT_EQ(record().currentLevelNo, 8);
        EXPECT_EQ(Shown(ui().specialPanel), c.offered);
        if (c.offered) {
            EXPECT_EQ(engine->clock().rate(), 0);
            EXPECT_TRUE(GameConstants::cagePanelShown);
            EXPECT_FALSE(GameConstants::LevelStarted);
        } else {
            // Without an offer the two ways still differ: NextLevel goes straight into the level,
            // while a program start waits on the menu with LevelStarted false.
            EXPECT_EQ(GameConstants::LevelStarted, c.fromLevel != 0) << "the level starts, or the menu shows";
        }
    }
}

// Follows both answers to one offer on level 8. Declining plays easy8; accepting plays cage1 in
// its place, and the win then leads to hard8, so the cage level replaces only the easy part.
TEST_F(LevelFlow, DecliningTheCageStartsTheEasyPartAndAcceptingPlaysACageLevel) {
    Levels(8);
    NoOffers();
    LevelCatalog::Current().cageLevel.push_back(flowtest::Layout(CageLayout(), "cage1"));
    record().currentLevelNo = 7;
    Start();
    gm().NextLevel();
    Frames(2);
    ASSERT_TRUE(Shown(ui().specialPanel));

    // Declined: the easy part of the same level number, and no second offer.
    Click("SkipButton");
    Frames(1);
    EXPECT_FALSE(Shown(ui().specialPanel));
    EXPECT_EQ(gm().currentPart->name(), "Level:easy8");
    EXPECT_EQ(engine->clock().rate(), 1);
    // With retry set, the reload starts the same level again. cagePanelShown is still true from
    // the first offer, and the panel has to stay away.
    GameConstants::retry = true;
    gm().RefreshScene();
    Frames(2);
    EXPECT_FALSE(Shown(ui().specialPanel)) << "a retry of that level is not offered the cage again";

    // Accepted (on a later arrival): the reward of the ad starts a cage level as part 0.
    GameConstants::cagePanelShown = false;
    // Both flags are cleared before the reload, so the screen takes it for a new arrival at level
    // 8 and makes the offer again.
    GameConstants::retry = false;
    gm().RefreshScene();
    Frames(2);
    ASSERT_TRUE(Shown(ui().specialPanel));
    Click("WatchAdButton");
    EXPECT_TRUE(Shown(ui().specialPanel)) << "no ad to show: the panel stays";
    // The ad is made ready only after the first click, so that one test covers both the click
    // without an ad and the click with one.
    RewardedAdReady();
    Click("WatchAdButton");
    // The click merely shows the ad. The claim is reported and the cage level starts when the
    // reward comes in, and the two frames let the screen reload.
    PlayerEarnsReward();
    Frames(2);
    EXPECT_TRUE(GameConstants::isCageLevel);
    EXPECT_EQ(gm().currentPart->name(), "Level:cage1");
    // Part 0 matters here: a win of part 0 is followed by the hard part, while a win of part 1
    // would end the level.
    EXPECT_EQ(GameConstants::currentLevelPart, 0);
    EXPECT_EQ(DesignTexts().back(), "Special_Level: Claimed: Level_8");

    SolveOneScrew();
    Seconds(2.5);
    EXPECT_EQ(Events("dog_freed").size(), 1u);
    // The flag must fall with the win; the part that follows is an ordinary hard part.
    EXPECT_FALSE(GameConstants::isCageLevel);
    EXPECT_TRUE(Shown(ui().partCompletePanel)) << "a won cage level goes on to the hard part";
    Seconds(3);
    EXPECT_EQ(gm().currentPart->name(), "Level:hard8");
}

// Level 10 with three layouts has none of its own, so an index from 0 to 2 is picked and stored in
// currentLevel, while currentLevelNo stays 10.
TEST_F(LevelFlow, PastTheLastLevelARandomPickThatARetryKeeps) {
    Levels(3, 3);
    NoOffers();
    record().currentLevelNo = 10;
    Start();
    const int pick = record().currentLevel;
    EXPECT_GE(pick, 0);
    EXPECT_LT(pick, 3);
    Click("PlayButton");
    // Layout names count from 1 and the index from 0: a pick of 1 plays easy2.
    EXPECT_EQ(gm().currentPart->name(), "Level:easy" + std::to_string(pick + 1));
    // The layouts last 3 s and an unfinished part 0 fails at 4 s, so 4.2 s is just past the fail.
    Seconds(4.2);
    ASSERT_TRUE(Shown(ui().failPanel));
    Click("RetryButton");
    Frames(1);
    // The retry has to read the stored index; a new pick would put the player into another layout
    // under the same level number.
    EXPECT_EQ(record().currentLevel, pick);
    EXPECT_TRUE(GameManager::Instance->IsGameStarted()) << "a retry starts the level at once";
    EXPECT_EQ(record().currentLevelNo, 10);
}

// Both ends and zero must still give an index inside the three layouts. Plain arithmetic breaks
// down here: the lowest int minus one overflows, which is undefined in C++.
TEST_F(LevelFlow, LevelNumbersAtTheEndsOfTheIntRangeStartALevelAndNeverWrap) {
    Levels(3, 3);
    NoOffers();
    for (int number : {std::numeric_limits<int>::min(), 0, std::numeric_limits<int>::max()}) {
        SCOPED_TRACE(number);
        record().currentLevelNo = number;
        Start();
        Click("PlayButton");
        EXPECT_GE(record().currentLevel, 0);
        EXPECT_LT(record().currentLevel, 3);
        ASSERT_TRUE(GameManager::Instance->IsGameStarted());
    }
    // The record still holds the highest int from the last round. Adding one would overflow, so
    // the number has to stay while a level starts all the same.
    gm().NextLevel();
    Frames(2);
    EXPECT_EQ(record().currentLevelNo, std::numeric_limits<int>::max()) << "the last number stays";
    EXPECT_TRUE(GameManager::Instance->IsGameStarted());
}

// The three values are set before Start, so the screen opens straight in part 1. That part lasts 3
// s and fails at 4.5 s, which the wait of 5 s covers.
TEST_F(LevelFlow, RetryOfThePartKeepsThePart) {
    Levels(1, 3);
    GameConstants::currentLevelPart = 1;
    GameConstants::retryLevelPart = true;
    GameConstants::retry = true;
    Start();
    Seconds(5);
    ASSERT_TRUE(Shown(ui().failPanel));
    Click("RetryPartButton");
    Frames(1);
    EXPECT_EQ(GameConstants::currentLevelPart, 1);
    EXPECT_EQ(gm().currentPart->name(), "Level:hard1");
    EXPECT_EQ(AdRequests("interstitial"), 0) << "no full-screen ad for a part retry";
    EXPECT_EQ(DesignTexts().back(), "ReTry_Part: Level_1: Part_1");
}

// Blanks around the number and a plus sign are accepted. Letters, empty text, zero, negative
// numbers and a value beyond a 32-bit int leave level 5 in place, yet the click still reloads and
// starts it.
TEST_F(LevelFlow, LevelNumberFieldJumpsToValidNumbersOnly) {
    const std::pair<const char*, int> cases[] = {{"12", 12}, {" 7 ", 7}, {"+3", 3}, {"abc", 5},
                                                 {"", 5},    {"0", 5},   {"-3", 5}, {"99999999999", 5}};
    for (auto [text, levelNo] : cases) {
        SCOPED_TRACE(std::string("typed \"") + text + "\"");
        Reboot();
        // Twenty layouts keep the largest jump, 12, within the list, so the index is exactly the
        // number minus one, here 11, and no random pick comes in.
        Levels(20);
        NoOffers();
        record().currentLevelNo = 5;
        record().currentLevel = 4;
        Start();
        ui().levelNum->text = text;
        Click("JumpButton");
        Frames(1);
        EXPECT_EQ(record().currentLevelNo, levelNo);
        EXPECT_TRUE(GameManager::Instance->IsGameStarted()) << "the reload starts the level at once";
        EXPECT_EQ(record().currentLevel, levelNo - 1);
    }
}

// After a daily level the menu still carries the daily flag; a jump asks for a numbered level, and that
// level starts, not the daily one with its tutorial.
TEST_F(LevelFlow, LevelNumberJumpAfterADailyLevelStartsTheLevelAskedFor) {
    Levels(5);
    NoOffers();
    LevelCatalog::Current().dailyLevel = {flowtest::Layout(DailyLayout("d1"), "daily1")};
    Start();
    // Today is the 4th of January: the calendar chooses that day.
    dynamic_cast<pf::StandInCalendarClock&>(*engine->services().calendar)
        .Set(*pf::ParseLocalTime("2024-01-04T12:00:00"));
    Click("DailyButton");
    Click("DailyPlayButton");
    // With no daily win recorded the tutorial comes first, and closing it is what starts the daily
    // level.
    Click("ContinueTutorialButton");
    // The hard-level notice opens with a daily level too and blocks taps, so the solve has to wait
    // until it has gone.
    Seconds(2.1);
    SolveOneScrew();
    Seconds(3);
    ASSERT_TRUE(Shown(ui().completePanel));
    Click("NextButton");
    Frames(1);
    ASSERT_TRUE(Shown(ui().mainPanel));
    record().dailyCompletedLevels.clear();  // the daily tutorial would open for a daily start

    ui().levelNum->text = "3";
    Click("JumpButton");
    Frames(1);
    // Both checks look for a daily start: a flag left standing would open the tutorial again, as
    // the win list is now empty, and level 3 would not start.
    EXPECT_FALSE(GameConstants::isDailyLevel);
    EXPECT_FALSE(Shown(ui().challengeTutorialPanel));
    ASSERT_TRUE(GameManager::Instance->IsGameStarted());
    EXPECT_EQ(gm().currentPart->name(), "Level:easy3");
    EXPECT_EQ(ui().levelText->text, "Level 3");
}

// The rows follow one rule: an ad is due when the won level is greater than startInterFrom and
// divisible by LevelPerAd. With 3 and 2, winning 3 or 6 shows one and winning 4 does not.
// LevelPerAd 0 means no ads and must not be used as a divisor.
TEST_F(LevelFlow, InterstitialsAreSpacedWhenMovingOnAndShownOnEveryRestart) {
    struct Case {
        int levelPerAd, startInterFrom, won;
        bool ad;
    };
    const Case cases[] = {{1, 2, 1, false}, {1, 2, 2, false}, {1, 2, 3, true},  {1, 2, 7, true},
                          {2, 2, 3, false}, {2, 2, 4, true},  {3, 2, 3, true},  {3, 2, 4, false},
                          {3, 2, 6, true},  {0, 2, 5, false}, {1, 5, 5, false}, {1, 5, 6, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("LevelPerAd " + std::to_string(c.levelPerAd) + ", startInterFrom " +
                     std::to_string(c.startInterFrom) + ", won level " + std::to_string(c.won));
        Reboot();
        Levels(10);
        record().LevelPerAd = c.levelPerAd;
        record().startInterFrom = c.startInterFrom;
        record().currentLevelNo = c.won;
        Start();
        gm().NextLevel();
        // The ad is decided on the level just won, not on the one being entered: with LevelPerAd 3
        // a win of 3 asks for one although the record then says 4.
        EXPECT_EQ(AdRequests("interstitial"), c.ad ? 1 : 0);
        EXPECT_EQ(record().currentLevelNo, c.won + 1);
    }

    Reboot();
    Levels(1);
    Start();
    Click("PlayButton");
    gm().RestartLevel();
    Frames(2);
    EXPECT_EQ(AdRequests("interstitial"), 1) << "restarting level 1 asks for one";
    EXPECT_TRUE(Shown(ui().mainPanel)) << "a restart without retry ends on the menu";
}

// The restart sends two reports. The analytics event goes out only when firebaseLoaded is true;
// the design event goes out either way and lands in the event log.
TEST_F(LevelFlow, AnalyticsEventsWaitForTheEventServiceDesignEventsDoNot) {
    for (bool ready : {false, true}) {
        SCOPED_TRACE(ready ? "event service ready" : "event service not ready");
        Reboot();
        Levels(1);
        Start();
        Click("PlayButton");
        // Set after the level has started, and the trace is emptied next, so that the lines
        // collected below come from the restart alone.
        Data::firebaseLoaded = ready;
        engine->services().trace->ClearRecorded();
        gm().RestartLevel();

        std::vector<std::string> order;
        // Lines are kept in the order they were recorded, so the comparison checks the order of
        // the two reports as well as their presence.
        for (auto& l : engine->services().trace->Recorded())
            if (l["ev"] == "analytics_event" || l["ev"] == "design_event") order.push_back(l["ev"]);
        if (ready) {
            ASSERT_EQ(order, (std::vector<std::string>{"analytics_event", "design_event"}));
            auto e = Events("analytics_event")[0];
            EXPECT_EQ(e["name"], "Restart");
            EXPECT_EQ(e["param"], "Level_1");
            EXPECT_EQ(e["value"], "Part_0");
        } else {
            EXPECT_EQ(order, std::vector<std::string>{"design_event"});
        }
        EXPECT_EQ(DesignTexts().back(), "Restart: Level_1: Part_0");
        auto log = engine->services().eventLog.memoryLines();
        // The whole line is compared as text, so the names, their order and the spacing of the log
        // format are fixed by this check.
        EXPECT_EQ(
            log.back(),
            R"({"kind":"design_event","service":"design_analytics","text":"Restart: Level_1: Part_0"})");
    }
}

// Only a ready setting of 1 or an unreadable value that leaves the saved true in place makes the
// screen insist on a network. Not ready and unset both end in false.
TEST_F(LevelFlow, InternetCheckSettingDecidesWhetherTheScreensInsistOnANetwork) {
    struct Case {
        const char* name;
        bool ready;
        const char* value;  // nullptr: not set
        bool checked;
    };
    const Case cases[] = {{"settings not ready", false, "1", false},
                          {"1", true, "1", true},
                          {"0", true, "0", false},
                          {"unset", true, nullptr, false},
                          {"not a number: left as saved", true, "yes", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reboot();
        Levels(1);
        // The network is taken away and the remote value placed before Start, because the screen
        // makes its check while it starts.
        device().networkOverride = 0;
        design().SetRemoteReady(c.ready);
        // The value is set even in the row that is not ready, which shows that it is ignored until
        // the settings are ready.
        if (c.value) design().SetRemote("InternetCheck", c.value);
        Start();
        EXPECT_EQ(record().checkInternetConnection, c.checked);
        EXPECT_EQ(Shown(ui().internetPanel), c.checked);
        EXPECT_EQ(engine->clock().rate(), c.checked ? 0 : 1);
        if (!c.checked) continue;
        // The network has to be back before the retry click; the click then closes the panel,
        // frees the taps and sets the clock going.
        device().networkOverride = 1;
        Click("RetryInternetButton");
        EXPECT_FALSE(Shown(ui().internetPanel));
        EXPECT_FALSE(GameConstants::UiOpen);
        EXPECT_EQ(engine->clock().rate(), 1);
    }
}

TEST_F(LevelFlow, DailyLevelTutorialFirstThenTheLayoutOfTheWinCount) {
    Levels(1);
    auto& daily = LevelCatalog::Current().dailyLevel;
    daily.push_back(flowtest::Layout(DailyLayout("d1"), "daily1"));
    daily.push_back(flowtest::Layout(DailyLayout("d2"), "daily2"));
    Start();
    Click("DailyButton");
    Click("DailyPlayButton");
    EXPECT_TRUE(Shown(ui().challengeTutorialPanel));
    EXPECT_FALSE(GameConstants::LevelStarted) << "nothing starts before the tutorial is closed";
    Click("ContinueTutorialButton");
    EXPECT_FALSE(Shown(ui().challengeTutorialPanel));
    EXPECT_EQ(gm().currentPart->name(), "Level:daily1");
    // A daily level runs as part 1, which is why the hard-level notice appears and why its win
    // ends the level with no second part.
    EXPECT_EQ(GameConstants::currentLevelPart, 1);
    EXPECT_TRUE(Shown(ui().hardLevelPanel));
    EXPECT_FALSE(Shown(ui().levelText->gameObject().parent())) << "no level badge";
    EXPECT_FALSE(Shown(ui().allPowers));
    EXPECT_EQ(DesignTexts().back(), "Daily_Level: Started: Levels_1");

    // Three wins recorded, two layouts: the fourth daily level plays the second layout.
    Reboot();
    Levels(1);
    LevelCatalog::Current().dailyLevel = {flowtest::Layout(DailyLayout("d1"), "daily1"),
                                          flowtest::Layout(DailyLayout("d2"), "daily2")};
    // Three wins reach past a list of two layouts, so the choice must still land inside it, here
    // on index 1. Recorded wins also mean no tutorial, and the play click below starts the level
    // directly.
    record().dailyCompletedLevels = {{0, 1, true}, {1, 1, true}, {2, 1, true}};
    record().currentLevelNo = 4;
    Start();
    // Today is the 4th of January: the calendar chooses that day.
    dynamic_cast<pf::StandInCalendarClock&>(*engine->services().calendar)
        .Set(*pf::ParseLocalTime("2024-01-04T12:00:00"));
    Click("DailyButton");
    Click("DailyPlayButton");
    EXPECT_EQ(gm().currentPart->name(), "Level:daily2");
    Seconds(2.1);  // the notice is gone
    SolveOneScrew();
    Seconds(3);
    ASSERT_TRUE(Shown(ui().completePanel)) << "the colour rule finished it";
    EXPECT_EQ(DesignTexts().back(), "Daily_Level: Completed: Levels_4");
    // The three wins set above plus the new one, which was added at the end and marked completed.
    EXPECT_EQ(record().dailyCompletedLevels.size(), 4u);
    EXPECT_TRUE(record().dailyCompletedLevels.back().completed);

    Click("NextButton");
    Frames(1);
    EXPECT_TRUE(Shown(ui().mainPanel)) << "a daily level leads back to the menu";
    // Daily play leaves the numbered road alone: the level number neither moves on nor goes back.
    EXPECT_EQ(record().currentLevelNo, 4);
}

// The catalog is loaded while both files exist, so it lists a hard part that is gone by the time
// it is due. The screen must then give up the level and show the menu, not stay in a level without
// a part.
TEST_F(LevelFlow, AHardPartWhoseFileWentAfterTheStartLeavesForTheMenu) {
    pftest::TempDir levels;
    std::filesystem::create_directories(levels / "easy");
    std::filesystem::create_directories(levels / "hard");
    // Both parts have the same file name, so the layout name alone does not tell which part is
    // being played.
    pftest::WriteAll(levels / "easy/level_001.json", flowtest::OneScrew(60));
    pftest::WriteAll(levels / "hard/level_001.json", flowtest::OneScrew(60));
    LevelCatalog::Current() = LevelCatalog::LoadFrom(levels.path().string());
    NoOffers();
    Start();
    Click("PlayButton");
    ASSERT_EQ(gm().currentPart->name(), "Level:level_001.json");
    std::filesystem::remove(levels / "hard/level_001.json");
    // The capture begins after the level has started and the file is gone, so the errors it holds
    // belong to the switch of parts.
    pftest::LogCapture logs;
    SolveOneScrew();
    Seconds(2.5);
    ASSERT_TRUE(Shown(ui().partCompletePanel));
    Seconds(3);  // the hard part is due
    EXPECT_TRUE(logs.Has(pf::LogLevel::Error, "Level layout no longer loads: level_001.json: cannot read"))
        << logs.All();
    // Two errors are expected, one naming the file that cannot be read and one naming the level
    // and part left without a layout.
    EXPECT_TRUE(logs.Has(pf::LogLevel::Error, "No level layout for level 1 part 1")) << logs.All();
    EXPECT_TRUE(Shown(ui().mainPanel)) << "back on the menu";
    EXPECT_FALSE(Shown(ui().gamePanel));
    EXPECT_FALSE(Shown(ui().hardLevelPanel));
    EXPECT_FALSE(GameConstants::LevelStarted);
    EXPECT_EQ(record().currentLevelNo, 1) << "the progress is kept";
}

}  // namespace
