// The ads through the program itself: the headless plankfall binary with the mediation stand-in scripted by
// --stand-ins, a saved record for the tuning values, and a script that plays as a player would. Every
// control that offers an ad pays its reward once the ad is watched; the placement rules ask for exactly
// their ads; failed loads keep one chain with its back-off on real time. Under the thread sanitizer the
// program runs with the SDK's thread of its own, and a report fails the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "tests/platform/storage/TempDir.h"
#include "tests/support/RunPlankfall.h"

namespace {

using nlohmann::json;
using pftest::ProgramRun;

// One layout for every level part: two screws pin one plank; the easy part also has a locked hole.
const std::string kAssets = std::string(PLANKFALL_TEST_DATA) + "/ad_assets";

// Up to the menu with the mediation client started (4.5 s) and its first ads loaded (6 s).
const std::string kBoot = "wait 7\n";
// Both screws of the layout down: the part is solved.
const std::string kSolvePart = "tapw -1.2 1\ntapw -1.5 -2.5\nwait 0.5\ntapw 1.2 1\ntapw 1.5 -2.5\n";
// From the start of a level's easy part to its won panel.
const std::string kWinLevel = kSolvePart + "wait 8.2\n" + kSolvePart + "wait 4\n";
// A rewarded ad watched to its end, then closed.
const std::string kWatchAd = "wait 10.5\nclick AdCloseButton\nframes 2\n";
// A record that keeps the level reward and the rating prompt off the road between levels.
const json kQuietRecord = json::parse(R"({"CashAfterLevel": 0, "showRateUs": false})");
// The network client never starts, so no fallback ad covers the road between levels.
const char* const kInterstitialsFail =
    R"({"mediation": {"interstitial": {"loads": ["fail"]}}, "adNetwork": {"initCompletes": false}})";

// Fields a trace line must have, with their values.
using Match = std::vector<std::pair<std::string, json>>;

struct AdRun : ProgramRun {
    int Count(const std::string& ev, const Match& match = {}) const {
        return static_cast<int>(Where(ev, match).size());
    }
    std::vector<json> Where(const std::string& ev, const Match& match = {}) const {
        std::vector<json> out;
        for (const auto& l : lines)
            if (l.value("ev", "") == ev && Matches(l, match)) out.push_back(l);
        return out;
    }
    static bool Matches(const json& line, const Match& match) {
        for (const auto& [k, v] : match)
            if (!line.contains(k) || line[k] != v) return false;
        return true;
    }
    std::vector<json> Dumps() const { return Events("dump"); }
    std::vector<json> eventLog;  // the reports the stand-in services kept in the data folder
    static bool Shows(const json& dump, const std::string& panel) {
        const auto& panels = dump["ui"]["panels"];
        return std::find(panels.begin(), panels.end(), panel) != panels.end();
    }
};

// Runs `script` with the stand-in settings (JSON text) and the saved record (members over the defaults).
AdRun RunAds(const std::string& script, const std::string& standIns = "{}",
             const json& record = json::object(), const std::string& args = "") {
    pftest::TempDir dir;
    std::filesystem::create_directories(dir / "data");
    if (!record.empty()) {
        json prefs = json::object();
        prefs["GameData"] = record.dump();
        std::ofstream(dir / "data" / "prefs.json") << prefs.dump();
    }
    std::ofstream(dir / "standins.json")
        << (record.empty() ? standIns : pftest::KeepingSavedTuning(standIns));
    AdRun r;
    static_cast<ProgramRun&>(r) =
        pftest::RunPlankfall(script, dir.path(),
                             "--network on --assets " + kAssets + " --data-dir " + (dir / "data").string() +
                                 " --stand-ins " + (dir / "standins.json").string() + " " + args);
    std::ifstream log(dir / "data" / "events.jsonl");
    for (std::string line; std::getline(log, line);) r.eventLog.push_back(json::parse(line, nullptr, false));
    return r;
}

double Seconds(const json& line) {
    return line["frame"].get<double>() / 60;
}

// [SECTION] Every control that offers an ad, and the rules around them: one run of the program each.

struct AdCase {
    const char* name;
    const char* standIns;  // the --stand-ins file
    const char* record;    // members of the saved record
    const char* args;
    std::string script;
    std::function<void(const AdRun&)> check;
};

void PrintTo(const AdCase& c, std::ostream* os) {
    *os << c.name;
}

class AdsThroughTheProgram : public ::testing::TestWithParam<AdCase> {};

TEST_P(AdsThroughTheProgram, Case) {
    const AdCase& c = GetParam();
    AdRun r = RunAds(c.script, c.standIns, json::parse(c.record), c.args);
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_FALSE(r.Dumps().empty());
    c.check(r);
}

// The part runs out (a level of 30 s, started at 7 s); the fail panel offers extra time.
const std::string kFailPart = kBoot + "click PlayButton\nwait 32\ndump\n";
// One move (s1 into h3; s2 still pins the plank), then a booster's panel and its ad.
std::string BoosterAd(const std::string& button) {
    return kBoot + "click PlayButton\ntapw -1.2 1\ntapw -1.5 -2.5\nclick " + button +
           "\nclick ClaimAdButton\n" + kWatchAd + "dump\n";
}
// Idle long enough for the wait panel (20 s), then on to the restart of the failed part.
const std::string kIdleThenRestart =
    kBoot + "click PlayButton\nwait 22\ndump\nclick ContinueButton\nwait 12\nclick RetryButton\nframes 2\n";

const AdCase kAdCases[] = {
    {"ExtraTimeWatchedToTheEndGivesSixtySecondsMore", "{}", "{}", "",
     kFailPart + "click ExtraTimeButton\n" + kWatchAd + "dump\n",
     [](const AdRun& r) {
         auto dumps = r.Dumps();
         ASSERT_EQ(dumps.size(), 2u);
         EXPECT_TRUE(AdRun::Shows(dumps[0], "FailPanel"));
         EXPECT_EQ(r.Count("ad_request", {{"format", "rewarded"}, {"route", "max"}}), 1);
         EXPECT_EQ(r.Count("panel_shown", {{"panel", "AdFullScreen"}, {"format", "rewarded"}}), 1);
         EXPECT_EQ(r.Count("reward_paid"), 1);
         EXPECT_EQ(r.Count("panel_hidden", {{"panel", "AdFullScreen"}, {"watched", true}}), 1);
         EXPECT_EQ(dumps[1]["level"]["levelTime"], 90);
         EXPECT_TRUE(dumps[1]["level"]["started"].get<bool>());
         EXPECT_FALSE(AdRun::Shows(dumps[1], "FailPanel"));
     }},
    {"ExtraTimeClosedEarlyGivesNothing", "{}", "{}", "",
     kFailPart + "click ExtraTimeButton\nwait 4\nclick AdCloseButton\nwait 8\ndump\n",
     [](const AdRun& r) {
         auto dumps = r.Dumps();
         ASSERT_EQ(dumps.size(), 2u);
         EXPECT_EQ(r.Count("panel_hidden", {{"panel", "AdFullScreen"}, {"watched", false}}), 1);
         EXPECT_EQ(r.Count("reward_paid"), 0);
         EXPECT_EQ(dumps[1]["level"]["levelTime"], 30);
         EXPECT_FALSE(dumps[1]["level"]["started"].get<bool>());
         EXPECT_TRUE(AdRun::Shows(dumps[1], "FailPanel"));
         EXPECT_TRUE(dumps[1]["ads"]["isMaxRewardedAdReady"].get<bool>()) << "the next ad was loaded";
     }},
    // Advancing from level 3 to 4 opens the cage offer; its reward reloads the screen while the ad is
    // still up, and the cage level plays once it is closed.
    {"TheCageOffersAdStartsTheCageLevelWhoseWinFreesTheDog", "{}",
     R"({"currentLevelNo": 3, "cageLevel": 4, "startInterFrom": 10, "CashAfterLevel": 0, "showRateUs": false})",
     "",
     kBoot + "click PlayButton\n" + kWinLevel + "click NextButton\nframes 2\ndump\nclick WatchAdButton\n" +
         kWatchAd + "dump\n" + kSolvePart + "wait 2\ndump\n",
     [](const AdRun& r) {
         auto dumps = r.Dumps();
         ASSERT_EQ(dumps.size(), 3u);
         EXPECT_TRUE(AdRun::Shows(dumps[0], "SpecialPanel"));
         EXPECT_EQ(r.Count("reward_paid"), 1);
         EXPECT_TRUE(dumps[1]["flags"]["isCageLevel"].get<bool>());
         EXPECT_EQ(dumps[1]["level"]["layout"], "Level:cage_01.json");
         EXPECT_TRUE(dumps[1]["level"]["started"].get<bool>());
         EXPECT_EQ(r.Count("dog_freed"), 1);
     }},
    // Each booster of the reward item panel for an ad.
    {"TheUnlockBoostersAdOpensTheLockedHole", "{}", "{}", "", BoosterAd("UnlockButton"),
     [](const AdRun& r) {
         EXPECT_EQ(r.Count("reward_item_given", {{"item", 0}}), 1);
         EXPECT_EQ(r.Count("hole_unlocked", {{"hole", "Hole_h5"}}), 1);
         EXPECT_FALSE(r.Dumps().back()["board"]["holes"][4]["locked"].get<bool>());
     }},
    {"TheUnscrewBoostersAdArmsIt", "{}", "{}", "", BoosterAd("UnscrewButton"),
     [](const AdRun& r) {
         EXPECT_EQ(r.Count("reward_item_given", {{"item", 1}}), 1);
         EXPECT_TRUE(r.Dumps().back()["flags"]["unScrew"].get<bool>());
     }},
    {"TheUndoBoostersAdTakesTheMoveBack", "{}", "{}", "", BoosterAd("UndoButton"),
     [](const AdRun& r) {
         EXPECT_EQ(r.Count("reward_item_given", {{"item", 2}}), 1);
         EXPECT_EQ(r.Count("move_undone", {{"screw", "Screw_s1"}, {"hole", "Hole_h1"}}), 1);
         EXPECT_EQ(r.Dumps().back()["moves"], 0);
     }},
    // The replay booster's reward reloads the screen while the ad is still up.
    {"TheReplayBoostersAdPlaysThePartAgainBehindTheAd", "{}", "{}", "", BoosterAd("ReplayButton"),
     [](const AdRun& r) {
         EXPECT_EQ(r.Count("reward_item_given", {{"item", 3}}), 1);
         auto paid = r.Where("reward_paid");
         auto loads = r.Where("screen_loaded", {{"name", "GamePlay"}});
         auto closed = r.Where("panel_hidden", {{"panel", "AdFullScreen"}});
         ASSERT_EQ(paid.size(), 1u);
         ASSERT_EQ(loads.size(), 2u);
         ASSERT_EQ(closed.size(), 1u);
         EXPECT_GE(loads[1]["frame"], paid[0]["frame"]);
         EXPECT_LT(loads[1]["frame"], closed[0]["frame"]) << "the screen reloaded while the ad was up";
         const json dump = r.Dumps().back();
         EXPECT_EQ(dump["moves"], 0);
         EXPECT_TRUE(dump["level"]["started"].get<bool>());
         EXPECT_EQ(r.Count("ad_event", {{"format", "rewarded"}, {"event", "hidden"}}), 1);
     }},
    // Rewarded loads fail three times, then fill, while the reward item panel holds the game clock at 0:
    // the retries come after 2, 4 and 8 s of real time, the count starts again at 0, and the booster's
    // ad can then be watched.
    {"FailedRewardedLoadsRetryOnRealTimeWhileTheItemPanelHoldsTheClock",
     R"({"mediation": {"rewarded": {"loads": ["fail", "fail", "fail", "ok"], "latency": 1}}})", "{}", "",
     "wait 5\nclick PlayButton\nclick UnscrewButton\nwait 25\ndump\nclick ClaimAdButton\n" + kWatchAd,
     [](const AdRun& r) {
         auto retries = r.Where("ad_retry", {{"format", "rewarded"}});
         ASSERT_EQ(retries.size(), 3u);
         for (int i = 0; i < 3; ++i) EXPECT_EQ(retries[i]["seconds"], 2 << i) << i;
         auto loads = r.Where("sdk_call", {{"call", "Load"}, {"format", "rewarded"}});
         ASSERT_GE(loads.size(), 4u);
         for (int i = 1; i < 4; ++i)  // the 1 s answer, then the back-off
             EXPECT_NEAR(Seconds(loads[i]) - Seconds(loads[i - 1]), 1 + (1 << i), 1.0 / 60) << i;
         for (const auto& l : r.Where("clock_rate"))
             if (Seconds(l) > 5.1 && Seconds(l) < 30) ADD_FAILURE() << "the clock moved: " << l;
         const json held = r.Dumps()[0];
         EXPECT_EQ(held["clockRate"], 0);
         EXPECT_TRUE(AdRun::Shows(held, "UnlockItemPanel"));
         EXPECT_EQ(held["ads"]["retryAttempt"], 0);
         EXPECT_TRUE(held["ads"]["isMaxRewardedAdReady"].get<bool>());
         EXPECT_EQ(r.Count("reward_item_given", {{"item", 1}}), 1);
     }},
    // A restart asks for an interstitial, even on level 1, where advancing would not.
    // The screen reloads behind the ad; the app-open permission, taken away by the request, comes back
    // 3 s after the ad is closed.
    {"RestartingLevelOneShowsAnInterstitial", "{}", "{}", "",
     kFailPart +
         "click RetryButton\nframes 2\ndump\nwait 4\nclick AdCloseButton\nwait 2.5\ndump\nwait 1\ndump\n",
     [](const AdRun& r) {
         EXPECT_EQ(r.Count("ad_request", {{"format", "interstitial"}, {"route", "max"}}), 1);
         EXPECT_EQ(r.Count("panel_shown", {{"panel", "AdFullScreen"}, {"format", "interstitial"}}), 1);
         EXPECT_EQ(r.Count("screen_loaded", {{"name", "GamePlay"}}), 2);
         EXPECT_EQ(r.Count("ad_event", {{"format", "interstitial"}, {"event", "hidden"}}), 1);
         auto dumps = r.Dumps();
         ASSERT_EQ(dumps.size(), 4u);
         EXPECT_FALSE(dumps[1]["ads"]["canShowAppOpenAd"].get<bool>());
         EXPECT_FALSE(dumps[2]["ads"]["canShowAppOpenAd"].get<bool>()) << "2.5 s after the close";
         EXPECT_TRUE(dumps[3]["ads"]["canShowAppOpenAd"].get<bool>()) << "3.5 s after the close";
     }},
    // The next level starts behind the interstitial of the advance; its countdown waits for the ad, as a
    // phone pauses the game under a full-screen ad, and runs once the ad is closed.
    {"TheNextLevelsCountdownWaitsUnderTheInterstitial", "{}",
     R"({"currentLevelNo": 4, "CashAfterLevel": 0, "showRateUs": false})", "",
     kBoot + "click PlayButton\n" + kWinLevel +
         "click NextButton\nwait 4\ndump\nclick AdCloseButton\nwait 2.1\ndump\n",
     [](const AdRun& r) {
         EXPECT_EQ(r.Count("panel_shown", {{"panel", "AdFullScreen"}, {"format", "interstitial"}}), 1);
         auto dumps = r.Dumps();
         ASSERT_EQ(dumps.size(), 2u);
         EXPECT_EQ(dumps[0]["record"]["currentLevelNo"], 5);
         EXPECT_TRUE(dumps[0]["level"]["started"].get<bool>());
         EXPECT_EQ(dumps[0]["level"]["timer"], 0) << "4 s under the ad";
         EXPECT_EQ(dumps[1]["level"]["timer"], 2) << "2.1 s after the close";
     }},
    // The ad's screen takes the focus, a save moment: the advance is kept when the system ends the game
    // under the ad.
    {"TheAdvanceIsKeptWhenTheGameEndsUnderTheInterstitial", "{}",
     R"({"currentLevelNo": 4, "CashAfterLevel": 0, "showRateUs": false})", "",
     kBoot + "click PlayButton\n" + kWinLevel + "click NextButton\nwait 1\nrestart\nwait 1\ndump\n",
     [](const AdRun& r) {
         EXPECT_EQ(r.Count("panel_shown", {{"panel", "AdFullScreen"}, {"format", "interstitial"}}), 1);
         auto dumps = r.Dumps();
         ASSERT_EQ(dumps.size(), 1u);
         EXPECT_EQ(dumps[0]["record"]["currentLevelNo"], 5);
     }},
    // The device memory gate, against a device above it: no banner, no wait panel after 20 s idle, and
    // the interstitial of a restart through the network client.
    {"AboveTheMemoryGateBannerWaitPanelAndMediationInterstitial", "{}", R"({"IdleWaitTime": 20})",
     "--memory 4096", kIdleThenRestart,
     [](const AdRun& r) {
         EXPECT_EQ(r.Count("sdk_call", {{"sdk", "mediation"}, {"call", "InitializeSdk"}}), 1);
         EXPECT_EQ(r.Count("panel_shown", {{"panel", "AdBanner"}}), 1);
         EXPECT_TRUE(AdRun::Shows(r.Dumps()[0], "WaitAdPanel"));
         EXPECT_EQ(r.Count("panel_shown", {{"panel", "AdMrec"}}), 1);
         EXPECT_EQ(r.Count("ad_request", {{"format", "interstitial"}, {"route", "max"}}), 1);
     }},
    {"BelowTheMemoryGateNoBannerNoWaitPanelAndTheNetworkClientsInterstitial", "{}", R"({"IdleWaitTime": 20})",
     "--memory 512", kIdleThenRestart,
     [](const AdRun& r) {
         EXPECT_EQ(r.Count("sdk_call", {{"sdk", "mediation"}}), 0);
         EXPECT_EQ(r.Count("panel_shown", {{"panel", "AdBanner"}}), 0);
         EXPECT_EQ(r.Count("ad_request", {{"format", "banner"}}), 0);
         EXPECT_FALSE(AdRun::Shows(r.Dumps()[0], "WaitAdPanel"));
         EXPECT_EQ(r.Count("panel_shown", {{"panel", "WaitAdPanel"}}), 0);
         EXPECT_EQ(r.Count("ad_request", {{"format", "interstitial"}, {"route", "admob"}}), 1);
         EXPECT_EQ(r.Count("ad_show", {{"client", "admob"}, {"format", "interstitial"}}), 1);
     }},
    // Idle through a whole part whose time equals the idle wait: the idle count reaches it at the last
    // tick, where the part fails. The fail panel comes alone, with no wait panel and no MREC over it.
    {"IdleThroughAWholePartSeesTheFailPanelAlone", "{}", R"({"IdleWaitTime": 30})", "", kFailPart,
     [](const AdRun& r) {
         auto dumps = r.Dumps();
         ASSERT_EQ(dumps.size(), 1u);
         EXPECT_TRUE(AdRun::Shows(dumps[0], "FailPanel"));
         EXPECT_FALSE(AdRun::Shows(dumps[0], "WaitAdPanel"));
         EXPECT_EQ(r.Count("panel_shown", {{"panel", "WaitAdPanel"}}), 0);
         EXPECT_EQ(r.Count("panel_shown", {{"panel", "AdMrec"}}), 0);
         EXPECT_EQ(r.Count("outcome", {{"kind", "failed"}}), 1);
         EXPECT_EQ(dumps[0]["clockRate"], 1);
     }},
    // The app-open ad on return to the foreground.
    {"NoAppOpenAdBeforeTheMediationClientHasStarted", "{}", "{}", "",
     "wait 3\npause\nresume\nwait 5\npause\nresume\nframes 2\ndump\n",
     [](const AdRun& r) {
         auto asks = r.Where("ad_request", {{"format", "app_open"}});
         ASSERT_EQ(asks.size(), 1u) << "only the second return";
         EXPECT_GT(Seconds(asks[0]), 7.9);
         EXPECT_EQ(r.Count("panel_shown", {{"panel", "AdFullScreen"}, {"format", "app_open"}}), 1);
     }},
    {"AnAppOpenAdNotLoadedIsAskedForAndShownOnTheNextReturn",
     R"({"mediation": {"appOpen": {"loads": ["fail", "ok"]}}})", "{}", "",
     kBoot + "pause\nresume\nwait 2\npause\nresume\nwait 4\nclick AdCloseButton\nframes 2\ndump\n",
     [](const AdRun& r) {
         auto asks = r.Where("ad_request", {{"format", "app_open"}});
         ASSERT_EQ(asks.size(), 2u);
         EXPECT_EQ(asks[0]["route"], "load");
         EXPECT_EQ(asks[1]["route"], "max");
         EXPECT_EQ(r.Count("panel_shown", {{"panel", "AdFullScreen"}, {"format", "app_open"}}), 1);
         // Start-up, the first return, and the next one when the shown ad is dismissed.
         EXPECT_EQ(r.Count("sdk_call", {{"call", "Load"}, {"format", "app_open"}}), 3);
     }},
    // A rewarded request that found no ad takes the permission away until a full-screen ad has closed.
    {"ARewardedRequestThatFoundNoAdKeepsTheAppOpenAdAway",
     R"({"mediation": {"rewarded": {"loads": ["fail"]}}, "adNetwork": {"rewarded": {"loads": ["fail"]}}})",
     "{}", "",
     kBoot + "click PlayButton\nclick UnscrewButton\nclick ClaimAdButton\nclick CloseItemButton\npause\n"
             "resume\nwait 2\ndump\n",
     [](const AdRun& r) {
         EXPECT_EQ(r.Count("ad_request", {{"format", "rewarded"}, {"route", "none"}}), 1);
         EXPECT_EQ(r.Count("ad_request", {{"format", "app_open"}}), 0);
         EXPECT_FALSE(r.Dumps().back()["ads"]["canShowAppOpenAd"].get<bool>());
     }},
    // The revenue of a paid impression from a network other than the ad network's own adapter: both events
    // with the six parameters in order, then the attribution record, in the trace and at the services.
    {"RevenueOfAnotherNetworkSendsBothEventsAndTheAttributionRecord",
     R"({"mediation": {"interstitial": {"network": "Unity Ads", "revenue": 0.0125}}})", "{}", "",
     kFailPart + "click RetryButton\nframes 3\n",
     [](const AdRun& r) {
         const json params = json::parse(R"([
             {"name": "ad_platform", "value": "AppLovin"}, {"name": "ad_source", "value": "Unity Ads"},
             {"name": "ad_unit_name", "value": "a1b2c3d4e5f60002"}, {"name": "ad_format", "value": "INTER"},
             {"name": "value", "value": 0.0125}, {"name": "currency", "value": "USD"}])");
         const json record =
             json::parse(R"({"source": "applovin_max_sdk", "revenue": 0.0125, "currency": "USD",
             "network": "Unity Ads", "unit": "INTER_a1b2c3d4e5f60002", "placement": ""})");
         // The interstitial's reports, in the order sent.
         std::vector<std::string> sent;
         for (const auto& l : r.lines) {
             if (l.value("ev", "") == "analytics_event" && l.contains("params") && l["params"] == params)
                 sent.push_back(l["name"]);
             if (AdRun::Matches(l, {{"ev", "attribution_revenue"}, {"unit", "INTER_a1b2c3d4e5f60002"}})) {
                 json fields = l;
                 for (const char* k : {"ev", "frame", "t"}) fields.erase(k);
                 EXPECT_EQ(fields, record);
                 sent.push_back("attribution");
             }
         }
         EXPECT_EQ(sent, (std::vector<std::string>{"ad_impression", "paid_ad_impression", "attribution"}));
         int logged = 0;
         for (const auto& e : r.eventLog) {
             logged +=
                 e.value("service", "") == "event_analytics" && e.contains("params") && e["params"] == params;
             logged +=
                 e.value("service", "") == "attribution" && e.value("unit", "") == "INTER_a1b2c3d4e5f60002";
         }
         EXPECT_EQ(logged, 3) << "the services received the three reports";
     }},
    // The network's own adapter with the impressions switch off: the attribution record alone.
    {"RevenueOfTheNetworksOwnAdapterWithTheSwitchOffSendsTheRecordAlone",
     R"({"mediation": {"interstitial": {"network": "Google AdMob"}}})", R"({"MaxAdmobImpression": false})",
     "", kFailPart + "click RetryButton\nframes 3\n",
     [](const AdRun& r) {
         EXPECT_EQ(r.Count("ad_event", {{"format", "interstitial"}, {"event", "revenue_paid"}}), 1);
         int events = 0;
         for (const auto& l : r.Where("analytics_event"))
             events += l.contains("params") && l["params"][3]["value"] == "INTER";
         EXPECT_EQ(events, 0);
         EXPECT_EQ(r.Count("attribution_revenue",
                           {{"unit", "INTER_a1b2c3d4e5f60002"}, {"network", "Google AdMob"}}),
                   1);
     }},
    // The shop's free tickets, with an SDK that reports the reward twice: paid once.
    {"AFreeTicketsAdReportedTwicePaysOnce", R"({"mediation": {"rewarded": {"rewardEvents": 2}}})", "{}", "",
     kBoot + "click ShopTab\nclick FreeTicketsButton\n" + kWatchAd + "dump\n",
     [](const AdRun& r) {
         EXPECT_EQ(r.Count("ad_event", {{"event", "reward_received"}}), 2);
         EXPECT_EQ(r.Count("reward_paid"), 1);
         EXPECT_EQ(r.Count("reward_ignored"), 1);
         EXPECT_EQ(r.Dumps().back()["record"]["Coins"], 3);
     }},
    {"TheSkinStoresAdUnlocksTheChosenSkin", "{}", "{}", "",
     kBoot + "click SkinTab\nclick BoardItem1Lock\nclick UnlockAdButton\n" + kWatchAd + "dump\n",
     [](const AdRun& r) {
         EXPECT_EQ(r.Count("skin_unlocked", {{"tab", 0}, {"index", 1}}), 1);
     }},
    // An earlier unfinished day of the calendar, played for an ad (the 10th, cell 13 of February 2024).
    {"TheCalendarsAdPlaysAnEarlierDay", R"({"clock": {"now": "2024-02-15T10:00:00"}})", "{}", "",
     kBoot + "click DailyButton\nclick CalendarDay13\nclick DailyPlayAdButton\n" + kWatchAd +
         "click ContinueTutorialButton\nframes 2\ndump\n",
     [](const AdRun& r) {
         EXPECT_EQ(r.Count("reward_paid"), 1);
         const json dump = r.Dumps().back();
         EXPECT_TRUE(dump["flags"]["isDailyLevel"].get<bool>());
         EXPECT_TRUE(dump["level"]["started"].get<bool>());
         EXPECT_EQ(dump["level"]["layout"], "Level:daily_01.json");
     }},
};

INSTANTIATE_TEST_SUITE_P(Cases, AdsThroughTheProgram, ::testing::ValuesIn(kAdCases),
                         [](const auto& info) { return std::string(info.param.name); });

// [SECTION] Interstitials on advancing: seven levels won one after another, each advance asking for an
// interstitial only where the spacing rule says so. Interstitial loads fail, so no ad covers the road
// and the request alone is seen.

std::string AdvanceLevels(int count) {
    std::string script = kBoot + "click PlayButton\n";
    for (int level = 1; level <= count; ++level) script += kWinLevel + "click NextButton\n";
    return script + "frames 2\ndump\n";
}

struct Spacing {
    int levelPerAd, startInterFrom;
    std::vector<int> advancingFrom;  // the levels whose advance asks for an interstitial
};

void PrintTo(const Spacing& s, std::ostream* os) {
    *os << "LevelPerAd " << s.levelPerAd << ", startInterFrom " << s.startInterFrom;
}

class InterstitialSpacing : public ::testing::TestWithParam<Spacing> {};

TEST_P(InterstitialSpacing, AsksAfterExactlyTheListedLevels) {
    const Spacing& s = GetParam();
    json record = kQuietRecord;
    record["cageLevel"] = 0;
    record["LevelPerAd"] = s.levelPerAd;
    record["startInterFrom"] = s.startInterFrom;
    AdRun r = RunAds(AdvanceLevels(7), kInterstitialsFail, record);
    ASSERT_EQ(r.status, 0) << r.err;

    auto advances = r.Where("click", {{"control", "NextButton"}, {"accepted", true}});
    ASSERT_EQ(advances.size(), 7u) << "every level was won";
    std::vector<int> asked;
    for (const auto& request : r.Where("ad_request", {{"format", "interstitial"}}))
        for (size_t i = 0; i < advances.size(); ++i)
            if (request["frame"] == advances[i]["frame"]) asked.push_back(static_cast<int>(i) + 1);
    EXPECT_EQ(asked, s.advancingFrom);
    EXPECT_EQ(r.Count("ad_request", {{"format", "interstitial"}}), static_cast<int>(s.advancingFrom.size()));
    EXPECT_EQ(r.Dumps().back()["record"]["currentLevelNo"], 8);
}

INSTANTIATE_TEST_SUITE_P(Table, InterstitialSpacing,
                         ::testing::Values(Spacing{1, 2, {3, 4, 5, 6, 7}}, Spacing{3, 2, {3, 6}},
                                           Spacing{2, 0, {2, 4, 6}}, Spacing{1, 5, {6, 7}}, Spacing{0, 2, {}},
                                           Spacing{4, 4, {}}));

// [SECTION] Every interstitial load failing through ten level advances, each of which asks for one: the
// client keeps a single load chain, whose loads wait the back-off after each failure.

TEST(InterstitialLoadChain, TenAdvancesWithEveryLoadFailingKeepOneChain) {
    json record = kQuietRecord;
    record["cageLevel"] = 0;
    record["startInterFrom"] = 0;
    AdRun r = RunAds(AdvanceLevels(10), kInterstitialsFail, record);
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.Count("click", {{"control", "NextButton"}, {"accepted", true}}), 10);
    EXPECT_EQ(r.Count("ad_request", {{"format", "interstitial"}}), 10);
    EXPECT_EQ(r.Count("ad_event", {{"format", "interstitial"}, {"event", "display_failed"}}), 10);

    // Loads and their failures alternate: never a second load while one is out or waiting.
    std::vector<json> chain;
    for (const auto& l : r.lines) {
        const bool load =
            AdRun::Matches(l, {{"ev", "sdk_call"}, {"call", "Load"}, {"format", "interstitial"}});
        const bool failed =
            AdRun::Matches(l, {{"ev", "ad_event"}, {"event", "load_failed"}, {"format", "interstitial"}});
        if (load || failed) chain.push_back(l);
    }
    ASSERT_GE(chain.size(), 12u);
    for (size_t i = 0; i < chain.size(); ++i)
        EXPECT_EQ(chain[i]["ev"], i % 2 == 0 ? "sdk_call" : "ad_event") << "line " << i << ": " << chain[i];
    for (size_t i = 2; i < chain.size(); i += 2) {
        const int failures = static_cast<int>(i / 2);
        EXPECT_NEAR(Seconds(chain[i]) - Seconds(chain[i - 1]), 1 << std::min(failures, 6), 1.0 / 60) << i;
    }
    EXPECT_GE(r.Count("ad_load_skipped", {{"format", "interstitial"}}), 10);
    EXPECT_EQ(r.Dumps().back()["ads"]["retryAttemptInterstitial"], static_cast<int>(chain.size() / 2));
}

}  // namespace
