// Remote configuration through the boot sequence and the stand-in service: all nineteen keys applied at
// the 2 s step on the main thread, a failed dependency check that keeps the event analytics service off
// for the run, a failed or pending fetch. The table of bad values and the version gate run through the
// program (ServicesProgramTest).
#include "levels/GameEvents.h"
#include "platform/services/StandInRemoteConfig.h"
#include "startup/Data.h"
#include "startup/FirebaseRemote.h"
#include "tests/startup/BootFixture.h"
#include "tests/startup/ServedRemoteValues.h"

namespace {

using Values = std::map<std::string, std::string>;

const Values& kServed = pftest::kServedRemoteValues;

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

}  // namespace

// A text that is not UTF-8 (a server the stand-in settings cannot describe, since JSON text always is)
// would be shown in the reminders and saved with its bad bytes replaced, so the next start would read
// another title: it is refused like any value out of range.
TEST_F(RemoteConfig, TextThatIsNotUtf8IsRefusedAndTheStoredTextStays) {
    Values served = kServed;
    served["Notify_Title"] = "\xc3\xa9t\xc3\xa9 \x80";
    served["Notify_Desc"] = std::string("Come back \xff", 11);
    Serve(served);
    const std::string title = GameConstants::Instance().notifyTitle,
                      desc = GameConstants::Instance().notifyDesc;
    BootAndFetch();
    auto applied = Steps("applied");
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_EQ(applied[0]["keys"], 17);
    EXPECT_EQ(applied[0]["rejected"], nlohmann::json({"Notify_Title", "Notify_Desc"}));
    EXPECT_EQ(GameConstants::Instance().notifyTitle, title);
    EXPECT_EQ(GameConstants::Instance().notifyDesc, desc);
    EXPECT_TRUE(logs.Has(pf::LogLevel::Warning, "Remote configuration: \"Notify_Title\""))
        << "named in the log";
}
