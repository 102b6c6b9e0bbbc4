// The boot sequence: the start step in its order, the analytics routine at 0, 2 and 4 s, the ad sequence
// 2 s apart, its flags read at the moment of each step, and the app-open ad on the return to the
// foreground.
#include "levels/GameManager.h"
#include "platform/services/StandInRemoteConfig.h"
#include "startup/Data.h"
#include "tests/startup/BootFixture.h"

namespace {

using BootSequence = BootFixture;

// Gives the time of the first trace line with that step, so a repeated step such as LoadData reads
// as its earliest run. A step that never ran gives -1, which puts the time differences below out
// of tolerance.
double TimeOf(const std::vector<nlohmann::json>& steps, const std::string& step) {
    for (auto& s : steps)
        if (s["step"] == step) return s["t"].get<double>();
    return -1;
}

TEST_F(BootSequence, StepsRunInOrderAndTheRoutinesKeepTheirPauses) {
    // Raised beforehand so that the false seen one frame later can only come from the boot start
    // clearing it.
    GameConstants::canShowAppOpenAd = true;
    Boot();
    Frames(1);
    EXPECT_FALSE(GameConstants::canShowAppOpenAd) << "the boot start clears it";
    // The last pause ends at 6 s, so half a second more lets the final steps in.
    Seconds(6.5);
    const std::vector<std::string> expected = {"GameQuality",     "LoadData",
                                               "RunInBackground", "TargetFrameRate",
                                               "DesignAnalytics", "DesignAnalyticsImpressions",
                                               "MultiTouch",      "CheckAndLoadConsent",
                                               "LoadData",        "FirebaseCheck",
                                               "AdSequence",      "InitializeMaxAds",
                                               "InitializeAdmob", "InitializeAdmobAds"};
    // The whole list is compared, so an extra, missing or swapped step fails, and so does a
    // LoadData that runs only once.
    EXPECT_EQ(BootSteps(), expected);

    auto steps = Events("boot");
    // Times are taken relative to the first step, so the checks do not depend on where the game
    // clock stood at boot.
    double t0 = TimeOf(steps, "GameQuality");
    EXPECT_NEAR(TimeOf(steps, "DesignAnalytics") - t0, 0, 1e-9);
    EXPECT_NEAR(TimeOf(steps, "FirebaseCheck") - t0, 2, 1e-6);
    EXPECT_NEAR(TimeOf(steps, "InitializeMaxAds") - t0, 4, 1e-6);
    EXPECT_NEAR(TimeOf(steps, "InitializeAdmob") - t0, 6, 1e-6);

    EXPECT_FALSE(device().runInBackground());
    EXPECT_FALSE(device().multiTouch());
    EXPECT_TRUE(device().neverSleeps());
    EXPECT_EQ(device().targetFrameRate(), Data::kTargetFrameRate);
    EXPECT_TRUE(Data::firebaseLoaded) << "the stand-in's dependency check succeeds";
    EXPECT_TRUE(GameConstants::isMaxInitialized);
    EXPECT_TRUE(GameConstants::canShowAppOpenAd) << "granted by the mediation start-up";
    EXPECT_TRUE(Data::Instance().admobInitilized);
    EXPECT_TRUE(GameConstants::isAdmobInitialized);
    EXPECT_EQ(adNetwork().initializeCalls(), 1);
    EXPECT_EQ(engine->currentScreenName(), kGamePlayScreenName);
}

TEST_F(BootSequence, MediationSkippedWhileNotAllowedIsStartedAtALaterLevelChange) {
    // The operator's configuration switches the mediation ads off for this run (read at 2 s).
    dynamic_cast<pf::StandInRemoteConfig&>(*engine->services().remoteConfig)
        .SetServerValue("Show_Max_Ads", "false");
    Boot();
    Seconds(5);
    // By 5 s the sequence has passed its 4 s step with the switch off: it is counted, but the
    // mediation start is left out.
    EXPECT_EQ(CountSteps("AdSequence"), 1);
    EXPECT_EQ(CountSteps("InitializeMaxAds"), 0);

    // Set only now, after the fetched "false" was applied. The level change runs the sequence a
    // second time, and that run must read the new value.
    GameConstants::canShowMaxAds = true;
    ASSERT_NE(GameManager::Instance, nullptr) << "the gameplay screen is up";
    GameManager::Instance->NextLevel();
    Frames(2);
    EXPECT_EQ(CountSteps("AdSequence"), 2);
    EXPECT_EQ(CountSteps("InitializeMaxAds"), 1);
}

TEST_F(BootSequence, TheAdNetworkIsStartedOnceEvenWhileItsStartIsPending) {
    // The network takes the start call but never answers, so the initialized flag stays false and
    // cannot be what prevents a second call.
    adNetwork().initCompletes = false;
    Boot();
    Seconds(6.5);
    ASSERT_EQ(adNetwork().initializeCalls(), 1);
    EXPECT_FALSE(GameConstants::isAdmobInitialized);

    // Two further requests, one direct and one through the ad sequence, which reaches this step
    // after 2 s. With the one from boot that makes 3 logged steps but still a single call to the
    // network.
    Data::Instance().InitializeAdmob();
    Data::StartLoadingSDKS();
    Seconds(2.5);
    EXPECT_EQ(CountSteps("InitializeAdmob"), 3);
    EXPECT_EQ(adNetwork().initializeCalls(), 1) << "a start waiting for its answer is not repeated";
    EXPECT_EQ(CountSteps("InitializeAdmobAds"), 0);
}

struct ForegroundCase {
    bool canShowAppOpenAd, isMaxInitialized, paused;
    bool showsAppOpen;
};

class Foreground : public BootFixture, public ::testing::WithParamInterface<ForegroundCase> {};

TEST_P(Foreground, TheAppOpenAdIsAskedForOnlyOnReturnWithPermissionAndMediation) {
    Boot();
    Frames(1);
    // Both flags are set after the first frame, because the boot start would clear the permission,
    // and before the ad sequence at 4 s, which would set them itself.
    GameConstants::canShowAppOpenAd = GetParam().canShowAppOpenAd;
    GameConstants::isMaxInitialized = GetParam().isMaxInitialized;
    engine->services().lifecycle.pause.Raise(GetParam().paused);
    auto requests = Events("ad_request");
    bool appOpen = false;
    for (auto& r : requests) appOpen |= r["format"] == "app_open";
    EXPECT_EQ(appOpen, GetParam().showsAppOpen);
}

// Only the first row meets all the conditions. Each other row changes exactly one of them, so a
// failure points at the condition that was ignored.
INSTANTIATE_TEST_SUITE_P(Cases, Foreground,
                         ::testing::Values(ForegroundCase{true, true, false, true},
                                           ForegroundCase{true, false, false,
                                                          false},  // mediation not started yet
                                           ForegroundCase{false, true, false, false},
                                           ForegroundCase{true, true, true, false}));  // going away

}  // namespace
