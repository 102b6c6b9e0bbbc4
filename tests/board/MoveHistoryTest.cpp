// Move history and undo through the real scene and physics, the board alone under a recording host:
// snapshots, restoring the board, the undo button's state.
#include <cmath>

#include "tests/board/BoardFixture.h"

namespace {

// Makes moves by tapping, undoes them through UndoMove and compares the board with what it was
// before. Each recorded move is a snapshot in m_moveBuffer that keeps the pose of the planks, and
// undo takes the newest one off, puts the pieces back and sets up the hinges again. The tests
// therefore look at poses, at the planks each hole holds and at the host's last undo button call.
// Planks keep moving while time runs, so poses are compared straight after the undo, before
// another Seconds.
struct Pose {
    float x, y, rot;
};

Pose PoseOf(pf::GameObject& o) {
    return {o.position().x, o.position().y, o.eulerAngles().z};
}

void ExpectPose(pf::GameObject& o, Pose p, const std::string& what) {
    EXPECT_NEAR(o.position().x, p.x, 1e-4) << what;
    EXPECT_NEAR(o.position().y, p.y, 1e-4) << what;
    // Angles read back in [0, 360): 359.99 and 0.01 are the same pose.
    float d = std::fmod(std::fabs(o.eulerAngles().z - p.rot), 360.0f);
    // Takes the shorter way round the circle: 359.9996 read against 0.0002 gives d = 359.9994, and
    // 360 - d leaves about 0.0006, which is within the limit.
    EXPECT_LT(std::min(d, 360 - d), 1e-3) << what;
}

// Names the planks a hole pins, in hinge order. Comparing the whole list also catches a hinge made
// twice, which a search for one name would miss. Each hinge must have a connected body, since it
// is dereferenced.
std::vector<std::string> JointPlanks(Hole& h) {
    std::vector<std::string> v;
    for (auto* j : h.HingeJoints()) v.push_back(j->connectedBody()->gameObject().name());
    return v;
}

using MoveHistory = BoardAlone;

TEST_F(MoveHistory, UndoOfOneMovePutsTheScrewAndItsPinsBack) {
    Play(kTwoScrews);
    TapScrew("s1");
    TapHole("h3");
    ASSERT_EQ(controller->m_moveBuffer.size(), 1u);
    Seconds(0.5);  // the screw has settled, the plank swings on h2
    // The taps may have left sounds in the trace; from here on only the undo's own sound should be
    // counted.
    engine.services().trace->ClearRecorded();
    controller->UndoMove();

    Screw& s1 = ScrewNamed("s1");
    EXPECT_TRUE(controller->m_moveBuffer.empty());
    EXPECT_EQ(s1.screwHole, &HoleNamed("h1"));
    EXPECT_EQ(s1.gameObject().position(), (pf::Vec3{-1.2f, 1, -0.1f})) << "seated in front of its hole";
    EXPECT_EQ(s1.currentPos, (pf::Vec3{-1.2f, 1, 0})) << "the hole's position the snapshot kept";
    EXPECT_EQ(JointPlanks(HoleNamed("h1")), std::vector<std::string>{"Plank_p1"});
    EXPECT_TRUE(HoleNamed("h1").screwAvailable);
    EXPECT_FALSE(HoleNamed("h1").collider()->isTrigger());
    EXPECT_TRUE(HoleNamed("h3").HingeJoints().empty());
    EXPECT_FALSE(HoleNamed("h3").screwAvailable);
    // The hole the screw left must be fully free again, or a later screw could not be placed
    // there.
    EXPECT_TRUE(HoleNamed("h3").collider()->isTrigger());
    EXPECT_EQ(Count("sound"), 1) << "undoClip";

    // A tap reaches the screw again, not the hole under it.
    TapScrew("s1");
    EXPECT_EQ(controller->selectedScrew, &s1);
}

TEST_F(MoveHistory, UndoRightAfterTheMoveStopsTheScrewsFlightToTheNewHole) {
    Play(kTwoScrews);
    TapScrew("s1");
    TapHole("h3");
    controller->UndoMove();  // the 0.2 s move tween is still running
    // Longer than the 0.2 s of the tween, so a flight that undo had failed to stop would have
    // carried the screw to h3 by now.
    Seconds(0.5);
    EXPECT_EQ(ScrewNamed("s1").gameObject().position(), (pf::Vec3{-1.2f, 1, -0.1f}));
}

TEST_F(MoveHistory, EmptyHistoryAndOwnHoleMakeNoSnapshotAndUndoDoesNothing) {
    Play(kTwoScrews);
    // Holds copied numbers and not a reference to the plank, so it keeps the pose from before the
    // undo call.
    Pose before = PoseOf(Plank("p1"));
    controller->UndoMove();
    EXPECT_EQ(Count("sound"), 0) << "no undoClip on an empty history";
    ExpectPose(Plank("p1"), before, "nothing moved");

    TapScrew("s1");
    TapHole("h1");  // its own hole: the screw is put back
    EXPECT_TRUE(controller->m_moveBuffer.empty());
}

TEST_F(MoveHistory, PlankThatFellIsPutBackAtItsSavedPoseWithoutItsFallSpeed) {
    // p1 is pinned by h1 at its left end; p2 keeps the part from finishing when p1 falls.
    Play(R"({"planks": [
        {"id": "p1", "position": [0, 2], "size": [3, 0.6], "markers": [[-1.2, 0]]},
        {"id": "p2", "position": [-2, -1], "size": [1, 0.6], "markers": [[0, 0]]}],
      "holes": [{"id": "h1", "position": [-1.2, 2], "pins": ["p1"]}, {"id": "h2", "position": [-2, -1], "pins": ["p2"]},
                {"id": "h3", "position": [2, -3]}],
      "screws": [{"id": "s1", "hole": "h1"}, {"id": "s2", "hole": "h2"}]})");
    TapScrew("s1");
    TapHole("h3");
    // Refers into the newest snapshot, which is gone after UndoMove. The pose is therefore copied
    // into "saved" before the undo.
    const ItemData& kept = controller->m_moveBuffer.back().allPlanks[0];
    ASSERT_EQ(kept.Item, &Plank("p1"));
    const Pose saved{kept.position.x, kept.position.y, kept.rotation.z};
    Seconds(1.5);
    ASSERT_LT(Plank("p1").position().y, -4) << "p1 fell off the board";
    ASSERT_EQ(host.Count("FinishGame"), 0) << "p2 is still pinned";

    controller->UndoMove();
    ExpectPose(Plank("p1"), saved, "put back");
    EXPECT_EQ(JointPlanks(HoleNamed("h1")), std::vector<std::string>{"Plank_p1"});
    Seconds(0.1);
    // It swings from rest on its pin again; with its fall speed kept it would whirl round the pin.
    EXPECT_LT(std::fabs(Plank("p1").GetComponent<pf::Rigidbody2D>()->angularVelocity()), 2.0f);
    // p1's marker is 1.2 from its centre, so a plank hanging on h1 keeps its centre 1.2 away
    // however far it has swung. A wrong distance would mean the hinge was made at another point.
    EXPECT_NEAR(pf::Distance(Plank("p1").position(), {-1.2f, 2, 0}), 1.2f, 0.02f) << "hangs on h1";
}

TEST_F(MoveHistory, ThreeMovesThenThreeUndosRestoreTheFirstBoard) {
    Play(R"({"planks": [
        {"id": "p1", "position": [0, 2], "size": [3, 0.6], "markers": [[-1.2, 0], [1.2, 0]]},
        {"id": "p2", "position": [0, 0], "size": [3, 0.6], "markers": [[-1.2, 0], [1.2, 0]]}],
      "holes": [{"id": "h1", "position": [-1.2, 2], "pins": ["p1"]}, {"id": "h2", "position": [1.2, 2], "pins": ["p1"]},
                {"id": "h3", "position": [-1.2, 0], "pins": ["p2"]}, {"id": "h4", "position": [1.2, 0], "pins": ["p2"]},
                {"id": "e1", "position": [-2, -3]}, {"id": "e2", "position": [0, -3]}, {"id": "e3", "position": [2, -3]}],
      "screws": [{"id": "s1", "hole": "h1"}, {"id": "s2", "hole": "h2"}, {"id": "s3", "hole": "h3"},
                 {"id": "s4", "hole": "h4"}]})");
    const Pose p1 = PoseOf(Plank("p1")), p2 = PoseOf(Plank("p2"));
    // The moves alternate between the planks: s1 leaves p1 hanging on h2, s3 leaves p2 on h4, and
    // s2 takes p1's last pin.
    const std::pair<const char*, const char*> moves[] = {{"s1", "e1"}, {"s3", "e2"}, {"s2", "e3"}};
    for (auto [screw, hole] : moves) {
        TapScrew(screw);
        TapHole(hole);
        // Lets the planks swing between the moves, so that the snapshots hold different poses and
        // restoring the wrong one would show.
        Seconds(0.4);
    }
    ASSERT_EQ(controller->m_moveBuffer.size(), 3u);

    // Original holes in undo order, newest move first: i = 0 takes moves[2], which is s2, back to
    // h2.
    const char* expectedHoleOfLastUndone[] = {"h2", "h3", "h1"};
    for (int i = 0; i < 3; ++i) {
        // Cleared for each pass so that the last call comes from this undo. With i = 0 and 1 moves
        // remain and the button stays active; i = 2 empties the history.
        host.calls.clear();
        controller->UndoMove();
        const char* screw = moves[2 - i].first;
        EXPECT_EQ(ScrewNamed(screw).screwHole, &HoleNamed(expectedHoleOfLastUndone[i])) << screw;
        EXPECT_EQ(host.calls.back(), i < 2 ? "ActiveUndoBtn" : "DeActiveUndoBtn")
            << "undo stays usable while moves are left";
    }
    // After the third undo the planks must be at the poses from before the first move, although
    // both had been swinging.
    ExpectPose(Plank("p1"), p1, "p1");
    ExpectPose(Plank("p2"), p2, "p2");
    for (const char* h : {"h1", "h2"})
        EXPECT_EQ(JointPlanks(HoleNamed(h)), std::vector<std::string>{"Plank_p1"});
    for (const char* h : {"h3", "h4"})
        EXPECT_EQ(JointPlanks(HoleNamed(h)), std::vector<std::string>{"Plank_p2"});
    for (const char* h : {"e1", "e2", "e3"}) {
        EXPECT_TRUE(HoleNamed(h).HingeJoints().empty()) << h;
        EXPECT_TRUE(HoleNamed(h).collider()->isTrigger()) << h;
        EXPECT_FALSE(HoleNamed(h).screwAvailable) << h;
    }
    EXPECT_TRUE(controller->m_moveBuffer.empty());
}

}  // namespace
