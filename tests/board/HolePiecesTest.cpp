// Holes and screws: alignment, tracking of the planks over a hole, pinning and release.
#include "tests/board/BoardFixture.h"

namespace {

// Checks holes and screws mostly right after a layout is built, calling the pieces directly
// instead of tapping. A hole keeps the planks lying over it in barToAttach, and CheckHoleOpen
// judges from that list whether a screw could go in. A hole with a screw is solid and holds its
// planks by hinges, while an empty or detached one is a trigger without hinges. Sprites are chosen
// while Play runs, so the daily flag and the saved skin indices are set before it. This struct is
// one row of the table for CheckHoleOpen.
struct OpenCase {
    const char* what;
    float markerOffset;  // distance of the plank's marker from the empty hole
    bool secondPlank;    // a second plank over the hole without a marker on it
    bool locked;
    bool open;
};

class HoleOpen : public BoardFixture, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(HoleOpen, OpenExactlyWhenEveryPlankOverItHasAMarkerOnIt) {
    const OpenCase& c = GetParam();
    // p1, held still by h1 and h0, lies over the empty hole h9 at x = 1.0; its marker sits at 1.0 + offset.
    std::string json =
        R"({"planks": [
        {"id": "p1", "position": [0, 1], "size": [3, 0.6], "markers": [[-1.2, 0], [-0.4, 0], [)" +
        std::to_string(1.0f + c.markerOffset) + R"(, 0]]})" +
        (c.secondPlank ? R"(, {"id": "p2", "position": [1, 1], "rotation": 90, "size": [2, 0.6],
                          "markers": [[0.6, 0], [-0.6, 0]]})"
                       : "") +
        R"(],
      "holes": [{"id": "h1", "position": [-1.2, 1], "pins": ["p1"]}, {"id": "h0", "position": [-0.4, 1], "pins": ["p1"]},)" +
        (c.secondPlank ? R"({"id": "h2", "position": [1, 1.6], "pins": ["p2"]},
                                         {"id": "h3", "position": [1, 0.4], "pins": ["p2"]},)"
                       : "") +
        R"({"id": "h9", "position": [1.0, 1], "locked": )" + (c.locked ? "true" : "false") + R"(}],
      "screws": [{"id": "s1", "hole": "h1"}, {"id": "s0", "hole": "h0"})" +
        (c.secondPlank ? R"(, {"id": "s2", "hole": "h2"}, {"id": "s3", "hole": "h3"})" : "") + "]}";
    // p1 is centred on x = 0, so its local marker 1.0 + offset is also the world x, right beside
    // h9. The upright p2 has its markers at (1, 1.6) and (1, 0.4), exactly on h2 and h3, and
    // covers h9 with none.
    Play(json);
    Hole& h9 = HoleNamed("h9");
    // Covering is enough to be collected, with or without a fitting marker; a locked hole collects
    // neither plank.
    EXPECT_EQ(h9.barToAttach.size(), c.locked ? 0u : (c.secondPlank ? 2u : 1u)) << c.what;
    EXPECT_EQ(h9.CheckHoleOpen(), c.open) << c.what;
}

// The limit is strict: 0.049 is open and 0.05 is not. The locked row uses an offset of 0.5, which
// would be refused if p1 were collected, so its result shows that an empty list counts as open.
INSTANTIATE_TEST_SUITE_P(
    Cases, HoleOpen,
    ::testing::Values(OpenCase{"marker just under 0.05 away", 0.049f, false, false, true},
                      OpenCase{"marker exactly 0.05 away", 0.05f, false, false, false},
                      OpenCase{"marker far away", 0.5f, false, false, false},
                      OpenCase{"second plank without a marker on it", 0.0f, true, false, false},
                      OpenCase{"locked hole collects nothing", 0.5f, false, true, true}));

TEST_F(BoardFixture, EmptyHoleWithNoPlankOverItIsOpen) {
    Play(kTwoScrews);
    EXPECT_TRUE(HoleNamed("h3").barToAttach.empty());
    EXPECT_TRUE(HoleNamed("h3").CheckHoleOpen());
}

TEST_F(BoardFixture, LayoutStartsWithScrewedHolesSolidAndPinning) {
    Play(kTwoScrews);
    for (const char* id : {"h1", "h2"}) {
        Hole& h = HoleNamed(id);
        EXPECT_TRUE(h.screwAvailable) << id;
        EXPECT_FALSE(h.collider()->isTrigger()) << id;
        ASSERT_EQ(h.HingeJoints().size(), 1u) << id;
        EXPECT_EQ(h.barToAttach.size(), 1u) << id;
    }
    // An empty hole stays a trigger, the opposite of the two screwed holes above.
    EXPECT_TRUE(HoleNamed("h3").collider()->isTrigger());
    EXPECT_EQ(ScrewNamed("s1").currentPos, (pf::Vec3{-1.2f, 1, -0.1f}));
    Seconds(1);
    EXPECT_NEAR(Plank("p1").position().y, 1, 1e-3) << "two hinges hold it";
}

TEST_F(BoardFixture, PutInHoleWithItsOwnHoleKeepsThePins) {
    Play(kTwoScrews);
    Screw& s1 = ScrewNamed("s1");
    // The target equals the current hole, so nothing may be released: a plain release of the old
    // hole would drop p1 from h1.
    s1.PutInHole(s1.screwHole);
    EXPECT_EQ(HoleNamed("h1").HingeJoints().size(), 1u);
    EXPECT_TRUE(HoleNamed("h1").screwAvailable);
}

TEST_F(BoardFixture, DetachingAHoleThatPinsThreePlanksDropsThem) {
    // The three planks share the centre (0, 1) at 0, 60 and 120 degrees, so one screw in h goes
    // through all of them.
    Play(R"({"planks": [
        {"id": "a", "position": [0, 1], "size": [2, 0.5], "markers": [[0, 0]]},
        {"id": "b", "position": [0, 1], "rotation": 60, "size": [2, 0.5], "markers": [[0, 0]]},
        {"id": "c", "position": [0, 1], "rotation": 120, "size": [2, 0.5], "markers": [[0, 0]]}],
      "holes": [{"id": "h", "position": [0, 1], "pins": ["a", "b", "c"]}],
      "screws": [{"id": "s", "hole": "h"}]})");
    Hole& h = HoleNamed("h");
    h.DetachJointBody();
    // Three hinges make this stricter than one: a loop that removes entries while walking the same
    // list could skip one and leave a plank hanging.
    EXPECT_TRUE(h.HingeJoints().empty());
    EXPECT_TRUE(h.collider()->isTrigger());
    Seconds(1.5);
    for (const char* id : {"a", "b", "c"}) EXPECT_LT(Plank(id).position().y, -4) << id;
}

TEST_F(BoardFixture, DailyColoursUseTheSharedElementForWhiteAndPurple) {
    GameConstants::isDailyLevel = true;
    Play(R"({"planks": [{"id": "p", "position": [0, 1], "size": [3, 0.6], "markers": [[-1, 0], [1, 0]]}],
      "holes": [{"id": "h1", "position": [-1, 1], "pins": ["p"], "color": "Purple"},
                {"id": "h2", "position": [1, 1], "pins": ["p"], "color": "Red"}],
      "screws": [{"id": "w", "hole": "h1", "color": "White"}, {"id": "u", "hole": "h2", "color": "Purple"}]})");
    // White and Purple both lead to element 5. The screw's own colour decides, not that of its
    // hole: u sits in a Red hole, whose sprite is element 3, and still gets 5.
    EXPECT_EQ(ScrewNamed("w").screwTop->sprite, gm->screwDaily[5]);
    EXPECT_EQ(ScrewNamed("w").screwTop->sprite, ScrewNamed("u").screwTop->sprite);
    EXPECT_EQ(ScrewNamed("w").screwInner->sprite, gm->screwInnerDaily[5]);
    EXPECT_EQ(HoleNamed("h2").holeSprite->sprite, gm->holeDaily[3]);
}

TEST_F(BoardFixture, SavedSkinIndexOutsideTheTableFallsBackInsteadOfCrashing) {
    // One index lies past the end and the other below zero; both must end at element 0, so a check
    // of the upper bound alone would not do.
    GameConstants::Instance().selectedScrew = 42;
    GameConstants::Instance().selectedBoard = -3;
    Play(kTwoScrews);
    EXPECT_EQ(ScrewNamed("s1").screwTop->sprite, gm->screwSprites[0]);
    EXPECT_EQ(gm->currentLevelData->board->sprite, gm->boardSprites[0]);
}

}  // namespace
