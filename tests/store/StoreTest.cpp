// The skin store, the ticket shop and the reward item offer through their controls on the gameplay
// screen, the ad rewards also across a screen load during the ad, and saved store lists that do not
// match the configured items.
#include "board/Hole.h"
#include "startup/Data.h"
#include "store/Shop.h"
#include "store/SkinStore.h"
#include "store/UnlockItem.h"
#include "tests/levels/FlowFixture.h"

namespace {

// Works the store through its named controls, then reads the outcome from the saved record, the
// item views and the reported events.
class Store : public FlowFixture {
  protected:
    void SetUp() override {
        Levels(1);
        NoOffers();
        Data::firebaseLoaded = true;
    }
    // Asks for Instance on each call and keeps no pointer, so it also works after a test has
    // loaded the screen anew.
    SkinStore& skins() { return *SkinStore::Instance; }
    pf::GameObject* View(const std::string& name) { return engine->Find(name); }
    // In an item's view, child 0 marks it as chosen for unlocking, child 2 is its lock and child 3
    // marks it as in use. The view must be on the current screen.
    bool ChildOn(const std::string& view, int child) { return View(view)->GetChild(child)->activeSelf(); }
    // The analytics events, each as "name param value".
    std::vector<std::string> AnalyticsLines() const {
        std::vector<std::string> out;
        for (auto& l : Events("analytics_event"))
            out.push_back(l["name"].get<std::string>() + " " + l["param"].get<std::string>() + " " +
                          l["value"].get<std::string>());
        return out;
    }
    // OneScrew with a locked hole in the corner, as level 1's parts.
    void LevelWithLockedHole() {
        std::string json = flowtest::OneScrew(60);
        // Replacing zero characters inserts the locked hole just before h2, and its trailing comma
        // keeps the array valid. If the layout had no h2, find would return npos and replace would
        // throw.
        json.replace(json.find(R"({"id": "h2")"), 0,
                     R"({"id": "lk", "position": [-2, -3.5], "locked": true}, )");
        // Both lists are replaced, so the level has the locked hole whichever of them a part is
        // taken from.
        LevelCatalog::Current().easyParts = {flowtest::Layout(json, "easy1")};
        LevelCatalog::Current().hardParts = {flowtest::Layout(json, "hard1")};
    }
};

TEST_F(Store, FirstVisitSeedsTheListsAndUnlockingWithCashPaysTheExactPrice) {
    Start();
    Click("SkinTab");
    // A reference to the live record, so the checks below see what each click changed.
    auto& gc = record();
    ASSERT_EQ(gc.storeBoards.size(), skins().boardItems.size());
    EXPECT_EQ(gc.storeBoards, skins().boardItems);
    EXPECT_EQ(gc.storeScrews, skins().screwItems);
    EXPECT_EQ(gc.storeBgs, skins().bgItems);
    EXPECT_TRUE(ChildOn("BoardItem0", 3)) << "board 0 in use";
    EXPECT_TRUE(ChildOn("BoardItem1", 2)) << "board 1 locked";
    Click("BoardItem1");  // its lock lies in front; a tap on it never selects
    // The tap above is stopped by the lock in front, so this direct call checks that SelectBoard
    // itself refuses a locked board.
    skins().SelectBoard(1);
    EXPECT_EQ(gc.selectedBoard, 0) << "a locked board is never put in use";
    for (const char* tab : {"SkinScrewsTab", "SkinBackgroundsTab"}) {
        Click(tab);
        EXPECT_TRUE(ChildOn(tab == std::string("SkinScrewsTab") ? "ScrewItem0" : "BackgroundItem0", 3));
    }
    Click("SkinBoardsTab");

    const int price = gc.storeBoards[1].price;
    // One short of the price must buy nothing, and the exact price further down must leave 0.
    gc.CoinsCurrency = price - 1;
    ASSERT_TRUE(Click("BoardItem1Lock"));
    EXPECT_TRUE(ChildOn("BoardItem1", 0)) << "chosen for unlocking";
    EXPECT_EQ(skins().priceText->text, std::to_string(price));
    Click("UnlockCashButton");
    EXPECT_TRUE(Shown(ui().shopPanel)) << "too little cash: the shop";
    EXPECT_EQ(gc.CoinsCurrency, price - 1);
    EXPECT_TRUE(gc.storeBoards[1].locked);
    Click("ShopCloseButton");

    gc.CoinsCurrency = price;
    // Chooses another board and then board 1 again: the mark has to follow, and the purchase has
    // to go to the latest choice.
    Click("BoardItem2Lock");
    EXPECT_FALSE(ChildOn("BoardItem1", 0)) << "the mark moved";
    Click("BoardItem1Lock");
    Click("UnlockCashButton");
    EXPECT_EQ(gc.CoinsCurrency, 0);
    EXPECT_FALSE(gc.storeBoards[1].locked);
    EXPECT_EQ(gc.selectedBoard, 0) << "unlocking does not put it in use";
    EXPECT_FALSE(Shown(skins().cashBtn));
    EXPECT_EQ(AnalyticsLines().back(), "Unlock_Item With_Cash Board_1");
    EXPECT_EQ(DesignTexts().back(), "Unlock_Item: With_Cash: Board_1");
    ASSERT_TRUE(Click("BoardItem1"));
    EXPECT_EQ(gc.selectedBoard, 1);
    EXPECT_TRUE(ChildOn("BoardItem1", 3));
    EXPECT_FALSE(ChildOn("BoardItem0", 3));
    // The cash button is hidden by now, so the item is chosen and unlocked through direct calls.
    skins().ItemToUnlock(1);
    skins().UnlockItem(false);
    EXPECT_EQ(gc.CoinsCurrency, 0) << "an unlocked item is not sold again";
}

TEST_F(Store, UnlockByAdPaysOnlyOnTheRewardAndAlsoAfterAScreenLoad) {
    Start();
    Click("SkinTab");
    Click("SkinBackgroundsTab");
    Click("BackgroundItem2Lock");
    Click("UnlockAdButton");
    EXPECT_TRUE(record().storeBgs[2].locked) << "no ad ready: nothing";
    RewardedAdReady();
    Click("UnlockAdButton");
    EXPECT_TRUE(record().storeBgs[2].locked) << "not before the reward";
    EXPECT_EQ(AdRequests("rewarded"), 2);
    PlayerEarnsReward();
    EXPECT_FALSE(record().storeBgs[2].locked);
    EXPECT_FALSE(ChildOn("BackgroundItem2", 2));
    EXPECT_EQ(DesignTexts().back(), "Unlock_Item: With_Ad: Background_2");
    EXPECT_EQ(AnalyticsLines().back(), "Unlock_Item With_Ad Background_2");

    // The same for a screw, with the screen loaded anew while the ad is on.
    Click("SkinScrewsTab");
    Click("ScrewItem3Lock");
    Click("UnlockAdButton");
    // The screen that asked for the ad is gone when the reward arrives, so the unlock must not
    // depend on its objects. The choice of screw 3 has to survive the load.
    gm().RefreshScene();
    Frames(2);
    PlayerEarnsReward();
    EXPECT_FALSE(record().storeScrews[3].locked);
    EXPECT_EQ(DesignTexts().back(), "Unlock_Item: With_Ad: Screw_3");
    // The new screen does not have the skin store open, so the tabs are pressed again before its
    // views are read.
    Click("SkinTab");
    Click("SkinScrewsTab");
    EXPECT_FALSE(ChildOn("ScrewItem3", 2)) << "the new screen shows it unlocked";
    // The item takes the click itself now that no lock lies in front of it.
    EXPECT_TRUE(Click("ScrewItem3"));
    EXPECT_EQ(record().selectedScrew, 3);
}

TEST_F(Store, SavedListsThatDoNotMatchTheStoreAreExtendedAndCorrected) {
    // The lists are damaged before Start, so the store finds them as it would find a loaded
    // record.
    auto& gc = record();
    gc.storeBoards = {{0, false}, {-50, true}};  // short, with a negative price
    gc.storeScrews = {{0, false}, {50, true}, {100, true}, {150, true}, {7, false}, {9, true}};  // longer
    // The three selections are wrong in different ways: past the end, locked and negative. Each of
    // them falls back to item 0.
    gc.selectedBoard = 9;
    gc.selectedScrew = 1;  // locked
    gc.selectedBG = -3;
    Start();
    Click("SkinTab");
    const auto& configured = skins().boardItems;
    ASSERT_EQ(gc.storeBoards.size(), configured.size());
    // The price comes from the configuration and the lock from the save, so {-50, true} turns into
    // the configured price, still locked.
    EXPECT_EQ(gc.storeBoards[1].price, configured[1].price);
    EXPECT_TRUE(gc.storeBoards[1].locked) << "the saved lock state is kept";
    EXPECT_EQ(gc.storeBoards[3], configured[3]) << "a new item as configured";
    EXPECT_EQ(gc.storeScrews.size(), 6u) << "extra saved entries are kept, never read";
    EXPECT_EQ(gc.selectedBoard, 0);
    EXPECT_EQ(gc.selectedScrew, 0);
    EXPECT_EQ(gc.selectedBG, 0);
    EXPECT_TRUE(ChildOn("BoardItem0", 3));
    // At the saved price of -50 these 5 would have been enough, and paying would have raised the
    // balance to 5 - (-50) = 55.
    gc.CoinsCurrency = 5;
    Click("BoardItem1Lock");
    Click("UnlockCashButton");
    EXPECT_EQ(gc.CoinsCurrency, 5) << "the corrected price is asked, not a negative one";
    EXPECT_TRUE(gc.storeBoards[1].locked);
}

TEST_F(Store, TicketShopExchangesGivesFreeTicketsAndItsNoticeHidesOnRealTime) {
    record().ticketsOnAd = 4;
    Start();
    Click("ShopTab");
    Shop& shop = *Shop::Instance;
    EXPECT_EQ(shop.adTicketText->text, "x4");
    EXPECT_EQ(shop.exchange1Price->text, std::to_string(shop.exchangePrice[0]));
    EXPECT_EQ(shop.exchange2Reward->text, "x" + std::to_string(shop.exchangeReward[1]));

    record().Coins = shop.exchangePrice[0] - 1;
    // Stops the game clock, so the notice can rise and hide only if it runs on real time.
    engine->clock().SetRate(0);
    Click("Exchange1Button");
    EXPECT_TRUE(Shown(shop.noCashText));
    EXPECT_EQ(record().Coins, shop.exchangePrice[0] - 1);
    Seconds(0.3);
    const float risen = shop.noCashText->localPosition().y;
    EXPECT_GT(risen, 1);
    Click("Exchange1Button");  // again while it moves: from the anchor again
    EXPECT_LT(shop.noCashText->localPosition().y, risen / 2);
    // Now 0.8 s after the first press but 0.5 s after the second. A notice that had kept its first
    // timer would have been hidden at 0.6 s; 0.2 s later the restarted one is past its time as
    // well.
    Seconds(0.5);
    EXPECT_TRUE(Shown(shop.noCashText)) << "restarted";
    Seconds(0.2);
    EXPECT_FALSE(Shown(shop.noCashText)) << "hidden 0.6 s after, with the clock at 0";
    engine->clock().SetRate(1);

    // Coins holds the tickets and CoinsCurrency the cash: the exchange takes from the first and
    // adds to the second. The exact price is enough and leaves 0.
    record().Coins = shop.exchangePrice[0];
    const int cash = record().CoinsCurrency;
    Click("Exchange1Button");
    EXPECT_EQ(record().Coins, 0);
    EXPECT_EQ(record().CoinsCurrency, cash + shop.exchangeReward[0]);
    const std::string deal =
        std::to_string(shop.exchangePrice[0]) + "_" + std::to_string(shop.exchangeReward[0]);
    EXPECT_EQ(DesignTexts().back(), "Exchange: Exchange_Tickets: " + deal);
    EXPECT_EQ(AnalyticsLines().back(), "Exchange Exchange_Tickets " + deal);
    EXPECT_EQ(Events("sound").back()["clip"], "rewardExchange");

    EXPECT_FALSE(Click("FreeTicketsButton")) << "no ad ready: the offer cannot be pressed";
    RewardedAdReady();
    // The client's start-up emptied the listener slot: the button tests again when it is enabled again.
    pf::GameObject& offer = pf::FindButton(*engine, "FreeTicketsButton")->gameObject();
    offer.SetActive(false);
    offer.SetActive(true);
    ASSERT_TRUE(Click("FreeTicketsButton"));
    EXPECT_EQ(record().Coins, 0) << "not before the reward";
    PlayerEarnsReward();
    EXPECT_EQ(record().Coins, 4);
    EXPECT_EQ(DesignTexts().back(), "Unlock_Item: Extra_Tickets: Ticket_Claimed_4");
}

// Follows the price through one part: 1 is paid in tickets, 2 is covered by an ad, 4 is refused
// with 3 tickets and then paid out of 5, leaving 1. An ad claim doubles the price just as a paid
// one does.
TEST_F(Store, BoosterPriceDoublesOnEveryClaimAndShortTicketsOpenTheShop) {
    LevelWithLockedHole();
    record().Coins = 1;
    Start();
    Click("PlayButton");
    Click("UnscrewButton");
    Click("ClaimTicketsButton");
    EXPECT_EQ(record().Coins, 0);
    EXPECT_EQ(GameConstants::rewardPrice, 2);
    EXPECT_TRUE(GameConstants::unScrew);
    EXPECT_EQ(DesignTexts().back(), "Unlocked_Item: With_Cash: Item_1");

    Click("UnlockButton");
    // The ad is made ready after the panel has opened, and the claim still has to work.
    RewardedAdReady();
    Click("ClaimAdButton");
    EXPECT_EQ(GameConstants::rewardPrice, 2) << "not before the reward";
    PlayerEarnsReward();
    EXPECT_EQ(GameConstants::rewardPrice, 4);
    EXPECT_FALSE(engine->Find("Hole_lk")->GetComponent<Hole>()->locked);
    EXPECT_EQ(DesignTexts().back(), "Unlocked_Item: With_Ad: Item_0");
    EXPECT_FALSE(Shown(ui().unlockItemPanel));

    record().Coins = 3;
    Click("ReplayButton");
    EXPECT_EQ(ui().itemPriceText->text, "x4");
    Click("ClaimTicketsButton");
    EXPECT_TRUE(Shown(ui().shopPanel));
    EXPECT_EQ(record().Coins, 3);
    EXPECT_EQ(GameConstants::rewardPrice, 4);
    // Sets the balance directly, as if tickets had been bought while the shop covered the item
    // panel. The panel has to refresh its text when the shop closes.
    record().Coins = 5;
    Click("ShopCloseButton");
    EXPECT_EQ(UnlockItem::Instance->cashText->text, "5") << "closing the shop shows the tickets bought";
    Click("ClaimTicketsButton");
    EXPECT_EQ(record().Coins, 1);
    // The replay loads the screen anew, which takes frames to finish; the price is back at 1 after
    // that.
    Frames(2);
    EXPECT_EQ(GameConstants::rewardPrice, 1) << "the part started again on a new screen";
    EXPECT_TRUE(gm().IsGameStarted());
}

TEST_F(Store, BoosterThatWouldDoNothingChargesNothing) {
    record().Coins = 10;
    Start();
    Click("PlayButton");
    struct Case {
        const char* button;
        const char* why;
    };
    // Arms the unscrew booster beforehand, so claiming it again would bring nothing. The unlock
    // booster has nothing to open, since this level has no locked hole.
    GameConstants::unScrew = true;
    // Each booster is tried with tickets and with an earned ad reward. Neither way may take
    // tickets or double the price.
    for (const Case& c : {Case{"UnlockButton", "no locked hole"}, Case{"UnscrewButton", "already armed"}}) {
        SCOPED_TRACE(c.why);
        Click(c.button);
        Click("ClaimTicketsButton");
        RewardedAdReady();
        Click("ClaimAdButton");
        PlayerEarnsReward();
        EXPECT_EQ(record().Coins, 10);
        EXPECT_EQ(GameConstants::rewardPrice, 1);
        // A refused claim leaves the panel open, so it is closed before the next booster button is
        // pressed.
        Click("CloseItemButton");
    }
    // Item 2 works on the history, which is empty because the test has made no move. The panel and
    // the claim are called directly here.
    ui().ShowUnlockItemPanel(2);
    UnlockItem::Instance->ClaimReward(false);
    EXPECT_EQ(record().Coins, 10) << "an empty history";
}

TEST(RewardPrice, DoublingSaturatesAndIsNeverBelowOne) {
    struct Case {
        int price, charged, next;
    };
    // Prices below 1 are charged as 1, so 0, -8 and INT_MIN are all followed by 2. Doubling 1 <<
    // 30 would give 2147483648, one more than INT_MAX, so the result stays at INT_MAX.
    const Case cases[] = {{1, 1, 2},
                          {4, 4, 8},
                          {0, 1, 2},
                          {-8, 1, 2},
                          {1 << 30, 1 << 30, INT_MAX},
                          {INT_MAX, INT_MAX, INT_MAX},
                          {INT_MIN, 1, 2}};
    for (const Case& c : cases) {
        EXPECT_EQ(UnlockItem::ChargedPrice(c.price), c.charged) << c.price;
        EXPECT_EQ(UnlockItem::DoubledPrice(c.price), c.next) << c.price;
    }
}

TEST_F(Store, FortyAdClaimsNeverMakeThePriceLow) {
    Start();
    Click("PlayButton");
    RewardedAdReady();
    int last = GameConstants::rewardPrice;
    for (int i = 0; i < 40; ++i) {
        // Disarms the booster that the previous claim armed. Otherwise this claim would be refused
        // as useless and the price would stop rising.
        GameConstants::unScrew = false;
        ui().ShowUnlockItemPanel(1);
        Click("ClaimAdButton");
        PlayerEarnsReward();
        // An overflow would show up here as a price that drops from one claim to the next.
        ASSERT_GE(GameConstants::rewardPrice, last) << "claim " << i;
        last = GameConstants::rewardPrice;
    }
    // From a price of 1, thirty claims give 1 << 30, the next reaches INT_MAX and the remaining
    // nine leave it there.
    EXPECT_EQ(GameConstants::rewardPrice, INT_MAX);
    // With a price that had wrapped to a negative or small number, 3 tickets would have been
    // enough to buy the booster.
    record().Coins = 3;
    GameConstants::unScrew = false;
    ui().ShowUnlockItemPanel(1);
    Click("ClaimTicketsButton");
    EXPECT_EQ(record().Coins, 3) << "the price is far above the balance";
}

}  // namespace
