// The loading screen: the timed bar counts steps, not time; a loadingTime of 0.9 or more fills it at
// once; the no-internet check holds the gameplay screen back until a retry finds the network.
#include "platform/ui/UiInput.h"
#include "startup/LoadingScreen.h"
#include "tests/startup/BootFixture.h"

namespace {

class LoadingFixture : public BootFixture {
  protected:
    // Loads the loading screen on its own and runs its start; returns the game time of that start.
    double StartLoading(float loadingTime) {
        // Must be set before the load, since the screen reads it when it starts.
        GameConstants::Instance().loadingTime = loadingTime;
        engine->LoadScreenNow(kLoadingScreen);
        loading = engine->FindObjectOfType<LoadingScreen>();
        // Subscribed before the first frame runs, so the completion cannot be missed.
        loading->OnLoadingComplete.Subscribe([this] { completedAt = Now(); });
        Frames(1);
        return Now();
    }
    // Borrowed from the engine; the tests read it only while the loading screen is the current
    // one.
    LoadingScreen* loading = nullptr;
    // Stays negative until the completion is raised, which is how the tests tell "not yet" from a
    // time.
    double completedAt = -1;
};

// The expected steps are the bar's length divided by 0.02. A loadingTime of 0.5 gives 9 - 5 = 4
// units and 200 steps, 0.8 gives 1 unit and 50 steps, and 0.9 or more leaves nothing to count.
struct BarCase {
    float loadingTime;
    double frameSeconds;
    int steps;
};

class TimedBar : public LoadingFixture, public ::testing::WithParamInterface<BarCase> {};

TEST_P(TimedBar, TakesOneStepPerWaitAndEndsFull) {
    const BarCase c = GetParam();
    double start = StartLoading(c.loadingTime);
    EXPECT_EQ(loading->fillSize(), pf::Vec2(0, 0));
    EXPECT_FLOAT_EQ(loading->splashTimer, 9 - 10 * c.loadingTime);
    EXPECT_FLOAT_EQ(loading->progressAnimationMultiplier, c.loadingTime);

    // Every step lasts at least one frame, whatever the frame's length.
    float lastWidth = 0;
    int frames = 0;
    // The frame limit ends the loop if the bar stops growing, and the step count below then
    // reports it.
    while (loading->fillSize().x < LoadingScreen::kFullWidth && frames < 10000) {
        Frames(1, c.frameSeconds);
        ++frames;
        ASSERT_GE(loading->fillSize().x, lastWidth);
        lastWidth = loading->fillSize().x;
    }
    EXPECT_EQ(loading->barSteps(), c.steps);
    EXPECT_EQ(loading->fillSize(), pf::Vec2(LoadingScreen::kFullWidth, LoadingScreen::kHeight));
    EXPECT_LT(completedAt, 0) << "complete only after the full bar's second";

    while (completedAt < 0 && frames < 20000) {
        Frames(1, c.frameSeconds);
        ++frames;
    }
    // At 60 frames a second each step takes one frame and the first wait is exactly 15 frames, so
    // the total can be worked out: 200 steps give 0.25 + 3.33 + 1, about 4.58 s. At 30 frames the
    // same 200 steps take twice as long, and 0.25 s is no whole number of frames, so only the
    // count is checked.
    if (c.frameSeconds == 1.0 / 60) {
        EXPECT_NEAR(completedAt - start, 0.25 + c.steps / 60.0 + 1, 1e-6);
    }
    Frames(1);
    EXPECT_EQ(engine->currentScreenName(), kGamePlayScreenName);
}

INSTANTIATE_TEST_SUITE_P(Cases, TimedBar,
                         ::testing::Values(BarCase{0.5f, 1.0 / 60, 200}, BarCase{0.5f, 1.0 / 30, 200},
                                           BarCase{0.8f, 1.0 / 60, 50}, BarCase{0.9f, 1.0 / 60, 0},
                                           BarCase{1.0f, 1.0 / 60, 0}));

TEST_F(LoadingFixture, AFirstStepIsAFiftiethOfTheDefaultBar) {
    StartLoading(0.5f);
    Seconds(0.25);
    ASSERT_EQ(loading->barSteps(), 1);
    // One step is 0.02 of the 4 units, a 200th of the full width, which agrees with the 200 steps
    // expected for 0.5.
    EXPECT_FLOAT_EQ(loading->fillSize().x, 0.02f / 4 * LoadingScreen::kFullWidth);
    // The fill grows from the bar's left edge, which stays where the layout put it.
    auto& fill = loading->fillImage->gameObject();
    // The position is the middle of the fill, so half its width is taken off to reach the left
    // edge.
    float left = fill.position().x - fill.GetComponent<pf::UIElement>()->size.x / 2;
    EXPECT_NEAR(left, pf::UiPx(360 - LoadingScreen::kFullWidth / 2, 0).x, 1e-5);
}

struct NetworkCase {
    bool online, checkInternetConnection;
    bool panelShown;
};

class InternetCheck : public LoadingFixture, public ::testing::WithParamInterface<NetworkCase> {};

TEST_P(InternetCheck, OfflineWithTheCheckOnHoldsTheGamePlayScreenBack) {
    const NetworkCase c = GetParam();
    GameConstants::Instance().checkInternetConnection = c.checkInternetConnection;
    // An override of 1 makes the device answer online, 0 offline.
    device().networkOverride = c.online ? 1 : 0;
    // A loadingTime of 1 skips the steps, so the bar is complete after about 1.25 s and the 2 s
    // below are enough to reach the network check.
    StartLoading(1.0f);
    Seconds(2);
    ASSERT_EQ(engine->currentScreenName(), c.panelShown ? kLoadingScreenName : kGamePlayScreenName);
    if (c.panelShown) {
        EXPECT_TRUE(loading->InternetPanel->activeSelf());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, InternetCheck,
                         ::testing::Values(NetworkCase{false, true, true}, NetworkCase{false, false, false},
                                           NetworkCase{true, true, false}));

TEST_F(LoadingFixture, RetryLoadsOnceTheNetworkIsBack) {
    // The internet check is not set here: the test relies on it being on by default.
    device().networkOverride = 0;
    StartLoading(1.0f);
    Seconds(2);
    ASSERT_TRUE(loading->InternetPanel->activeSelf());

    pf::Button* retry = pf::FindButton(*engine, "RetryInternetButton");
    ASSERT_NE(retry, nullptr);
    // The first click is made while still offline. It must ask the device again and leave the
    // panel up, so that the second click proves the network made the difference.
    retry->Click();
    Frames(1);
    EXPECT_EQ(engine->currentScreenName(), kLoadingScreenName) << "still offline";
    EXPECT_TRUE(loading->InternetPanel->activeSelf());

    device().networkOverride = 1;
    retry->Click();
    Frames(1);
    EXPECT_EQ(engine->currentScreenName(), kGamePlayScreenName);
}

TEST_F(LoadingFixture, ThePanelRetriesWhenThePlatformReportsTheNetworkBack) {
    device().networkOverride = 0;
    StartLoading(1.0f);
    Seconds(2);
    ASSERT_TRUE(loading->InternetPanel->activeSelf());
    pf::Lifecycle& life = engine->services().lifecycle;
    // The report and the device's own answer are set apart on purpose: a report alone must not
    // load the gameplay screen.
    life.reachabilityChanged.Raise(true);  // reported, but the device still answers offline
    Frames(1);
    EXPECT_EQ(engine->currentScreenName(), kLoadingScreenName);
    device().networkOverride = 1;
    // The device already answers online here, so a retry on any report, whatever its value, would
    // change the screen and fail the check.
    life.reachabilityChanged.Raise(false);  // a loss changes nothing
    Frames(1);
    EXPECT_EQ(engine->currentScreenName(), kLoadingScreenName);
    life.reachabilityChanged.Raise(true);
    Frames(1);
    EXPECT_EQ(engine->currentScreenName(), kGamePlayScreenName);
    // A handler left subscribed would be called on the next report, after its screen was replaced.
    EXPECT_EQ(life.reachabilityChanged.count(), 0u) << "the loading screen left no subscriber behind";
}

}  // namespace
