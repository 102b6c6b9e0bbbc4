// The HUD animation drawn: in the last seconds the countdown badge is red with a white time and pulses,
// with a red glow pulsing round the screen; before them, and once extra time lifts the count above them
// again, it is the calm badge and no glow. The HUD's controls greet a level start with a bounce; a
// counter swells when its number changes, also while a panel holds the clock.
#include "screens/DangerLook.h"
#include "screens/HudMotion.h"
#include "tests/levels/FlowFixture.h"

namespace {

using DangerBadge = FlowFixture;

TEST_F(DangerBadge, TheLastSecondsTurnTheCountdownBadgeRedAndPulsing) {
    Levels(1, 20);
    NoOffers();
    Start();
    Click("PlayButton");
    auto& look = *ui().gamePanel->gameObject().GetComponent<DangerLook>();
    Seconds(1);
    EXPECT_EQ(look.badge->sprite, look.calmSprite) << "20 s left is not below the red zone of 15";
    EXPECT_LT(look.scale(), 1.05f);
    EXPECT_EQ(look.glowAlpha(), 0);

    Seconds(6);
    ASSERT_TRUE(ui().isDangerActive());
    EXPECT_EQ(look.badge->sprite, look.dangerSprite);
    EXPECT_EQ(look.time->color, look.dangerInk);
    float low = 10, high = 0, glowLow = 1, glowHigh = 0;
    for (int i = 0; i < 40; ++i) {
        Frames(1);
        low = std::min(low, look.scale());
        high = std::max(high, look.scale());
        glowLow = std::min(glowLow, look.glowAlpha());
        glowHigh = std::max(glowHigh, look.glowAlpha());
    }
    EXPECT_GT(high - low, 0.1f) << "it pulses";
    EXPECT_GT(glowLow, 0.3f) << "the glow stays up while it pulses";
    EXPECT_GT(glowHigh - glowLow, 0.3f);

    ui().DeactivateDanger();
    Frames(1);
    EXPECT_EQ(look.badge->sprite, look.calmSprite);
    EXPECT_EQ(look.time->color, look.calmInk);
    EXPECT_EQ(look.glowAlpha(), 0);
}

TEST_F(DangerBadge, ALevelStartBouncesTheControlsInTurnAndACounterSwellsWhenItsNumberChanges) {
    Levels(1);
    NoOffers();
    Start();
    Click("PlayButton");
    auto& look = *ui().gamePanel->gameObject().GetComponent<DangerLook>();
    ASSERT_GE(look.greet.size(), 6u) << "level badge, pause and the four boosters";
    auto* undo = engine->Find("UndoButton")->GetComponent<pf::UIElement>();
    const pf::Vec2 undoSize = undo->size;
    std::vector<float> peak(look.greet.size(), 1), peakFrame(look.greet.size(), 0);
    for (int f = 1; f <= 60; ++f) {
        Frames(1);
        for (size_t i = 0; i < look.greet.size(); ++i)
            if (look.greetScale(i) > peak[i]) peak[i] = look.greetScale(i), peakFrame[i] = f;
    }
    for (size_t i = 0; i < look.greet.size(); ++i) {
        EXPECT_GT(peak[i], 1.15f) << i;
        if (i) {
            EXPECT_GT(peakFrame[i], peakFrame[i - 1]) << "one after another";
        }
        EXPECT_EQ(look.greetScale(i), 1) << "settled";
    }
    EXPECT_EQ(undo->size.x, undoSize.x) << "back to the laid-out size";

    auto& pop = *engine->Find("TopBar")->GetComponent<CounterPop>();  // the ticket counter
    ui().PauseGame();
    ui().UpdateCoins(5);
    float most = 1;
    for (int f = 0; f < 30; ++f) {
        Frames(1);
        most = std::max(most, pop.scale());
    }
    EXPECT_GT(most, 1.2f) << "the ticket counter swells, with the clock stopped";
    EXPECT_EQ(pop.scale(), 1);
}

}  // namespace
