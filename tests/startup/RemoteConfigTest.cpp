// Remote configuration through the boot sequence and the stand-in service: all nineteen keys applied at
// the 2 s step, a table of bad values that each cost only their own key, the version gate, and a failed
// dependency check that keeps the event analytics service off for the run.
#include "levels/GameEvents.h"
#include "platform/services/StandInRemoteConfig.h"
#include "startup/Data.h"
#include "startup/FirebaseRemote.h"
#include "tests/platform/storage/TempDir.h"
#include "tests/startup/BootFixture.h"
#include "tests/support/RunPlankfall.h"

namespace {

using Values = std::map<std::string, std::string>;

const Values kServed = {
    {"MaxMemoryLimit", "2048"},
    {"Show_Max_Ads", "true"},
    {"canShowAdmobeAds", "1"},
    {"Show_Ads_With_Version", "1"},
    {"Version_Number", "9.9.9"},
    {"MaxAdmob_Impression", "0"},
    {"LevelPerAd", "3"},
    {"InterStartLevel", "5"},
    {"Mrec_Ads", "0"},
    {"Idle_Wait_Time", "45"},
    {"Cash_Per_Level", "7"},
    {"Loading_Time", "0.3"},
    {"WarningZone", "20"},
    {"Notify_Title", "Come back!"},
    {"Notify_Desc", "New planks are waiting."},
    {"Notify_Time", "90"},
    {"DogLevelAt", "6"},
    {"Ad_Ticket_In_Shop", "5"},
    {"RateUsAt", "8"},
};

struct Targets {
    int memory;
    bool maxAds, admobAds;
    std::string version;
    bool impression;
    int perAd, interStart, mrec, idle, cash;
    float loading;
    int red;
    std::string title, desc;
    int notify, cage, tickets, rateUs;
    bool operator==(const Targets&) const = default;
};

Targets Current() {
    const GameConstants& r = GameConstants::Instance();
    return {GameConstants::memorySizeForMax,
            GameConstants::canShowMaxAds,
            GameConstants::canShowAdmobeAds,
            GameConstants::versionNumber,
            r.MaxAdmobImpression,
            r.LevelPerAd,
            r.startInterFrom,
            r.showMrec,
            r.IdleWaitTime,
            r.CashAfterLevel,
            r.loadingTime,
            r.RedZone,
            r.notifyTitle,
            r.notifyDesc,
            r.notifyTime,
            r.cageLevel,
            r.ticketsOnAd,
            r.showRateUsAt};
}

const Targets kServedTargets = {
    2048, true, true, "9.9.9", false, 3, 5, 0, 45, 7, 0.3f, 20, "Come back!", "New planks are waiting.",
    90,   6,    5,    8};

class RemoteConfig : public BootFixture {
  protected:
    pf::StandInRemoteConfig& remote() {
        return dynamic_cast<pf::StandInRemoteConfig&>(*engine->services().remoteConfig);
    }
    void Serve(const Values& values) {
        for (auto& [k, v] : values) remote().SetServerValue(k, v);
    }
    // Boot and run past the check (2 s) and the stand-in's latencies, before the ad sequence at 4 s.
    void BootAndFetch() {
        Boot();
        Seconds(3);
    }
    std::vector<nlohmann::json> Steps(const std::string& step) {
        std::vector<nlohmann::json> out;
        for (auto& l : Events("remote_config"))
            if (l["step"] == step) out.push_back(l);
        return out;
    }
};

TEST_F(RemoteConfig, AllKeysServedAreAppliedAtTheTwoSecondStepAndEventsFlowFromThenOn) {
    Serve(kServed);
    Boot();
    Seconds(1.9);
    EXPECT_FALSE(Data::firebaseLoaded);
    Seconds(1.1);
    EXPECT_TRUE(Data::firebaseLoaded);
    EXPECT_EQ(Current(), kServedTargets);
    auto applied = Steps("applied");
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_EQ(applied[0]["keys"], 19);
    EXPECT_TRUE(applied[0]["rejected"].empty());
    EXPECT_EQ(applied[0]["versionGate"], false);
    // The whole continuation ran on the main thread, in a frame's late step: the check's answer shows
    // in the trace before firebaseLoaded could be seen by anything.
    double checkedAt = Steps("checked").at(0)["t"];
    EXPECT_NEAR(checkedAt, 2.1, 0.02);

    // Events only from the moment the services were ready.
    GameEvents::Event("probe", "p", "1");
    auto lines = engine->services().trace->Recorded();
    bool ready = false;
    int events = 0;
    for (auto& l : lines) {
        if (l["ev"] == "remote_config" && l["step"] == "checked") ready = true;
        if (l["ev"] == "analytics_event") {
            EXPECT_TRUE(ready) << l.dump();
            ++events;
        }
        if (l["ev"] == "analytics_collection") {
            EXPECT_TRUE(ready);
        }
    }
    EXPECT_GE(events, 1);
}

struct BadValue {
    const char* name;
    Values change;                           // over the served set; "" removes the key
    std::function<void(Targets&)> expected;  // from the served targets
    std::vector<std::string> rejected;
};

class RemoteBadValues : public RemoteConfig, public ::testing::WithParamInterface<BadValue> {};

TEST_P(RemoteBadValues, EachBadValueKeepsItsStoredValueAndTheRestIsApplied) {
    const BadValue& c = GetParam();
    Values served = kServed;
    for (auto& [k, v] : c.change) {
        if (v.empty())
            served.erase(k);
        else
            served[k] = v;
    }
    Serve(served);
    Targets stored = Current();
    BootAndFetch();
    Targets expected = kServedTargets;
    if (c.name == std::string("MissingMaxMemoryLimit")) expected = stored;
    if (c.expected) c.expected(expected);
    EXPECT_EQ(Current(), expected);
    auto applied = Steps("applied");
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_EQ(applied[0]["rejected"].get<std::vector<std::string>>(), c.rejected);
    for (auto& key : c.rejected) EXPECT_TRUE(logs.Has(pf::LogLevel::Warning, "\"" + key + "\"")) << key;
}

const Targets kDefaults = [] {
    GameConstants record;
    return Targets{1024,
                   true,
                   true,
                   "",
                   record.MaxAdmobImpression,
                   record.LevelPerAd,
                   record.startInterFrom,
                   record.showMrec,
                   record.IdleWaitTime,
                   record.CashAfterLevel,
                   record.loadingTime,
                   record.RedZone,
                   record.notifyTitle,
                   record.notifyDesc,
                   record.notifyTime,
                   record.cageLevel,
                   record.ticketsOnAd,
                   record.showRateUsAt};
}();

INSTANTIATE_TEST_SUITE_P(
    Table, RemoteBadValues,
    ::testing::Values(BadValue{"IdleZero",
                               {{"Idle_Wait_Time", "0"}},
                               [](Targets& t) { t.idle = kDefaults.idle; },
                               {"Idle_Wait_Time"}},
                      BadValue{"LoadingNaN",
                               {{"Loading_Time", "nan"}},
                               [](Targets& t) { t.loading = kDefaults.loading; },
                               {"Loading_Time"}},
                      BadValue{"LoadingNegative",
                               {{"Loading_Time", "-5"}},
                               [](Targets& t) { t.loading = kDefaults.loading; },
                               {"Loading_Time"}},
                      BadValue{"LoadingComma",
                               {{"Loading_Time", "0,3"}},
                               [](Targets& t) { t.loading = kDefaults.loading; },
                               {"Loading_Time"}},
                      BadValue{"TicketsNegative",
                               {{"Ad_Ticket_In_Shop", "-3"}},
                               [](Targets& t) { t.tickets = kDefaults.tickets; },
                               {"Ad_Ticket_In_Shop"}},
                      BadValue{"NotifyBeyond32Bits",
                               {{"Notify_Time", "4294967386"}},
                               [](Targets& t) { t.notify = kDefaults.notify; },
                               {"Notify_Time"}},
                      BadValue{"MemoryBeyond32Bits",
                               {{"MaxMemoryLimit", "9223372036854775807"}},
                               [](Targets& t) { t.memory = kDefaults.memory; },
                               {"MaxMemoryLimit"}},
                      BadValue{"ShowMaxAdsMaybe",
                               {{"Show_Max_Ads", "maybe"}},
                               [](Targets& t) { t.maxAds = kDefaults.maxAds; },
                               {"Show_Max_Ads"}},
                      BadValue{"MissingTruthValueReadsFalse",
                               {{"canShowAdmobeAds", ""}},
                               [](Targets& t) { t.admobAds = false; },
                               {}},
                      BadValue{"MissingIntegerSkipsOnlyIt",
                               {{"LevelPerAd", ""}},
                               [](Targets& t) { t.perAd = kDefaults.perAd; },
                               {"LevelPerAd"}},
                      BadValue{"EmptyTitle",
                               {{"Notify_Title", ""}},
                               [](Targets& t) { t.title = kDefaults.title; },
                               {"Notify_Title"}},
                      BadValue{"MissingMaxMemoryLimit", {{"MaxMemoryLimit", ""}}, nullptr, {}}),
    [](const ::testing::TestParamInfo<BadValue>& info) { return info.param.name; });

TEST_F(RemoteConfig, TheVersionGateTurnsBothAdSwitchesOffForTheNamedVersionOnlyEvenAfterABadKey) {
    struct Case {
        std::string version, withVersion;
        bool off;
    } cases[] = {{"1.0.0", "false", true},
                 {"1.0.0", "true", false},
                 {"1.0.1", "false", false},
                 {"1.0.0 ", "0", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version + " / " + c.withVersion);
        ResetRunStatics();
        engine = std::make_unique<pf::Engine>();
        engine->services().trace->SetRecording(true);
        device().networkOverride = 1;
        device().version = "1.0.0";
        RegisterGameScreens(*engine);
        Values served = kServed;
        served["Version_Number"] = c.version;
        served["Show_Ads_With_Version"] = c.withVersion;
        served["Idle_Wait_Time"] = "0";  // a bad key before the gate does not stop it
        Serve(served);
        BootAndFetch();
        EXPECT_EQ(GameConstants::canShowMaxAds, !c.off);
        EXPECT_EQ(GameConstants::canShowAdmobeAds, !c.off);
        EXPECT_EQ(Steps("applied").at(0)["versionGate"], c.off);
    }
}

TEST_F(RemoteConfig, AFailedDependencyCheckLogsTheStatusAndNoEventGoesOutInThatRun) {
    remote().dependencies = pf::DependencyStatus::UnavailableUpdaterequired;
    Serve(kServed);
    Targets stored = Current();
    Boot();
    Seconds(8);
    EXPECT_TRUE(logs.Has(pf::LogLevel::Error,
                         "Could not resolve all Firebase dependencies: UnavailableUpdaterequired"));
    EXPECT_FALSE(Data::firebaseLoaded);
    EXPECT_TRUE(Steps("fetch").empty());
    EXPECT_EQ(Current(), stored);
    GameEvents::Event("probe", "p", "1");
    EXPECT_TRUE(Events("analytics_event").empty());
    EXPECT_EQ(Events("analytics_collection").size(), 1u) << "collection is switched on in both cases";
}

TEST_F(RemoteConfig, AFailedOrPendingFetchAppliesNothing) {
    for (pf::FetchStatus outcome : {pf::FetchStatus::Failure, pf::FetchStatus::Pending}) {
        ResetRunStatics();
        engine = std::make_unique<pf::Engine>();
        engine->services().trace->SetRecording(true);
        RegisterGameScreens(*engine);
        remote().fetchOutcome = outcome;
        Serve(kServed);
        Targets stored = Current();
        BootAndFetch();
        EXPECT_TRUE(Data::firebaseLoaded);
        EXPECT_EQ(Steps("fetched").at(0)["status"], pf::FetchStatusName(outcome));
        EXPECT_TRUE(Steps("applied").empty());
        EXPECT_EQ(Current(), stored);
    }
}

TEST(RemoteConfigProgram, PersistedKeysLastPastASaveAndRestartWhileRunTimeFlagsStartAgainFromTheirDefaults) {
    pftest::TempDir dir;
    nlohmann::json values = nlohmann::json::object();
    for (auto& [k, v] : kServed) values[k] = v;
    values["Show_Max_Ads"] = "false";
    std::ofstream(dir / "stand-ins.json") << nlohmann::json{{"remoteConfig", {{"values", values}}}}.dump();
    pftest::ProgramRun r = pftest::RunPlankfall(
        "frames 100\ndump\nwait 2\ndump\nfocus off\nrestart\nframes 1\ndump\n", dir.path(),
        "--data-dir " + (dir / "data").string() + " --network on --stand-ins " +
            (dir / "stand-ins.json").string());
    ASSERT_EQ(r.status, 0) << r.err;
    auto dumps = r.Events("dump");
    ASSERT_EQ(dumps.size(), 3u);
    // Before the 2 s step nothing has come; after it every target holds the served value.
    EXPECT_EQ(dumps[0]["ads"]["firebaseLoaded"], false);
    EXPECT_EQ(dumps[0]["tuning"]["IdleWaitTime"], 60);
    auto& after = dumps[1]["tuning"];
    EXPECT_EQ(dumps[1]["ads"]["firebaseLoaded"], true);
    EXPECT_EQ(after["memorySizeForMax"], 2048);
    EXPECT_EQ(after["canShowMaxAds"], false);
    EXPECT_EQ(after["versionNumber"], "9.9.9");
    EXPECT_EQ(after["IdleWaitTime"], 45);
    EXPECT_EQ(after["loadingTime"], 0.3);
    EXPECT_EQ(after["notifyTitle"], "Come back!");
    EXPECT_EQ(after["showRateUsAt"], 8);
    // The next start: the persisted members are kept, the run-time flags are back to their defaults.
    auto& next = dumps[2]["tuning"];
    EXPECT_EQ(dumps[2]["ads"]["firebaseLoaded"], false);
    EXPECT_EQ(next["memorySizeForMax"], 1024);
    EXPECT_EQ(next["canShowMaxAds"], true);
    EXPECT_EQ(next["versionNumber"], "");
    for (const char* key : {"IdleWaitTime", "loadingTime", "notifyTitle", "notifyTime", "showRateUsAt",
                            "LevelPerAd", "MaxAdmobImpression", "ticketsOnAd", "cageLevel"})
        EXPECT_EQ(next[key], after[key]) << key;
    // The first run's events went out only once the services were ready.
    bool ready = false;
    for (auto& l : r.lines) {
        if (l.value("ev", "") == "restart") break;
        if (l.value("ev", "") == "remote_config" && l.value("step", "") == "checked") ready = true;
        if (l.value("ev", "") == "analytics_event") {
            EXPECT_TRUE(ready) << l.dump();
        }
    }
}

}  // namespace
