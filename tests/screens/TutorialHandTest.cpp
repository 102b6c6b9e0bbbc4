// The first level's hand on the shipped level 1: it points where a tap makes the lesson's move, the
// screw first and then the empty hole that takes it, and that tap really makes it.
#include "board/Controller.h"
#include "board/Hole.h"
#include "board/Screw.h"
#include "tests/levels/FlowFixture.h"

namespace {

using TutorialHand = FlowFixture;

TEST_F(TutorialHand, ATapWhereTheHandPointsMakesTheFirstMoveOfLevelOne) {
    ShippedLevelOne();
    NoOffers();
    Start();
    Click("PlayButton");
    pf::GameObject& hand = ui().tutorialHand->gameObject();
    ASSERT_TRUE(Shown(&hand));
    Frames(1);

    auto tapAtHand = [&] {
        pf::Vec3 p = hand.position();
        TapWorld(p.x, p.y);
    };
    tapAtHand();
    ASSERT_NE(Controller::Instance->selectedScrew, nullptr) << "the hand pointed at a screw";
    Screw& lifted = *Controller::Instance->selectedScrew;
    Frames(1);
    EXPECT_TRUE(Shown(&hand));
    pf::Vec3 at = hand.position();
    EXPECT_GT(pf::Distance(at, lifted.screwHole->gameObject().position()), 1.0f) << "it moved on to a hole";
    EXPECT_GT(at.y, -4.0f) << "on the board, not at its edge";

    tapAtHand();
    ASSERT_EQ(Events("screw_placed").size(), 1u) << "the tap where it pointed made the move";
    Hole* into = lifted.screwHole;
    EXPECT_LT(pf::Distance(into->gameObject().position(), at), 0.01f);
    EXPECT_EQ(Controller::Instance->selectedScrew, nullptr);
    EXPECT_FALSE(Shown(&hand)) << "the lesson is over";
    EXPECT_EQ(Controller::Instance->m_moveBuffer.size(), 1u);
}

}  // namespace
