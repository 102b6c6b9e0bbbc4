// The ad network client against its SDK stand-in, on the gameplay screen: the ready flag and its
// listeners around a shown ad, one load chain, the fallback from a mediation display failure, the revenue
// reports, and the banner and app-open handling that no rule of the game calls.
#include <gtest/gtest.h>

#include <stdexcept>

#include "ads/AdmobAdsManager.h"
#include "levels/GameEvents.h"
#include "platform/scene/ThreadDispatcher.h"
#include "platform/services/StandInAdNetworkSdk.h"
#include "startup/Data.h"
#include "tests/levels/FlowFixture.h"
#include "tests/platform/storage/LogCapture.h"

namespace {

using pf::NetworkAdFormat;

class AdmobAds : public FlowFixture {
  protected:
    // The analytics pointer is static and would outlast the fixture, so the destructor sets it
    // back to null for whatever test runs next.
    AdmobAds() {
        MaxAdsManager::analytics = &GameEvents::ForAds();  // as the program wires it
        Levels(3);
        NoOffers();
    }
    ~AdmobAds() override { MaxAdsManager::analytics = nullptr; }
    AdmobAdsManager& admob() { return AdmobAdsManager::Instance(); }
    pf::StandInAdNetworkSdk& network() {
        return dynamic_cast<pf::StandInAdNetworkSdk&>(*engine->services().adNetwork);
    }
    // The client started on an SDK with the given settings, as the boot sequence starts it.
    void StartNetwork(const nlohmann::json& settings) {
        // The settings go in before the client starts, so its very first loads already follow the
        // script.
        network().Configure(settings);
        Start();
        pf::ThreadDispatcher::Initialize();
        network().Initialize({});
        admob().InitializeAdmobAds();
    }
    template <class Pred>
    bool Until(Pred pred, double seconds = 5) {
        // Steps the game a frame at a time, 60 to the second, so the default limit is 300 frames.
        // The predicate is tested before each frame and once more for the result, so it must not
        // have side effects.
        for (int i = 0; i < seconds * 60 && !pred(); ++i) Frames(1);
        return pred();
    }
    bool AdOnScreen() {
        // The overlay may not exist yet, which counts as no ad on screen.
        pf::AdOverlay* o = pf::AdOverlay::Find(*engine);
        return o && o->fullScreenShowing();
    }
    MaxAdsManager& max() { return MaxAdsManager::Instance(); }
    void CloseAndSettle() {
        // A failed ASSERT leaves only this helper; the calling test runs on after it.
        ASSERT_TRUE(AdOnScreen());
        CloseAd();
        Frames(2);
    }
    std::vector<std::string> NetworkCalls(const std::string& call, const std::string& format) {
        std::vector<std::string> units;
        for (auto& l : Events("sdk_call"))
            if (l["sdk"] == "adNetwork" && l["call"] == call && l["format"] == format)
                units.push_back(l["unit"]);
        return units;
    }
    // Without a field every event of that name counts. With one, a line lacking the field is
    // compared as an empty string, and the field must hold a string, as the JSON library throws on
    // another type.
    int Count(const std::string& ev, const std::string& field = "", const std::string& value = "") {
        int n = 0;
        for (auto& l : Events(ev)) n += field.empty() || l.value(field, "") == value;
        return n;
    }
    pftest::LogCapture logs;
};

// Follows one client through its ads in sequence, so each step depends on the state the last one
// left: load, reload while held, a shown ad, a request with nothing loaded, a failed show and a
// destroy.
TEST_F(AdmobAds, TheRewardedFlagAndItsListenersFollowTheHeldAdThroughOpenCloseFailedShowAndDestroy) {
    StartNetwork({{"rewarded",
                   {{"latency", 0.5}, {"closeAfter", 0.5}, {"watchSeconds", 1}, {"shows", {"ok", "fail"}}}}});
    std::vector<bool> heard;
    // The listener records the flag as it stands at the moment of the call, which also proves that
    // the flag changes before the listeners are told.
    AdmobAdsManager::OnAdsLoaded = [&] { heard.push_back(GameConstants::isAdmobRewardedAdReady); };
    ASSERT_TRUE(Until([] { return GameConstants::isAdmobRewardedAdReady; }));
    EXPECT_EQ(heard, std::vector<bool>{true});
    admob().LoadRewardedAd();
    EXPECT_EQ(Count("ad_load_skipped", "reason", "pending") + Count("ad_load_skipped", "reason", "scheduled"),
              0)
        << "nothing pending while an ad is held";
    EXPECT_EQ(NetworkCalls("Load", "rewarded").size(), 2u) << "a held ad is destroyed and the next loaded";
    ASSERT_TRUE(Until([] { return GameConstants::isAdmobRewardedAdReady; }));
    admob().LoadRewardedAd();
    admob().LoadRewardedAd();  // the first is under way: it is the one
    EXPECT_EQ(Count("ad_load_skipped", "reason", "pending"), 1);
    // The first load came at the start, the second from the call above, and the last two calls
    // together add just one.
    EXPECT_EQ(NetworkCalls("Load", "rewarded").size(), 3u);
    ASSERT_TRUE(Until([] { return GameConstants::isAdmobRewardedAdReady; }));
    heard.clear();

    // Opened: not ready at once, and the listeners hear it.
    int paid = 0;
    admob().ShowRewardedAd([&] { ++paid; });
    Frames(2);
    ASSERT_TRUE(AdOnScreen());
    EXPECT_FALSE(GameConstants::isAdmobRewardedAdReady);
    ASSERT_FALSE(heard.empty());
    EXPECT_FALSE(heard.back());
    // A request in the window before the next load shows nothing.
    Seconds(1.2);
    CloseAndSettle();
    EXPECT_EQ(paid, 1);
    // The next load takes 0.5 s, about 30 frames, and only two have passed since the close, so the
    // request below falls in the gap with no ad held.
    EXPECT_FALSE(GameConstants::isAdmobRewardedAdReady);
    admob().ShowRewardedAd([&] { ++paid; });
    EXPECT_EQ(Count("ad_show", "format", "rewarded"), 2);
    EXPECT_FALSE(Events("ad_show").back()["shown"]);
    ASSERT_TRUE(Until([] { return GameConstants::isAdmobRewardedAdReady; }));
    EXPECT_TRUE(heard.back());

    // The second show fails: not ready, loaded again at once, nothing paid.
    heard.clear();
    // The request in the gap had no ad to show and used up no entry of the shows script, so this
    // one meets "fail".
    admob().ShowRewardedAd([&] { ++paid; });
    Frames(2);
    EXPECT_FALSE(AdOnScreen());
    EXPECT_FALSE(GameConstants::isAdmobRewardedAdReady);
    EXPECT_FALSE(heard.empty() || heard.back());
    EXPECT_EQ(Count("ad_event", "event", "failed_to_show"), 1);
    ASSERT_TRUE(Until([] { return GameConstants::isAdmobRewardedAdReady; }));
    // Still 1, which covers the request in the gap as well as the failed show.
    EXPECT_EQ(paid, 1);

    // Destroyed: not ready either.
    admob().DestroyAd();
    EXPECT_FALSE(GameConstants::isAdmobRewardedAdReady);
    // The reload just before had left true as the last value heard, so this false is the report of
    // the destroy itself.
    EXPECT_FALSE(heard.back());
    EXPECT_EQ(admob().rewardedAd, nullptr);
}

// The callback is handed to the mediation client, whose display fails; the network client must
// then show its own ad and pay that same callback, once, although its SDK reports the reward
// twice.
TEST_F(AdmobAds, AMediationDisplayFailureShowsTheNetworkAdWhichPaysTheStoredRewardOnce) {
    network().Configure(
        {{"rewarded", {{"latency", 0}, {"rewardEvents", 2}, {"watchSeconds", 1}, {"closeAfter", 0}}}});
    mediation().Configure({{"rewarded", {{"latency", 0}, {"shows", {"fail"}}}}});
    Start();
    max().InitializeMaxAds();
    pf::ThreadDispatcher::Initialize();
    network().Initialize({});
    admob().InitializeAdmobAds();
    // Both flags are needed: a ready mediation ad takes the request to the scripted display
    // failure, and a ready network ad gives the fallback something to show.
    ASSERT_TRUE(
        Until([] { return GameConstants::isMaxRewardedAdReady && GameConstants::isAdmobRewardedAdReady; }));
    int paid = 0;
    max().ShowRewardedAd([&] { ++paid; });
    Frames(3);
    ASSERT_TRUE(AdOnScreen());
    // The unit on screen tells the two clients apart; a reward alone would not show whose ad it
    // was.
    EXPECT_EQ(pf::AdOverlay::Find(*engine)->fullScreenUnit(), admob().loadedRewardedId);
    Seconds(1.2);
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(Count("reward_paid", "client", "admob"), 1);
    EXPECT_EQ(Count("reward_ignored", "client", "admob"), 1) << "the second reward callback";
    CloseAndSettle();
    EXPECT_EQ(paid, 1);
}

// One row of the revenue table: name becomes the test's suffix, adFormat is the text expected in
// the ad_format parameter.
struct RevenueCase {
    const char* name;
    bool firebaseLoaded;
    NetworkAdFormat format;
    const char* adFormat;
};

// The fixture is already a GoogleTest test class, so the parameter comes in through
// WithParamInterface and not TestWithParam.
class AdmobRevenue : public AdmobAds, public ::testing::WithParamInterface<RevenueCase> {};

TEST_P(AdmobRevenue, APaidImpressionReportsItsUnitSourceAndSinglePrecisionValue) {
    const RevenueCase& c = GetParam();
    // This flag gates the two analytics events but not the attribution record, which is expected
    // in all cases.
    Data::firebaseLoaded = c.firebaseLoaded;
    // Paid at the close, after the reload has destroyed the ad: the report keeps the shown ad's values.
    const nlohmann::json script = {
        {"latency", 0},      {"closeAfter", 0},       {"watchSeconds", 0}, {"valueMicros", 1234567},
        {"currency", "EUR"}, {"adSource", "Liftoff"}, {"paidOn", "close"}, {"units", {{"fail"}, {"ok"}}}};
    StartNetwork({{"rewarded", script}, {"interstitial", script}});
    const bool rewarded = c.format == NetworkAdFormat::Rewarded;
    auto held = [&] { return rewarded ? admob().rewardedAd != nullptr : admob().interstitial != nullptr; };
    ASSERT_TRUE(Until(held));
    const std::string unit = rewarded ? admob().loadedRewardedId : admob().loadedInterstitialId;
    // The script fails the first unit and fills the second, so a report that named the first unit
    // of the list would be caught.
    EXPECT_EQ(unit, rewarded ? admob().rewardedUnits[1] : admob().interstitialUnits[1]);
    // Changes the source for ads loaded from now on. The held ad was filled by Liftoff, so a
    // report that read the source from the reloaded ad would say Mintegral.
    network().Configure({{rewarded ? "rewarded" : "interstitial", {{"adSource", "Mintegral"}}}});
    if (rewarded)
        admob().ShowRewardedAd([] {});
    else
        admob().ShowInterstitialAd();
    Frames(2);
    CloseAndSettle();

    std::vector<nlohmann::json> events;
    for (auto& e : Events("analytics_event"))
        if (e["name"] == "ad_impression" || e["name"] == "paid_ad_impression") events.push_back(e);
    if (!c.firebaseLoaded) {
        EXPECT_TRUE(events.empty());
    } else {
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[0]["name"], "ad_impression");
        EXPECT_EQ(events[1]["name"], "paid_ad_impression");
        // The parameters are a JSON array, so their order is compared too. 1234567 micros is
        // 1.234567, whose nearest single-precision value, widened to double, is
        // 1.2345670461654663; a calculation in double would fail the exact comparison. The
        // ad_source here is a fixed text, unlike the network of the attribution record below.
        const nlohmann::json expected = {{{"name", "ad_platform"}, {"value", "Admob"}},
                                         {{"name", "ad_source"}, {"value", "Simple Admob"}},
                                         {{"name", "ad_unit_name"}, {"value", unit}},
                                         {{"name", "ad_format"}, {"value", c.adFormat}},
                                         {{"name", "value"}, {"value", 1.2345670461654663}},
                                         {{"name", "currency"}, {"value", "EUR"}}};
        EXPECT_EQ(events[0]["params"], expected);
        EXPECT_EQ(events[1]["params"], expected);
    }
    std::vector<nlohmann::json> records;
    for (auto& r : Events("attribution_revenue"))
        if (r["source"] == "admob_sdk") records.push_back(r);
    // Exactly one record for the impression, whether or not the analytics events were sent.
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]["revenue"].get<double>(), 1.2345670461654663);
    EXPECT_EQ(records[0]["currency"], "EUR");
    EXPECT_EQ(records[0]["network"], "Liftoff") << "the source of the ad that was paid for";
    EXPECT_FALSE(records[0].contains("unit") || records[0].contains("placement"));
}

// Crosses both formats with both states of the flag. GoogleTest needs the generated names to be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdmobRevenue,
    ::testing::Values(
        RevenueCase{"RewardedReady", true, NetworkAdFormat::Rewarded, "Admob_Rewarded"},
        RevenueCase{"RewardedNotReady", false, NetworkAdFormat::Rewarded, "Admob_Rewarded"},
        RevenueCase{"InterstitialReady", true, NetworkAdFormat::Interstitial, "Admob_Interstitial"},
        RevenueCase{"InterstitialNotReady", false, NetworkAdFormat::Interstitial, "Admob_Interstitial"}),
    [](const auto& info) { return std::string(info.param.name); });

// Reports through the game's analytics, except that the revenue events fail.
struct FailingRevenueEvents : AdAnalytics {
    void Event(const std::string& n, const std::string& p, const std::string& v) override {
        GameEvents::ForAds().Event(n, p, v);
    }
    void AdEvent(AdAction a, AdType t, const std::string& s, const std::string& p) override {
        GameEvents::ForAds().AdEvent(a, t, s, p);
    }
    void DesignEvent(const std::string& text) override { GameEvents::ForAds().DesignEvent(text); }
    // Throws before anything is forwarded, so no revenue event reaches the trace, while
    // TrackRevenue below still passes its record on.
    void RevenueEvents(const Parameters&) override { throw std::runtime_error("analytics down"); }
    void TrackRevenue(const RevenueRecord& r) override { GameEvents::ForAds().TrackRevenue(r); }
};

// The revenue events and the attribution record are independent reports: an exception from the
// first must neither stop the second nor break the load chain.
TEST_F(AdmobAds, TheAttributionRecordGoesOutWhenTheRevenueEventsFail) {
    FailingRevenueEvents failing;
    MaxAdsManager::analytics = &failing;
    // With the flag off the events would not be tried at all, and the failure under test would
    // never happen.
    Data::firebaseLoaded = true;
    StartNetwork({{"interstitial", {{"latency", 0}, {"closeAfter", 0}}}});
    ASSERT_TRUE(Until([] { return GameConstants::isAdmobInterstitialAdReady; }));
    admob().ShowInterstitialAd();
    Frames(3);
    EXPECT_EQ(Count("attribution_revenue", "source", "admob_sdk"), 1);
    EXPECT_EQ(Count("analytics_event", "name", "ad_impression"), 0);
    CloseAndSettle();
    // A new ad is ready after the close, so the exception did not keep the client from loading
    // again.
    EXPECT_TRUE(Until([] { return GameConstants::isAdmobInterstitialAdReady; })) << "the client runs on";
}

TEST_F(AdmobAds, AppOpenAndBannerWalkTheirUnitsBehindTheInterface) {
    Data::firebaseLoaded = true;
    // The last entry of a script repeats, so each app-open load fails. For the banner, the first
    // unit fails once and then fills, while the other two keep failing.
    StartNetwork({{"appOpen", {{"latency", 0}, {"loads", {"fail"}}}},
                  {"banner", {{"latency", 0}, {"units", {{"fail", "ok"}, {"fail"}, {"fail"}}}}}});
    // App-open: the second id is tried twice in a row, then the first again.
    admob().LoadAppOpenAd();
    // Banner: each failure makes a fresh view for the next unit; after the third comes the first.
    admob().ShowBanner();
    // App-open loads fall at 0, 2, 6 and 14 s. The extra half second lets the fourth one fail as
    // well, and the fifth would come only at 30 s.
    Seconds(2 + 4 + 8 + 0.5);
    const auto& app = admob().appOpenUnits;
    EXPECT_EQ(NetworkCalls("Load", "app_open"), (std::vector<std::string>{app[0], app[1], app[1], app[0]}));
    std::vector<double> waits;
    for (auto& r : Events("ad_retry"))
        if (r["format"] == "app_open") waits.push_back(r["seconds"]);
    // Four waits for four loads: the retry line is written when the wait begins, so 16 is listed
    // although its load is still to come.
    EXPECT_EQ(waits, (std::vector<double>{2, 4, 8, 16}));
    const auto& ban = admob().bannerUnits;
    EXPECT_EQ(NetworkCalls("CreateBannerView", "banner"),
              (std::vector<std::string>{ban[0], ban[1], ban[2], ban[0]}));
    // Counts the failures of the first three banner views; the fourth view loads and must not add
    // another.
    int failedShows = 0;
    for (auto& e : Events("design_ad_event"))
        failedShows +=
            e["sdk"] == "admob" && e["type"] == 6 && e["action"] == 3 && e["placement"] == "Banner";
    EXPECT_EQ(failedShows, 3);
    // The fourth view loads, is drawn, pays, and reports its unit; its counters start again.
    EXPECT_TRUE(pf::AdOverlay::Find(*engine)->viewShowing(pf::AdViewPosition::BottomCenter));
    // The successful load puts the attempt count back to 0, and the index again points to the
    // first unit, the one that filled.
    EXPECT_EQ(admob().retryBannerAttempt, 0);
    EXPECT_EQ(admob().bannerAdIndex, 0);
    bool unitEvent = false;
    for (auto& e : Events("analytics_event"))
        unitEvent =
            unitEvent || (e["name"] == "Admob_ads" && e["param"] == "Banner_Ad_id" && e["value"] == ban[0]);
    EXPECT_TRUE(unitEvent);
    bool bannerRevenue = false;
    // The name is tested first, since other analytics events may have no params; entry 3 is
    // ad_format in the fixed order of the parameters.
    for (auto& e : Events("analytics_event"))
        bannerRevenue =
            bannerRevenue || (e["name"] == "ad_impression" && e["params"][3]["value"] == "Admob_Banner");
    EXPECT_TRUE(bannerRevenue);
    admob().HideBannerAd();  // hidden, destroyed, and a fresh view loaded for the current unit
    // Four views came from the walk through the units and the fifth from hiding the banner.
    EXPECT_EQ(NetworkCalls("CreateBannerView", "banner").size(), 5u);
    admob().ShowAppOpenAd();  // none held: a failed show
    int appOpenFailed = 0;
    for (auto& e : Events("design_ad_event"))
        appOpenFailed +=
            e["sdk"] == "admob" && e["type"] == 5 && e["action"] == 3 && e["placement"] == "AppOpen";
    // Every app-open load failed, so the request finds nothing to show and is reported once as a
    // failed show.
    EXPECT_EQ(appOpenFailed, 1);
}

}  // namespace
