// The unscrew and unlock-hole boosters and the colour rule of daily levels, through taps on the real
// scene and physics.
#include <algorithm>

#include "tests/board/BoardFixture.h"

namespace {

// Plays small JSON boards through simulated taps and checks what the two boosters and the colour
// rule leave behind in the controller, the holes and the static flags of GameConstants. Play
// builds the board, so pieces are looked up by id after it; TapScrew then lifts a screw and
// TapHole places it. UnScrewNut only arms a mode, held in GameConstants::unScrew, and the next tap
// on a screw carries it out, while UnlockHole acts at once. The daily flag has to be set before
// Play, because wrongly coloured screws are already listed when it returns. Highlighted reads a
// screw's glow from its child object 1.
bool Highlighted(Screw& s) {
    return s.gameObject().GetChild(1)->activeSelf();
}

using Boosters = BoardFixture;

TEST_F(Boosters, UnscrewRemovesTheTappedScrewAndEmptiesTheHistory) {
    Play(kTwoScrews);
    TapScrew("s2");
    TapHole("h4");
    // One move has to be on record here, or the check for an empty history after the removal would
    // pass without proving anything.
    ASSERT_EQ(controller->m_moveBuffer.size(), 1u);

    ui->UnScrewNut();
    EXPECT_TRUE(GameConstants::unScrew);
    EXPECT_TRUE(Highlighted(ScrewNamed("s1")) && Highlighted(ScrewNamed("s2")));
    // With the mode armed this tap takes the screw out of the board instead of lifting it, which
    // is why selectedScrew is still null at the end.
    TapScrew("s1");

    EXPECT_EQ(engine.Find("Screw_s1"), nullptr);
    EXPECT_EQ(gm->currentLevelData->allScrews.size(), 1u);
    EXPECT_TRUE(controller->m_moveBuffer.empty()) << "no move before the removal can be undone";
    EXPECT_FALSE(GameConstants::unScrew);
    EXPECT_FALSE(Highlighted(ScrewNamed("s2")));
    Hole& h1 = HoleNamed("h1");
    // Removal has to free the hole as a move would: no hinge left, not marked as holding a screw,
    // and its collider a trigger again.
    EXPECT_TRUE(h1.HingeJoints().empty());
    EXPECT_FALSE(h1.screwAvailable);
    EXPECT_TRUE(h1.collider()->isTrigger());
    EXPECT_EQ(controller->selectedScrew, nullptr) << "the removed screw is never lifted";
}

TEST_F(Boosters, UnscrewPutsALiftedScrewBackFirst) {
    Play(kTwoScrews);
    TapScrew("s1");
    // Arming while s1 is in the air must clear selectedScrew, yet the mode stays on and waits for
    // the screw to remove.
    ui->UnScrewNut();
    EXPECT_EQ(controller->selectedScrew, nullptr);
    EXPECT_TRUE(GameConstants::unScrew);
}

TEST_F(Boosters, RemoveScrewOfAnUnknownObjectStillDisarmsAndEmptiesTheHistory) {
    Play(kTwoScrews);
    TapScrew("s1");
    TapHole("h3");
    ui->UnScrewNut();
    pf::GameObject& stranger = engine.CreateObject("stranger");
    // Calls the controller directly with an object that is no screw of this level. Both screws
    // stay in allScrews, but the one recorded move is still dropped and the mode and its glow
    // still end.
    controller->RemoveScrew(&stranger);
    EXPECT_TRUE(controller->m_moveBuffer.empty());
    EXPECT_FALSE(GameConstants::unScrew);
    EXPECT_FALSE(Highlighted(ScrewNamed("s1")));
    EXPECT_EQ(gm->currentLevelData->allScrews.size(), 2u);
}

TEST_F(Boosters, UnlockOpensLockedHolesOneAtATimeInListOrder) {
    // Two of the four holes are locked, and the unlocked "open" stands between them in the list,
    // so the search has to step over it to reach "early".
    Play(R"({"planks": [{"id": "p1", "position": [0, 1], "size": [3, 0.6], "markers": [[0, 0]]}],
      "holes": [{"id": "h1", "position": [0, 1], "pins": ["p1"]}, {"id": "late", "position": [1.5, -3], "locked": true},
                {"id": "open", "position": [0, -3]}, {"id": "early", "position": [-1.5, -3], "locked": true}],
      "screws": [{"id": "s1", "hole": "h1"}]})");
    // List order is layout order: "late" comes before "early".
    const std::vector<std::pair<bool, bool>> lockedAfter = {{false, true}, {false, false}, {false, false}};
    // Three calls for two locked holes: the first opens "late", the second "early", and the third
    // finds nothing locked and must change nothing.
    for (size_t i = 0; i < lockedAfter.size(); ++i) {
        ui->UnlockHole();
        EXPECT_EQ(HoleNamed("late").locked, lockedAfter[i].first) << "after unlock " << i + 1;
        EXPECT_EQ(HoleNamed("early").locked, lockedAfter[i].second) << "after unlock " << i + 1;
        // Child object 0 of a hole is the lock overlay, and it has to disappear together with the
        // locked flag.
        EXPECT_EQ(HoleNamed("late").gameObject().GetChild(0)->activeSelf(), lockedAfter[i].first)
            << "overlay";
    }
    TapScrew("s1");
    TapHole("early");
    EXPECT_EQ(ScrewNamed("s1").screwHole, &HoleNamed("early")) << "an unlocked hole takes a screw";
}

// sA (Blue) and sB (Red) pin p1 in holes of their colours; e1 is Blue, e2 Red, both empty.
const char* kColours =
    R"({"planks": [{"id": "p1", "position": [0, 2], "size": [3, 0.6], "markers": [[-1.2, 0], [1.2, 0]]}],
  "holes": [{"id": "hA", "position": [-1.2, 2], "color": "Blue", "pins": ["p1"]},
            {"id": "hB", "position": [1.2, 2], "color": "Red", "pins": ["p1"]},
            {"id": "e1", "position": [-1.5, -3], "color": "Blue"}, {"id": "e2", "position": [1.5, -3], "color": "Red"}],
  "screws": [{"id": "sA", "hole": "hA", "color": "Blue"}, {"id": "sB", "hole": "hB", "color": "Red"}]})";

TEST_F(Boosters, ColourRuleListsWrongScrewsAndFinishesOnTheLastRightPlacement) {
    // One placement, with the length of wrongScrews and the LevelComplete flag expected right
    // after it.
    struct Step {
        const char *screw, *hole;
        size_t wrong;
        bool finished;
    };
    struct Case {
        const char* name;
        bool daily;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"daily, first placement in its own colour", true, {{"sA", "e1", 0, true}}},
        {"daily, wrong then right", true, {{"sA", "e2", 1, false}, {"sA", "e1", 0, true}}},
        {"not daily: no colour bookkeeping", false, {{"sA", "e2", 0, false}, {"sA", "e1", 0, false}}},
    };
    for (const Case& c : cases) {
        // Set on each pass, since the last case needs the flag off again after two daily ones.
        GameConstants::isDailyLevel = c.daily;
        Play(kColours);
        EXPECT_TRUE(controller->wrongScrews.empty()) << c.name;
        // Both screws start in their own colours, so the list is empty from the beginning. That
        // alone must not finish the level; it takes a placement. In the second case sA goes to the
        // Red e2, which lists it, and then to the Blue e1, which empties the list and finishes.
        EXPECT_FALSE(GameConstants::LevelComplete) << c.name << ": not finished at its start";
        for (const Step& s : c.steps) {
            TapScrew(s.screw);
            TapHole(s.hole);
            EXPECT_EQ(controller->wrongScrews.size(), s.wrong)
                << c.name << ", " << s.screw << " to " << s.hole;
            EXPECT_EQ(GameConstants::LevelComplete, s.finished)
                << c.name << ", " << s.screw << " to " << s.hole;
        }
        // sB still pins p1 in these cases, so the level ended through the colours and not because
        // the plank fell.
        if (c.steps.back().finished) {
            EXPECT_GT(Plank("p1").position().y, -4) << "finished with a plank on the board";
        }
    }
}

TEST_F(Boosters, DailyLevelWithThreeWrongScrewsFinishesOnTheThirdRightPlacement) {
    GameConstants::isDailyLevel = true;
    Play(R"({"planks": [{"id": "p1", "position": [0, 2], "size": [3, 0.6], "markers": [[-1.2, 0], [1.2, 0]]},
                        {"id": "p2", "position": [0, 0], "size": [2, 0.6], "markers": [[0, 0]]}],
      "holes": [{"id": "hA", "position": [-1.2, 2], "color": "Red", "pins": ["p1"]},
                {"id": "hB", "position": [1.2, 2], "color": "Blue", "pins": ["p1"]},
                {"id": "hC", "position": [0, 0], "color": "Green", "pins": ["p2"]},
                {"id": "e1", "position": [-2, -3], "color": "Blue"}, {"id": "e2", "position": [0, -3], "color": "Red"},
                {"id": "e3", "position": [2, -3], "color": "Purple"}],
      "screws": [{"id": "sA", "hole": "hA", "color": "Blue"}, {"id": "sB", "hole": "hB", "color": "Red"},
                 {"id": "sC", "hole": "hC", "color": "Purple"}]})");
    // Each screw starts in a hole of another colour (Blue in Red, Red in Blue, Purple in Green),
    // so Play itself lists three before the first tap.
    EXPECT_EQ(controller->wrongScrews.size(), 3u);
    TapScrew("sA");
    TapHole("e1");
    TapScrew("sB");
    TapHole("e2");
    ASSERT_EQ(controller->wrongScrews, std::vector<pf::GameObject*>{&ScrewNamed("sC").gameObject()});
    Seconds(2);  // p1 has fallen through the trigger area: the listed screw keeps the part going
    EXPECT_FALSE(GameConstants::LevelComplete);
    // Both moves are still on record because the level goes on; the finishing placement below is
    // what empties the history.
    EXPECT_EQ(controller->m_moveBuffer.size(), 2u);

    TapScrew("sC");
    TapHole("e3");
    EXPECT_TRUE(GameConstants::LevelComplete);
    EXPECT_GT(Plank("p2").position().y, -4) << "p2 is still on the board";
    EXPECT_TRUE(controller->m_moveBuffer.empty());
}

TEST_F(Boosters, UndoLeavesTheColourBookkeepingAlone) {
    GameConstants::isDailyLevel = true;
    Play(kColours);
    TapScrew("sA");
    TapHole("e2");
    ASSERT_EQ(controller->wrongScrews.size(), 1u);
    controller->UndoMove();
    // sA is back in the Blue hA, its own colour, and still counts as wrong: undo restores the
    // board but touches neither the list nor isWrong.
    EXPECT_EQ(ScrewNamed("sA").screwHole, &HoleNamed("hA"));
    EXPECT_EQ(controller->wrongScrews.size(), 1u) << "listed until it is next placed in its colour";
    EXPECT_TRUE(ScrewNamed("sA").isWrong);
}

}  // namespace
