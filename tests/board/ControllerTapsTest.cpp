// Taps through the real point query and physics: lifting, placing, putting back, and completion.
#include "tests/board/BoardFixture.h"

namespace {

// Taps go through the real point query to the controller, and the tests read the outcome from
// three places: selectedScrew for the screw in the air, m_moveBuffer for the recorded moves, and
// the host's list of calls for what the surrounding game was told. A first tap lifts a screw; the
// next one places it, puts it back, switches to another screw or is refused, depending on what
// lies under the point. Moves and falls need simulated time, so Seconds has to run before
// positions or the end of a part are checked. Here the part finishes once p1 has lost both pins
// and dropped.
TEST_F(BoardAlone, TwoMovesReleaseThePlankAndFinishThePart) {
    Play(kTwoScrews);
    TapScrew("s1");
    EXPECT_EQ(controller->selectedScrew, &ScrewNamed("s1"));
    TapHole("h3");
    EXPECT_EQ(controller->selectedScrew, nullptr);
    EXPECT_EQ(ScrewNamed("s1").screwHole, &HoleNamed("h3"));
    EXPECT_TRUE(HoleNamed("h1").HingeJoints().empty());
    EXPECT_TRUE(HoleNamed("h3").HingeJoints().empty()) << "no plank lies over h3";
    EXPECT_EQ(controller->m_moveBuffer.size(), 1u);
    EXPECT_EQ(host.Count("ActiveUndoBtn"), 1) << "the first move makes undo usable";
    Seconds(0.5);
    EXPECT_EQ(host.Count("FinishGame"), 0) << "h2 still pins the plank";
    TapScrew("s2");
    TapHole("h4");
    Seconds(3);
    EXPECT_EQ(host.Count("FinishGame"), 1);
    EXPECT_TRUE(controller->m_moveBuffer.empty()) << "a finished part empties the history";
    EXPECT_EQ(host.calls.back(), "DeActiveUndoBtn") << "and greys the undo control";
}

TEST_F(BoardAlone, TapOnEmptySpaceDoesNothing) {
    Play(kTwoScrews);
    TapScrew("s1");
    // Emptied after the lift, so that whatever is recorded from here on could come only from the
    // tap on empty space.
    engine.services().trace->ClearRecorded();
    TapWorld(2.75f, 4.9f);  // outside the board
    EXPECT_EQ(controller->selectedScrew, &ScrewNamed("s1"));
    EXPECT_TRUE(engine.services().trace->Recorded().empty());
}

TEST_F(BoardAlone, TapOnTheBoardPutsTheLiftedScrewBackWithFeedback) {
    Play(kTwoScrews);
    TapScrew("s1");
    EXPECT_EQ(host.calls, (std::vector<std::string>{"ShowTutorial(hole)", "MediumHaptic"}))
        << "the hand moves on to the holes";
    // The lift has already left entries in both recorders. Clearing them makes the counts of
    // exactly one sound and one particle belong to the tap that puts the screw back.
    engine.services().trace->ClearRecorded();
    host.calls.clear();
    TapWorld(0, -1.5f);  // bare board
    EXPECT_EQ(controller->selectedScrew, nullptr);
    EXPECT_EQ(Count("sound"), 1);
    EXPECT_EQ(Count("particle"), 1);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"ShowTutorial(screw)", "MediumHaptic"}))
        << "the hand goes back to the screws";
    // Gives the screw time to travel back down. It comes to rest at z = -0.1, just in front of its
    // hole.
    Seconds(0.3);
    EXPECT_EQ(ScrewNamed("s1").gameObject().position(), (pf::Vec3{-1.2f, 1, -0.1f}))
        << "back down in its hole";
}

TEST_F(BoardAlone, TapOnTheLiftedScrewsOwnHolePutsItBackWithoutAMove) {
    Play(kTwoScrews);
    TapScrew("s1");
    TapHole("h1");  // the screw is in the air; its hole's tap target is reached
    EXPECT_EQ(controller->selectedScrew, nullptr);
    EXPECT_TRUE(controller->m_moveBuffer.empty());
    // Exactly one hinge: lifting the screw and putting it back neither loses the pin nor adds a
    // second one.
    EXPECT_EQ(HoleNamed("h1").HingeJoints().size(), 1u);
}

TEST_F(BoardAlone, TapOnASecondScrewSwitchesTheLiftedScrew) {
    Play(kTwoScrews);
    TapScrew("s1");
    TapScrew("s2");
    EXPECT_EQ(controller->selectedScrew, &ScrewNamed("s2"));
    // The second tap does two things: it lifts s2 and sends s1 home. The wait lets s1 arrive
    // before its position is compared.
    Seconds(0.3);
    EXPECT_EQ(ScrewNamed("s1").gameObject().position(), (pf::Vec3{-1.2f, 1, -0.1f}));
    EXPECT_EQ(ScrewNamed("s1").screwAnim->GetBool("Close"), true);
}

TEST_F(BoardAlone, HoleUnderAPlankWithoutAMarkerOnItRefusesTheScrew) {
    // p1 spans x from -1.5 to 1.5 and so covers h5 at x = 0, but its markers are at -1.2 and 1.2.
    // There is nothing for the screw to go through, and the move is refused without being
    // recorded.
    Play(R"({"planks": [{"id": "p1", "position": [0, 1], "size": [3, 0.6], "markers": [[-1.2, 0], [1.2, 0]]}],
      "holes": [{"id": "h1", "position": [-1.2, 1], "pins": ["p1"]}, {"id": "h2", "position": [1.2, 1], "pins": ["p1"]},
                {"id": "h5", "position": [0, 1]}, {"id": "h3", "position": [-1.5, -3]}],
      "screws": [{"id": "s1", "hole": "h1"}, {"id": "s2", "hole": "h2"}]})");
    TapScrew("s1");
    TapHole("h5");
    EXPECT_EQ(controller->selectedScrew, &ScrewNamed("s1")) << "the screw stays in the air";
    EXPECT_TRUE(controller->m_moveBuffer.empty());
}

TEST_F(BoardAlone, LockedHoleKeepsTheScrewLiftedAndOffersTheUnlock) {
    // h3 lies well below the plank, which ends at y = 0.7, so the lock is the one reason for the
    // refusal.
    Play(R"({"planks": [{"id": "p1", "position": [0, 1], "size": [3, 0.6], "markers": [[-1.2, 0], [1.2, 0]]}],
      "holes": [{"id": "h1", "position": [-1.2, 1], "pins": ["p1"]}, {"id": "h2", "position": [1.2, 1], "pins": ["p1"]},
                {"id": "h3", "position": [-1.5, -3], "locked": true}],
      "screws": [{"id": "s1", "hole": "h1"}, {"id": "s2", "hole": "h2"}]})");
    TapScrew("s1");
    TapHole("h3");
    EXPECT_EQ(controller->selectedScrew, &ScrewNamed("s1"));
    EXPECT_EQ(host.calls.back(), "ShowUnlockItemPanel(0)") << "the unlock-item offer";
}

TEST_F(BoardAlone, WithAPanelOpenPiecesIgnoreTapsButOtherCollidersStillReact) {
    Play(kTwoScrews);
    TapScrew("s1");
    // Set after the first tap, because with the flag on s1 could not have been lifted.
    GameConstants::UiOpen = true;
    TapScrew("s2");
    TapHole("h3");
    EXPECT_EQ(controller->selectedScrew, &ScrewNamed("s1"));
    // The same bare spot as in the put-back test: the board's reaction does not depend on UiOpen.
    TapWorld(0, -1.5f);
    EXPECT_EQ(controller->selectedScrew, nullptr) << "a tap on the board still puts the screw back";
}

TEST_F(BoardAlone, LastPinnedPlankFallingWhileAnotherRestsDoesNotFinish) {
    Play(R"({"planks": [
        {"id": "p1", "position": [0, 2], "size": [3, 0.6], "markers": [[-1.2, 0]]},
        {"id": "rest", "position": [0, -1], "size": [2, 0.6], "markers": [[0, 0]]}],
      "holes": [{"id": "h1", "position": [-1.2, 2], "pins": ["p1"]}, {"id": "h9", "position": [1.8, -3]},
                {"id": "h0", "position": [0, -1]}],
      "screws": [{"id": "s1", "hole": "h1"}]})");
    // "rest" has no pin but no gravity either: it stays on the board, above y = -4.
    Plank("rest").GetComponent<pf::Rigidbody2D>()->SetGravityScale(0);
    TapScrew("s1");
    TapHole("h9");
    Seconds(3);
    // p1 has passed the height below which a plank counts as gone, so the missing FinishGame is
    // due to "rest" and not to p1 still being on its way.
    EXPECT_LT(Plank("p1").position().y, -4);
    EXPECT_EQ(host.Count("FinishGame"), 0);
}

TEST_F(BoardAlone, ScrewPinsEveryPlankOverItsNewHole) {
    // "low" is turned by 90 degrees, so its marker (1.2, 0) ends up at (1.2, 0.8 + 1.2) = (1.2,
    // 2), on the same spot as the right marker of "top". The screws in d and c keep both planks
    // held once sa leaves a.
    Play(R"({"planks": [
        {"id": "top", "position": [0, 2], "size": [3, 0.6], "markers": [[-1.2, 0], [0, 0], [1.2, 0]]},
        {"id": "low", "position": [1.2, 0.8], "rotation": 90, "size": [3, 0.6], "markers": [[1.2, 0], [-1.2, 0]]}],
      "holes": [{"id": "a", "position": [-1.2, 2], "pins": ["top"]}, {"id": "b", "position": [1.2, 2]},
                {"id": "d", "position": [0, 2], "pins": ["top"]},
                {"id": "c", "position": [1.2, -0.4], "pins": ["low"]}, {"id": "e", "position": [-2, -3]}],
      "screws": [{"id": "sa", "hole": "a"}, {"id": "sd", "hole": "d"}, {"id": "sc", "hole": "c"}]})");
    // b holds the top plank's marker and the low plank's marker at (1.2, 2): one screw pins both.
    TapScrew("sa");
    TapHole("b");
    Hole& b = HoleNamed("b");
    EXPECT_TRUE(b.joinBars);
    // One hinge for each plank over the hole; with a single hinge the other plank would be covered
    // by the screw but not held by it.
    EXPECT_EQ(b.HingeJoints().size(), 2u);
    EXPECT_EQ(b.barToAttach.size(), 2u);
}

}  // namespace

// A screw still in the air when its part ends (the last plank falls while the player holds another
// screw) goes with its layout; the next part's first tap must not reach back to it.
TEST_F(BoardFixture, ScrewLiftedWhenItsPartIsReplacedIsForgotten) {
    Play(kTwoScrews);
    TapScrew("s1");
    // Without a screw in the air at this point the null check after the second Play would prove
    // nothing.
    ASSERT_NE(controller->selectedScrew, nullptr);
    Play(kTwoScrews);
    EXPECT_EQ(controller->selectedScrew, nullptr);
    TapScrew("s2");
    // ScrewNamed is asked again after the second Play, so this compares with the new s2 and not
    // with a piece of the replaced layout.
    EXPECT_EQ(controller->selectedScrew, &ScrewNamed("s2"));
}
