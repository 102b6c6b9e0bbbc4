// The ad network client through the whole program: the walk through its three units with the back-off,
// its ads shown when the mediation client has none, the ready flag and the ad button after a shown ad,
// the revenue reports of a paid impression, and a network SDK that never starts.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/platform/storage/TempDir.h"
#include "tests/support/RunPlankfall.h"

namespace {

const std::string kUnits = "ca-app-pub-7302915846120357/";
const std::string kInter[3] = {kUnits + "5847302196", kUnits + "1063958472", kUnits + "7735190628"};
const std::string kRewarded[3] = {kUnits + "4172630958", kUnits + "8390517264", kUnits + "2619084735"};

pftest::ProgramRun RunWith(const pftest::TempDir& dir, const nlohmann::json& standIns,
                           const std::string& script, const std::string& options = "") {
    std::ofstream(dir / "stand-ins.json") << standIns.dump();
    return pftest::RunPlankfall(script, dir.path(),
                                "--data-dir " + (dir / "data").string() + " --network on --stand-ins " +
                                    (dir / "stand-ins.json").string() + " " + options);
}

// The network SDK's load requests of `format`: the frame and the unit of each.
std::vector<std::pair<int, std::string>> Loads(const pftest::ProgramRun& r, const std::string& format) {
    std::vector<std::pair<int, std::string>> out;
    for (auto& l : r.Events("sdk_call"))
        if (l["sdk"] == "adNetwork" && l["call"] == "Load" && l["format"] == format)
            out.emplace_back(l["frame"].get<int>(), l["unit"].get<std::string>());
    return out;
}

std::vector<nlohmann::json> Retries(const pftest::ProgramRun& r, const std::string& format) {
    std::vector<nlohmann::json> out;
    for (auto& l : r.Events("ad_retry"))
        if (l.value("client", "") == "admob" && l["format"] == format) out.push_back(l);
    return out;
}

int FrameOf(const pftest::ProgramRun& r, const std::string& ev, const std::string& field,
            const std::string& value) {
    for (auto& l : r.Events(ev))
        if (l.value(field, "") == value) return l["frame"];
    return -1;
}

TEST(NetworkClientProgram, InterstitialUnitsFailFailOkWalkTheListAndAClosedAdStartsAgainFromTheFirst) {
    // Below the mediation client's memory gate: interstitials come from the network client alone.
    pftest::TempDir dir;
    auto r = RunWith(
        dir,
        {{"adNetwork",
          {{"interstitial", {{"units", {{"fail"}, {"fail"}, {"ok"}}}, {"latency", 1}, {"closeAfter", 1}}}}}},
        "wait 5\nclick PlayButton\nwait 64\nclick FailHomeButton\nframes 2\nwait 1.5\n"
        "click AdCloseButton\nwait 5\ndump\n",
        "--memory 512");
    ASSERT_EQ(r.status, 0) << r.err;
    auto loads = Loads(r, "interstitial");
    ASSERT_GE(loads.size(), 5u);
    // The SDK starts 6 s after launch; each answer takes 1 s; the retries wait 2 and then 4 s.
    EXPECT_EQ(loads[0], std::make_pair(360, kInter[0]));
    EXPECT_EQ(loads[1], std::make_pair(360 + 60 + 120, kInter[1]));
    EXPECT_EQ(loads[2], std::make_pair(540 + 60 + 240, kInter[2]));
    auto retries = Retries(r, "interstitial");
    ASSERT_GE(retries.size(), 3u);
    EXPECT_EQ(retries[0]["seconds"], 2);
    EXPECT_EQ(retries[1]["seconds"], 4);

    // The restart asks for an interstitial: the third unit's ad is shown.
    const int shown = FrameOf(r, "panel_shown", "panel", "AdFullScreen");
    ASSERT_GT(shown, 900);
    int opened = 0;
    for (auto& e : r.Events("design_ad_event"))
        opened += e["sdk"] == "admob" && e["action"] == 2 && e["type"] == 4 && e["placement"] == "Inter";
    EXPECT_EQ(opened, 1);
    EXPECT_GE(FrameOf(r, "design_event", "text", "MyAdEvent: AdWatched: Interstitial"), shown);

    // Closed: the next load starts at once with the first unit, and its failure waits 2 s again.
    const int closed = FrameOf(r, "panel_hidden", "panel", "AdFullScreen");
    EXPECT_EQ(loads[3].second, kInter[0]);
    EXPECT_LE(loads[3].first - closed, 2);
    EXPECT_EQ(retries[2]["attempt"], 1);
    EXPECT_EQ(retries[2]["seconds"], 2);
    EXPECT_EQ(loads[4], std::make_pair(loads[3].first + 60 + 120, kInter[1]));
    auto dump = r.Events("dump").back()["ads"]["network"];
    EXPECT_EQ(dump["loadedInterstitialId"], kInter[2]);
}

// With the event analytics service ready (its dependency check passes) and not ready.
class NetworkRewardedProgram : public ::testing::TestWithParam<bool> {};

TEST_P(NetworkRewardedProgram, ARewardedAdFromTheNetworkPaysOnceAndTheButtonWaitsForTheNextLoad) {
    const bool ready = GetParam();
    // The mediation client holds no rewarded ad; the network's third unit delivers after two failures.
    pftest::TempDir dir;
    auto r = RunWith(dir,
                     {{"remoteConfig", {{"dependencies", ready ? "Available" : "UnavailableOther"}}},
                      {"mediation", {{"rewarded", {{"loads", {"fail"}}}}}},
                      {"adNetwork",
                       {{"rewarded",
                         {{"units", {{"fail", "ok"}, {"fail"}, {"ok", "fail"}}},
                          {"latency", 1},
                          {"watchSeconds", 2},
                          {"closeAfter", 1},
                          {"rewardEvents", 2},
                          {"valueMicros", 1234567},
                          {"currency", "EUR"},
                          {"adSource", "Pangle"}}}}}},
                     "wait 5\nclick ShopTab\nwait 11\ndump\nclick FreeTicketsButton\nwait 2.5\n"
                     "click AdCloseButton\nframes 2\ndump\nclick FreeTicketsButton\nwait 5\ndump\n");
    ASSERT_EQ(r.status, 0) << r.err;
    auto dumps = r.Events("dump");
    ASSERT_EQ(dumps.size(), 3u);

    // Ready from the third unit; a success sets the count back.
    EXPECT_TRUE(dumps[0]["ads"]["isAdmobRewardedAdReady"]);
    EXPECT_EQ(dumps[0]["ads"]["network"]["RewardedAdIndex"], 2);
    EXPECT_EQ(dumps[0]["ads"]["network"]["retryRewardedAttempt"], 0);

    // Shown from the shop, watched, two reward callbacks: paid once.
    int routed = 0;
    for (auto& l : r.Events("ad_request")) routed += l["format"] == "rewarded" && l["route"] == "admob";
    EXPECT_EQ(routed, 1);
    EXPECT_EQ(r.Events("reward_paid").size(), 1u);
    EXPECT_EQ(r.Events("reward_ignored").size(), 1u);
    const int before = dumps[0]["record"]["Coins"], after = dumps[1]["record"]["Coins"];
    EXPECT_GT(after, before);
    EXPECT_EQ(dumps[2]["record"]["Coins"], after);

    // Right after the close: not ready, the button refuses, until the next load completes.
    EXPECT_FALSE(dumps[1]["ads"]["isAdmobRewardedAdReady"]);
    std::vector<nlohmann::json> clicks;
    for (auto& c : r.Events("click"))
        if (c["control"] == "FreeTicketsButton") clicks.push_back(c);
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_TRUE(clicks[0]["accepted"]);
    EXPECT_FALSE(clicks[1]["accepted"]);
    EXPECT_TRUE(dumps[2]["ads"]["isAdmobRewardedAdReady"]);
    std::vector<int> button;
    for (auto& b : r.Events("ad_button")) button.push_back(b["ready"]);
    ASSERT_GE(button.size(), 3u);
    EXPECT_EQ(std::vector<int>(button.end() - 2, button.end()), (std::vector<int>{0, 1}));

    // The next load starts from the unit that delivered; its failure is the first since that success.
    auto loads = Loads(r, "rewarded");
    ASSERT_EQ(loads.size(), 5u);
    EXPECT_EQ(loads[3].second, kRewarded[2]);
    EXPECT_EQ(loads[4].second, kRewarded[0]);
    auto retries = Retries(r, "rewarded");
    ASSERT_EQ(retries.size(), 3u);
    EXPECT_EQ(retries[2]["attempt"], 1);
    EXPECT_EQ(retries[2]["seconds"], 2);
    EXPECT_EQ(loads[4].first - loads[3].first, 60 + 120);

    // The paid impression: the two events only while the event analytics service is ready, the record
    // always, each with the value divided in single precision and the currency.
    EXPECT_EQ(dumps[0]["ads"]["firebaseLoaded"], ready);
    std::vector<nlohmann::json> events;
    for (auto& e : r.Events("analytics_event"))
        if ((e["name"] == "ad_impression" || e["name"] == "paid_ad_impression") &&
            e["params"][0]["value"] == "Admob")
            events.push_back(e);
    ASSERT_EQ(events.size(), ready ? 2u : 0u);
    for (auto& e : events) {
        EXPECT_EQ(e["params"][2]["value"], kRewarded[2]);
        EXPECT_EQ(e["params"][3]["value"], "Admob_Rewarded");
        EXPECT_EQ(e["params"][4]["value"].get<double>(), 1.2345670461654663);
        EXPECT_EQ(e["params"][5]["value"], "EUR");
    }
    std::vector<nlohmann::json> records;
    for (auto& rec : r.Events("attribution_revenue"))
        if (rec["source"] == "admob_sdk") records.push_back(rec);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]["revenue"].get<double>(), 1.2345670461654663);
    EXPECT_EQ(records[0]["currency"], "EUR");
    EXPECT_EQ(records[0]["network"], "Pangle");
    EXPECT_FALSE(records[0].contains("unit"));
    EXPECT_FALSE(records[0].contains("placement"));
}

INSTANTIATE_TEST_SUITE_P(Analytics, NetworkRewardedProgram, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Ready" : "NotReady"; });

TEST(NetworkClientProgram, ANetworkSdkThatNeverStartsLeavesAMediationShowFailureLoggedAndTheGameRunning) {
    pftest::TempDir dir;
    auto r = RunWith(
        dir,
        {{"adNetwork", {{"initCompletes", false}}}, {"mediation", {{"interstitial", {{"shows", {"fail"}}}}}}},
        "wait 5\nclick PlayButton\nwait 64\nclick ContinueButton\nclick FailHomeButton\nwait 3\n"
        "click PlayButton\nwait 2\ndump\n");
    ASSERT_EQ(r.status, 0) << r.err;
    bool logged = false;
    for (auto& l : r.Events("log"))
        logged = logged || l["text"].get<std::string>().find(
                               "the mediation ad failed to display and the network client is not running") !=
                               std::string::npos;
    EXPECT_TRUE(logged);
    EXPECT_EQ(FrameOf(r, "panel_shown", "panel", "AdFullScreen"), -1);
    auto dump = r.Events("dump");
    ASSERT_EQ(dump.size(), 1u);
    EXPECT_FALSE(dump[0]["ads"]["isAdmobInitialized"]);
    EXPECT_FALSE(dump[0]["ads"]["networkClient"]);
    EXPECT_TRUE(dump[0]["level"]["started"]) << "the game plays on";
}

}  // namespace
