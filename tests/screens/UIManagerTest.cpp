// The panels of the gameplay screen through their controls: the reward item offer and its boosters, the
// undo button's look, modal overlays and the clock, the tutorial hand, the counters and the reward flight,
// the level-number field typed on the keyboard.
#include "board/Controller.h"
#include "board/Hole.h"
#include "board/Screw.h"
#include "state/GameConstants.h"
#include "tests/levels/FlowFixture.h"

namespace {

using Screens = FlowFixture;

// OneScrew with a locked hole in the corner.
std::string WithLockedHole() {
    // Replacing zero characters at the start of h2's entry inserts the new hole before it, and the
    // trailing comma keeps the array valid. If OneScrew stopped writing h2 exactly this way, find
    // would return npos and replace would throw std::out_of_range.
    std::string json = flowtest::OneScrew(60);
    return json.replace(json.find(R"({"id": "h2")"), 0,
                        R"({"id": "lk", "position": [-2, -3.5], "locked": true}, )");
}

// The children of RewardItems are in the order of the item numbers, so `item` picks the picture
// directly.
bool PictureShown(UIManager& ui, int item) {
    return ui.unlockItemPanel->gameObject().FindDeep("RewardItems")->GetChild(item)->activeSelf();
}

// Takes each booster through a whole offer: refused before play, opened by its button with the
// clock stopped, paid with a ticket, and then judged by its own effect on the board. Levels, coins
// and flags are set anew after every Reboot, so one case's purchase does not pay for or alter the
// next.
TEST_F(Screens, BoosterButtonsOfferTheirItemAndATicketClaimGivesIt) {
    struct Case {
        const char* button;
        int item;
    };
    const Case cases[] = {{"UnlockButton", 0}, {"UnscrewButton", 1}, {"UndoButton", 2}, {"ReplayButton", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        Reboot();
        LevelCatalog::Current().easyParts = {flowtest::Layout(WithLockedHole(), "easy1")};
        LevelCatalog::Current().hardParts = {flowtest::Layout(WithLockedHole(), "hard1")};
        GameConstants::isMaxInitialized = true;
        // Exactly the price of one offer, shown as x1 below, so the claim must leave 0.
        record().Coins = 1;
        Start();
        ui().ShowUnlockItemPanel(c.item);
        EXPECT_FALSE(Shown(ui().unlockItemPanel)) << "no offer outside a running level";

        Click("PlayButton");
        EXPECT_FALSE(ui().undoBtn->interactable);
        EXPECT_EQ(ui().undoBtn->gameObject().GetComponent<pf::Image>()->sprite, ui().undoBlack);
        TapWorld(0, 1);  // lift s1; for the undo, also move it
        // Only a finished move gives the undo button something to take back. In the other cases s1
        // stays lifted, which the unscrew case relies on to see it put back.
        if (c.item == 2) {
            TapWorld(1.5f, -2.5f);
            EXPECT_TRUE(ui().undoBtn->interactable);
            EXPECT_EQ(ui().undoBtn->gameObject().GetComponent<pf::Image>()->sprite, ui().undoNormal);
            EXPECT_TRUE(ui().undoBtn->gameObject().GetChild(0)->activeSelf());
            EXPECT_FALSE(ui().undoBtn->gameObject().GetChild(1)->activeSelf());
        }

        ASSERT_TRUE(Click(c.button));
        EXPECT_TRUE(Shown(ui().unlockItemPanel));
        EXPECT_EQ(GameConstants::rewardItemIndex, c.item);
        EXPECT_EQ(ui().itemPriceText->text, "x1");
        EXPECT_TRUE(PictureShown(ui(), c.item));
        // Samples one other picture, wrapping round at the end: for item 3 it looks at picture 0.
        EXPECT_FALSE(PictureShown(ui(), (c.item + 1) % 4));
        EXPECT_EQ(engine->clock().rate(), 0);
        EXPECT_TRUE(GameConstants::UiOpen);
        EXPECT_EQ(AdRequests("mrec"), 1);

        ASSERT_TRUE(Click("ClaimTicketsButton"));
        EXPECT_EQ(record().Coins, 0);
        switch (c.item) {
            case 0:
                EXPECT_FALSE(engine->Find("Hole_lk")->GetComponent<Hole>()->locked);
                break;
            case 1:
                EXPECT_TRUE(GameConstants::unScrew);
                EXPECT_EQ(Controller::Instance->selectedScrew, nullptr) << "the lifted screw was put back";
                break;
            case 2:
                EXPECT_EQ(Events("move_undone").size(), 1u);
                EXPECT_FALSE(ui().undoBtn->interactable) << "the history is empty again";
                break;
            case 3:
                // The replay claim reloads the scene, so a frame has to pass before the new part
                // can be examined.
                Frames(1);
                EXPECT_EQ(gm().currentPart->name(), "Level:easy1");
                EXPECT_TRUE(GameManager::Instance->IsGameStarted())
                    << "the part starts again after the reload";
                EXPECT_EQ(DesignTexts().end()[-2], "ReTry_Part: Level_1: Part_0");
                EXPECT_EQ(DesignTexts().back(), "Unlocked_Item: With_Cash: Item_3");
                // Goes on with the next case of the loop, skipping the checks after the switch
                // that the other three boosters share.
                continue;
        }
        EXPECT_FALSE(Shown(ui().unlockItemPanel));
        EXPECT_EQ(engine->clock().rate(), 1);
        EXPECT_FALSE(GameConstants::UiOpen);
        EXPECT_EQ(Events("ad_hidden").size(), 1u);
    }
}

TEST_F(Screens, BackKeyOpensTheExitPanelOverThePauseAndStayLeavesThePauseInCharge) {
    Levels(1);
    NoOffers();
    Start();
    Click("PlayButton");
    Click("PauseButton");
    ASSERT_TRUE(Shown(ui().pausePanel));
    EXPECT_EQ(engine->clock().rate(), 0);
    // The key is only queued here; the frame after it delivers it to the screen.
    engine->input().PushBackKey();
    Frames(1);
    EXPECT_TRUE(Shown(ui().exitPanel));
    Click("StayButton");
    EXPECT_FALSE(Shown(ui().exitPanel));
    EXPECT_TRUE(Shown(ui().pausePanel)) << "the pause panel is still there";
    // Closing one overlay may restart the clock only when no other is left open. Here the pause
    // panel still is, so the rate stays 0 until ResumeButton.
    EXPECT_EQ(engine->clock().rate(), 0) << "so the clock stays stopped";
    EXPECT_TRUE(GameConstants::UiOpen);
    Click("ResumeButton");
    EXPECT_FALSE(Shown(ui().pausePanel));
    EXPECT_EQ(engine->clock().rate(), 1);
    EXPECT_FALSE(GameConstants::UiOpen);
}

// Two things overlap here: the cash flight, whose landing normally closes the reward and restarts
// the clock, and a booster offer opened before it lands. The landing must finish its own work
// without releasing the pause that the offer now holds.
TEST_F(Screens, RewardFlightLandingBehindTheBoosterOfferKeepsTheClockStopped) {
    Levels(2);
    record().showRateUs = false;
    record().Coins = 5;
    record().currentLevelNo = 2;
    GameConstants::next = true;
    Start();
    ASSERT_TRUE(Shown(ui().rewardPanel));
    Click("CollectButton");
    ASSERT_TRUE(Shown(ui().cashObj));
    EXPECT_TRUE(Click("UnlockButton")) << "a booster while the cash is still flying";
    ASSERT_TRUE(Shown(ui().unlockItemPanel));
    // Taken once the offer has stopped the clock. The later comparison is exact because no part of
    // the next 2.6 seconds may be counted down.
    const float timer = gm().timer;
    Seconds(0.6);
    EXPECT_FALSE(Shown(ui().cashObj)) << "the flight has landed";
    EXPECT_TRUE(Shown(ui().unlockItemPanel));
    EXPECT_EQ(engine->clock().rate(), 0) << "the offer still covers the board";
    EXPECT_TRUE(GameConstants::UiOpen);
    Seconds(2);
    EXPECT_EQ(gm().timer, timer) << "no countdown behind the panel";
    Click("CloseItemButton");
    EXPECT_EQ(engine->clock().rate(), 1);
    EXPECT_FALSE(GameConstants::UiOpen);
}

// The settings and main panels show that HideAll does hide ordinary panels, so the two that stay
// are real exceptions and not a call without effect.
TEST_F(Screens, HideAllLeavesTheRatingPromptAndTheInternetBlocker) {
    Levels(1);
    Start();
    ui().ShowRateUsPanel();
    ui().internetPanel->SetShown(true);
    ui().ShowSettingPanel();
    ui().HideAll();
    EXPECT_TRUE(Shown(ui().rateUsPanel));
    EXPECT_TRUE(Shown(ui().internetPanel));
    EXPECT_FALSE(Shown(ui().settingPanel));
    EXPECT_FALSE(Shown(ui().mainPanel));
}

TEST_F(Screens, TutorialHandTeachesTheFirstMoveOfLevelOneOnly) {
    Levels(2);
    NoOffers();
    Start();
    Click("PlayButton");
    pf::GameObject& hand = ui().tutorialHand->gameObject();
    ASSERT_TRUE(Shown(&hand));
    EXPECT_EQ(hand.position(), ui().tutorialScrewPos->position());
    TapWorld(0, 1);
    EXPECT_EQ(hand.position(), ui().tutorialHolePos->position())
        << "a lifted screw: the hand points at the hole";
    TapWorld(0, 1);
    EXPECT_EQ(hand.position(), ui().tutorialScrewPos->position()) << "put back: at the screw again";
    Seconds(0.3);  // the screw has settled in its hole
    TapWorld(0, 1);
    TapWorld(1.5f, -2.5f);
    EXPECT_FALSE(Shown(&hand)) << "a move into another hole ends the lesson";
    // The screw now sits in this hole, so the same tap lifts it again. The lesson ended with the
    // move, and a lifted screw alone must not restart it.
    TapWorld(1.5f, -2.5f);
    EXPECT_FALSE(Shown(&hand)) << "lifting again does not bring it back";

    record().currentLevelNo = 2;
    GameConstants::next = true;
    gm().RefreshScene();
    Frames(2);
    ASSERT_TRUE(GameManager::Instance->IsGameStarted());
    // Asks ui() for the hand again, since `hand` was taken before the scene was refreshed.
    EXPECT_FALSE(Shown(ui().tutorialHand)) << "never on level 2";
}

TEST_F(Screens, LevelRewardPaysOneTicketAtOnceAndClosesWhenTheFlightLands) {
    Levels(2);
    record().showRateUs = false;
    record().Coins = 5;
    record().currentLevelNo = 2;
    GameConstants::next = true;
    Start();
    ASSERT_TRUE(Shown(ui().rewardPanel)) << "level 2 of CashAfterLevel 2";
    EXPECT_FALSE(record().showCashReward);
    EXPECT_EQ(engine->clock().rate(), 0);

    Click("CollectButton");
    // The ticket is paid on the click, 5 + 1 = 6, and the flight is only a picture of it. Paying
    // on landing would lose the ticket if the flight were cut short.
    EXPECT_EQ(record().Coins, 6);
    EXPECT_EQ(ui().cashText->text, "6") << "before the flight ends";
    EXPECT_TRUE(Shown(ui().cashObj));
    Seconds(0.6);  // real time: the clock is stopped
    EXPECT_FALSE(Shown(ui().cashObj));
    // Compared exactly, so the flight has to end on the end point itself and not at the last step
    // before it.
    EXPECT_EQ(ui().cashObj->gameObject().position(), ui().endCashPoint->position());
    EXPECT_EQ(engine->clock().rate(), 1);
    EXPECT_FALSE(GameConstants::UiOpen);
    EXPECT_EQ(DesignTexts().back(), "Cash: Claimed: Level_2");
}

TEST_F(Screens, AScreenOpenedStraightOnALevelShowsTheRecordsCounters) {
    Levels(3);
    record().Coins = 7;
    record().CoinsCurrency = 42;
    record().currentLevelNo = 3;
    GameConstants::next = true;  // as the won panel's next control leaves it: no main menu on the way
    Start();
    ASSERT_TRUE(Shown(ui().gamePanel));
    // Two different values, 7 and 42, so that swapped counters would show.
    EXPECT_EQ(ui().cashText->text, "7");
    EXPECT_EQ(ui().coinText->text, "42");
}

TEST_F(Screens, ShopFromTheMenuHidesItsCloseButtonFromALevelShowsIt) {
    Levels(1);
    Start();
    Click("ShopTab");
    EXPECT_TRUE(Shown(ui().shopPanel));
    EXPECT_TRUE(Shown(ui().shopBtn));
    EXPECT_FALSE(Shown(ui().homeBtn));
    EXPECT_FALSE(Shown(&ui().shopCloaseBtn->gameObject()));
    Click("HomeTab");
    EXPECT_FALSE(Shown(ui().shopPanel));
    // Opens the shop by the in-level route without the tabs, so the markers keep the state HomeTab
    // gave them.
    ui().ShowInGameShop();
    EXPECT_TRUE(Shown(&ui().shopCloaseBtn->gameObject()));
    EXPECT_TRUE(Shown(ui().homeBtn)) << "the tab markers stay as they were";
    Click("ShopCloseButton");
    EXPECT_FALSE(Shown(ui().shopPanel));
}

TEST_F(Screens, TheLevelFieldTakesTypedDigitsShowsThemAndTheJumpPlaysThatLevel) {
    Levels(12);
    NoOffers();
    Start();
    auto* shown = engine->Find("LevelNumberText")->GetComponent<pf::Text>();
    EXPECT_EQ(shown->text, "Level") << "the hint while nothing is typed";
    // The x and the space are dropped and the digits around them join up to 123.
    engine->input().PushText("1x2 3");
    Frames(1);
    EXPECT_EQ(ui().levelNum->text, "123") << "digits only";
    engine->input().PushErase();
    Frames(1);
    EXPECT_EQ(ui().levelNum->text, "12");
    EXPECT_EQ(shown->text, "12");
    // Added to the 12 already there this makes fourteen digits; the first nine stay and the rest
    // are ignored.
    engine->input().PushText("345678901234");
    Frames(1);
    EXPECT_EQ(ui().levelNum->text, "123456789") << "at most nine digits";
    // Eight erasures leave only the 1 of the nine digits, and the 2 typed next makes 12, the last
    // of the twelve levels.
    for (int i = 0; i < 8; ++i) engine->input().PushErase();
    Frames(1);
    engine->input().PushText("2");
    Frames(1);
    ASSERT_EQ(ui().levelNum->text, "12");
    Click("JumpButton");
    Frames(2);
    EXPECT_EQ(record().currentLevelNo, 12);
    EXPECT_TRUE(GameConstants::LevelStarted);
}

}  // namespace
