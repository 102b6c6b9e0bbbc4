// The mediation client against the mediation SDK stand-in, on the gameplay screen: load chains and their
// back-off, reward delivery, display failures, views, revenue reports and the gates.
#include <gtest/gtest.h>

#include "ads/MaxAdsManager.h"
#include "levels/GameEvents.h"
#include "platform/services/AdOverlay.h"
#include "platform/services/StandInMediationSdk.h"
#include "startup/Data.h"
#include "tests/levels/FlowFixture.h"
#include "tests/platform/storage/LogCapture.h"

namespace {

using pf::AdFormat;

// Shared ground for the tests below: a test describes each ad format's answers as JSON, starts the
// client with StartMax, moves time with Frames and Seconds, then checks the logged lines, the
// GameConstants flags and the overlay.
class MaxAds : public FlowFixture {
  protected:
    MaxAds() {
        // The pointer is static, so it is set here, before a test starts the client.
        MaxAdsManager::analytics = &GameEvents::ForAds();  // as the program wires it
        Levels(3);
        NoOffers();
    }
    MaxAdsManager& max() { return MaxAdsManager::Instance(); }
    // The client started on an SDK with the given settings; waits for its start-up.
    void StartMax(const nlohmann::json& settings = nlohmann::json::object()) {
        // Settings go in before the start, so the loads asked for during start-up already follow
        // them.
        mediation().Configure(settings);
        Start();
        max().InitializeMaxAds();
        // At 1/60 s a frame this waits at most two seconds, and stops on the frame the flag rises.
        for (int i = 0; i < 120 && !GameConstants::isMaxInitialized; ++i) Frames(1);
        // A failed ASSERT returns from the enclosing function only, which gtest requires to return
        // void; keep this helper void.
        ASSERT_TRUE(GameConstants::isMaxInitialized);
    }
    pf::AdOverlay* overlay() { return pf::AdOverlay::Find(*engine); }
    // Find can give null, so the pointer is tested before it is asked anything.
    bool AdOnScreen() { return overlay() && overlay()->fullScreenShowing(); }
    // Real seconds (frames of 1/60 s) since the program started, of each line of kind `ev` with `field` ==
    // `value`.
    std::vector<double> FrameSeconds(const std::string& ev, const std::string& field,
                                     const std::string& value) {
        std::vector<double> out;
        for (auto& l : Events(ev))
            if (l.value(field, "") == value) out.push_back(l["frame"].get<double>() / 60);
        return out;
    }
    // With no field named, each line of the kind counts. A line without the field reads as an
    // empty string; a field holding something other than a string makes value() throw, so use this
    // for string fields only.
    int Count(const std::string& ev, const std::string& field = "", const std::string& value = "") {
        int n = 0;
        for (auto& l : Events(ev)) n += field.empty() || l.value(field, "") == value;
        return n;
    }
    // Needs two fields to match on the same line, which Count cannot do.
    int RewardedLoads() {
        int n = 0;
        for (auto& l : Events("sdk_call")) n += l["call"] == "Load" && l["format"] == "rewarded";
        return n;
    }
    // As a member it is built before the constructor body runs, so it is in place before any test
    // starts the program.
    pftest::LogCapture logs;
};

TEST(BackOff, DoublesFromTwoSecondsUpToSixtyFour) {
    // The index is the number of failures so far. The first retry comes after one failure, hence 2
    // s rather than the 1 s of index 0; from index 6 the wait stays at 64.
    const double expected[] = {1, 2, 4, 8, 16, 32, 64, 64, 64};
    for (int n = 0; n < 9; ++n) EXPECT_EQ(MaxAdsManager::BackOffSeconds(n), expected[n]) << n;
}

TEST_F(MaxAds, FailedRewardedLoadsRetryOnRealTimeWhileThePanelHoldsTheClock) {
    // Each load takes the next answer in the list. Loads fall at about 0, 3, 8 and 17 s, and the
    // last one succeeds at 18 s, inside the 20 s waited below.
    StartMax({{"rewarded", {{"loads", {"fail", "fail", "fail", "ok"}}, {"latency", 1}}}});
    Click("PlayButton");
    ui().ShowUnlockItemPanel(0);
    ASSERT_EQ(engine->clock().rate(), 0);
    Seconds(20);
    EXPECT_EQ(engine->clock().rate(), 0) << "the panel still holds the clock";

    auto retries = Events("ad_retry");
    ASSERT_EQ(retries.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(retries[i]["format"], "rewarded");
        EXPECT_EQ(retries[i]["seconds"], 2 << i);
    }
    // Each load is asked for its back-off after the failure before it: 2, 4 and 8 s.
    std::vector<double> loads;
    for (auto& l : Events("sdk_call"))
        if (l["call"] == "Load" && l["format"] == "rewarded") loads.push_back(l["frame"].get<double>() / 60);
    ASSERT_EQ(loads.size(), 4u);
    // The gap is the 1 s answer plus the back-off: 3, 5 and 9 s. Two frames of tolerance cover the
    // answer and the retry each landing on a frame boundary.
    for (int i = 1; i < 4; ++i) EXPECT_NEAR(loads[i] - loads[i - 1], 1 + (1 << i), 2.0 / 60) << i;
    EXPECT_TRUE(GameConstants::isMaxRewardedAdReady);
    EXPECT_EQ(max().retryAttempt, 0) << "a success starts the count again";
}

TEST_F(MaxAds, EveryInterstitialFailingOverTenLevelAdvancesKeepsOneLoadChain) {
    // The single answer serves for later loads too, so none of them succeeds.
    StartMax({{"interstitial", {{"loads", {"fail"}}, {"latency", 0.5}}}});
    record().startInterFrom = 0;
    for (int level = 0; level < 10; ++level) {
        gm().NextLevel();  // asks for an interstitial: none can show, and the client loads again
        Seconds(1);
        const auto& chain = max().interstitialChain();
        // A load awaiting its answer and a retry awaiting its time must not exist together, or
        // each would carry on a chain of its own.
        EXPECT_FALSE(chain.pending && chain.scheduled);
        EXPECT_LE(mediation().pendingLoads(AdFormat::Interstitial, max().InterstitialadUnitId), 1);
    }
    EXPECT_EQ(Count("ad_request", "format", "interstitial"), 10);
    // 10.5 s of failures: loads at 0, 2.5, 7, 15.5 (0.5 s answer, then 2, 4, 8 s): one chain.
    int shows = 0, loads = 0;
    for (auto& l : Events("sdk_call")) {
        if (l["sdk"] != "mediation") continue;  // the network client, started by the level advances
        shows += l["call"] == "Show";
        loads += l["call"] == "Load" && l["format"] == "interstitial";
    }
    // Show calls are counted even though no ad was ready to appear.
    EXPECT_EQ(shows, 10);
    EXPECT_EQ(loads, 3);
    EXPECT_EQ(max().retryAttemptInterstitial, 3);
    // After the first load the chain is always either waiting for an answer or for a retry, so the
    // level advances' own load requests are turned away.
    EXPECT_GE(Count("ad_load_skipped", "format", "interstitial"), 9);
}

TEST_F(MaxAds, ARewardPaysOnceWhenWatchedToTheEndAndNeverWhenClosedEarly) {
    // The ad sends two reward events at 5 s, and its close control appears after 1 s; the second
    // half of the test closes between those two times.
    StartMax({{"rewarded", {{"rewardEvents", 2}, {"latency", 0.2}, {"watchSeconds", 5}, {"closeAfter", 1}}}});
    for (int i = 0; i < 30 && !GameConstants::isMaxRewardedAdReady; ++i) Frames(1);
    int paid = 0;
    max().ShowRewardedAd([&] { ++paid; });
    Frames(1);
    ASSERT_TRUE(AdOnScreen());
    EXPECT_TRUE(max().rewardPending());
    EXPECT_FALSE(Click("AdCloseButton")) << "no close control yet";
    // Just past the 5 s end, with the ad still open: payment does not wait for the close.
    Seconds(5.1);
    EXPECT_EQ(paid, 1) << "two reward events for one ad pay once";
    EXPECT_EQ(Count("reward_paid"), 1);
    EXPECT_EQ(Count("reward_ignored"), 1);
    EXPECT_FALSE(max().rewardPending());
    EXPECT_TRUE(Click("AdCloseButton"));
    Frames(2);
    EXPECT_FALSE(AdOnScreen());
    EXPECT_FALSE(GameConstants::isMaxRewardedAdReady);
    EXPECT_EQ(RewardedLoads(), 2) << "the next ad is loaded at once";

    for (int i = 0; i < 30 && !GameConstants::isMaxRewardedAdReady; ++i) Frames(1);
    ASSERT_TRUE(GameConstants::isMaxRewardedAdReady);
    max().ShowRewardedAd([&] { ++paid; });
    Seconds(2);
    EXPECT_TRUE(Click("AdCloseButton"));
    // Runs well past the moment the 5 s ad would have ended, so a late payment would show up in
    // the count.
    Seconds(6);
    EXPECT_EQ(paid, 1) << "an ad closed before its end pays nothing";
}

TEST_F(MaxAds, AScreenReloadDuringAnAdLeavesTheRewardToTheNewScreenThroughItsInstance) {
    StartMax({{"rewarded", {{"latency", 0}, {"watchSeconds", 1}, {"closeAfter", 0}}}});
    Click("PlayButton");
    for (int i = 0; i < 30 && !GameConstants::isMaxRewardedAdReady; ++i) Frames(1);
    ui().ShowUnlockItemPanel(0);
    // The cage offer's reward reaches the screen only through its Instance.
    ui().StartSpecial();
    ASSERT_TRUE(AdOnScreen());
    gm().RestartLevel();  // the screen goes while the ad is up; its interstitial cannot show
    Frames(3);
    ASSERT_NE(GameManager::Instance, nullptr);
    // Carries the ad past its 1 s end, after the reload has put a new screen in place.
    Seconds(1.2);
    EXPECT_TRUE(Click("AdCloseButton"));
    Frames(2);
    EXPECT_EQ(Count("reward_paid"), 1);
    EXPECT_TRUE(GameConstants::isCageLevel) << "the new screen took the reward";
    EXPECT_TRUE(logs.Has(pf::LogLevel::Warning, "network client is not running"));
}

TEST_F(MaxAds, ADisplayFailureWithNoNetworkClientLogsDropsTheRewardAndLoadsAgain) {
    StartMax({{"rewarded", {{"shows", {"fail", "ok"}}, {"latency", 0}}}});
    for (int i = 0; i < 30 && !GameConstants::isMaxRewardedAdReady; ++i) Frames(1);
    GameConstants::isAdmobRewardedAdReady = true;  // a ready flag without a running client behind it
    int paid = 0;
    max().ShowRewardedAd([&] { ++paid; });
    Frames(3);
    EXPECT_FALSE(AdOnScreen());
    EXPECT_EQ(Count("ad_event", "event", "display_failed"), 1);
    EXPECT_TRUE(logs.Has(pf::LogLevel::Warning, "network client is not running"));
    EXPECT_FALSE(max().rewardPending());
    // One load from start-up and one asked for by the display failure.
    EXPECT_EQ(RewardedLoads(), 2);
    Seconds(1);
    EXPECT_EQ(paid, 0);
}

TEST_F(MaxAds, BannerAndMrecAreDrawnInTheirPlacesAndOneMrecAtATime) {
    StartMax({{"banner", {{"latency", 0.5}}}, {"mrec", {{"latency", 0.5}}}});
    Seconds(1);
    EXPECT_TRUE(max().Is_MRecReady());
    max().HideMrec();
    EXPECT_EQ(Count("ad_hidden"), 0) << "nothing showing: nothing to hide";
    max().ShowMrec();
    max().ShowMrec();
    // The second ShowMrec finds the view already up and makes no further SDK call.
    EXPECT_EQ(Count("sdk_call", "call", "ShowView"), 1);
    EXPECT_TRUE(overlay()->viewShowing(pf::AdViewPosition::TopCenter));
    max().HideMrec();
    EXPECT_FALSE(overlay()->viewShowing(pf::AdViewPosition::TopCenter));

    gm().ShowBanner();
    Frames(2);
    EXPECT_TRUE(overlay()->viewShowing(pf::AdViewPosition::BottomCenter));
    EXPECT_GE(Count("ad_event", "event", "revenue_paid"), 1) << "the banner's impression";
}

TEST_F(MaxAds, RevenueOfTheNetworksOwnAdapterFollowsTheSwitchTheAttributionRecordDoesNot) {
    Data::firebaseLoaded = true;
    StartMax({{"interstitial",
               {{"latency", 0}, {"closeAfter", 0}, {"network", "Unity Ads"}, {"revenue", 0.0125}}}});
    Frames(2);
    max().ShowInterstitial();
    Frames(2);
    auto events = Events("analytics_event");
    std::vector<nlohmann::json> revenue;
    for (auto& e : events)
        if (e["name"] == "ad_impression" || e["name"] == "paid_ad_impression") revenue.push_back(e);
    ASSERT_EQ(revenue.size(), 2u);
    EXPECT_EQ(revenue[0]["name"], "ad_impression");
    EXPECT_EQ(revenue[1]["name"], "paid_ad_impression");
    const nlohmann::json expected = nlohmann::json::parse(R"([
        {"name": "ad_platform", "value": "AppLovin"}, {"name": "ad_source", "value": "Unity Ads"},
        {"name": "ad_unit_name", "value": "a1b2c3d4e5f60002"}, {"name": "ad_format", "value": "INTER"},
        {"name": "value", "value": 0.0125}, {"name": "currency", "value": "USD"}])");
    // The parameters are a JSON array, so their order is compared as well as their values.
    EXPECT_EQ(revenue[0]["params"], expected);
    EXPECT_EQ(revenue[1]["params"], expected);
    auto records = Events("attribution_revenue");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]["source"], "applovin_max_sdk");
    // The unit is the format label, an underscore and the ad unit id.
    EXPECT_EQ(records[0]["unit"], "INTER_a1b2c3d4e5f60002");
    EXPECT_EQ(records[0]["network"], "Unity Ads");

    // The network's own adapter with the switch off: the record alone.
    record().MaxAdmobImpression = false;
    // Set before the close, so that the ad loaded after it comes from the other network.
    mediation().Configure({{"interstitial", {{"network", "Google AdMob"}}}});
    EXPECT_TRUE(Click("AdCloseButton"));
    Seconds(0.5);
    max().ShowInterstitial();
    Frames(2);
    // Still the one event from the first ad, while the attribution records grow to one per ad.
    EXPECT_EQ(Count("analytics_event", "name", "ad_impression"), 1);
    EXPECT_EQ(Count("attribution_revenue"), 2);
}

TEST_F(MaxAds, BelowTheMemoryGateTheSdkIsNeverStartedAndTheSlotIsEmptied) {
    device().memoryMB = 512;
    // A callback that fails the test if run; calling the slot at the end shows that something
    // else, still callable, took its place.
    MaxAdsManager::OnAdsLoaded = [] { FAIL() << "the slot is replaced"; };
    // StartMax is not used here because it asserts that the client did start.
    Start();
    max().InitializeMaxAds();
    Seconds(2);
    EXPECT_FALSE(GameConstants::isMaxInitialized);
    EXPECT_EQ(Count("sdk_call", "call", "InitializeSdk"), 0);
    ASSERT_TRUE(MaxAdsManager::OnAdsLoaded);
    MaxAdsManager::OnAdsLoaded();
}

TEST_F(MaxAds, AnAppOpenAdShowsOnReturnOnlyWithPermissionAndAReadyAd) {
    // The first load fails at 0.5 s; the second, asked for by ShowAdIfReady at about 1 s, is ready
    // before the next try.
    StartMax({{"appOpen", {{"latency", 0.5}, {"loads", {"fail", "ok"}}}}});
    Seconds(1);
    ASSERT_TRUE(GameConstants::canShowAppOpenAd);
    MaxAdsManager::ShowAdIfReady();  // the first load failed: ask again, show nothing
    Frames(1);
    EXPECT_FALSE(AdOnScreen());
    EXPECT_EQ(Count("ad_request", "route", "load"), 1);
    Seconds(1);
    MaxAdsManager::ShowAdIfReady();
    Frames(1);
    EXPECT_TRUE(AdOnScreen());
    Seconds(3.5);
    Click("AdCloseButton");
    Frames(2);
    // Checked two frames after the close, while the 0.5 s answer is still outstanding; a longer
    // wait would find no pending load.
    EXPECT_TRUE(mediation().pendingLoads(AdFormat::AppOpen, MaxAdsManager::AppOpenAdUnitId) == 1)
        << "the next one is loaded when it is dismissed";
}

}  // namespace
