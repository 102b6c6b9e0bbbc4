// The danger look drawn: in the last seconds the countdown badge is red with a white time and pulses;
// before them, and once extra time lifts the count above them again, it is the calm badge.
#include "screens/DangerLook.h"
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

    Seconds(6);
    ASSERT_TRUE(ui().isDangerActive());
    EXPECT_EQ(look.badge->sprite, look.dangerSprite);
    EXPECT_EQ(look.time->color, look.dangerInk);
    float low = 10, high = 0;
    for (int i = 0; i < 40; ++i) {
        Frames(1);
        low = std::min(low, look.scale());
        high = std::max(high, look.scale());
    }
    EXPECT_GT(high - low, 0.1f) << "it pulses";

    ui().DeactivateDanger();
    Frames(1);
    EXPECT_EQ(look.badge->sprite, look.calmSprite);
    EXPECT_EQ(look.time->color, look.calmInk);
}

}  // namespace
