// The checker's move search through the real controller and physics: the order of moves that a layout
// forces, the colour rule of daily parts, and move lists that replay to the same finish.
#include <gtest/gtest.h>

#include "tests/tools/CheckerLayouts.h"
#include "tools/LevelSearch.h"

namespace {

using checker_test::OnePlank;
using checker_test::Parse;
using nlohmann::json;

// Plays the moves as the driver script does, each after its wait plus `extra` frames (a player who
// waits longer), and tells whether the part finished.
bool Replays(const LevelLayout& layout, PartKind kind, const SearchResult& r, int extra = 0) {
    BoardSim sim(layout, kind);
    for (const MoveStep& m : r.moves) {
        sim.Frames(m.waitFrames + extra);
        if (!sim.Move(m.screw, m.to)) return false;
    }
    sim.Frames(r.finishFrames + 1);
    return sim.Finished();
}

TEST(LevelSearch, FindsTheOnlyOrderThatWorks) {
    // h1 is locked: once its screw leaves, nothing can go back, so s2 must free h2 for it first.
    json j = OnePlank();
    j["holes"][0]["locked"] = true;
    j["holes"].erase(3);
    LevelLayout l = Parse(j);
    SearchResult r = SolvePart(l, PartKind::Normal);
    ASSERT_TRUE(r.solved) << r.reason;
    ASSERT_EQ(r.moves.size(), 2u);
    EXPECT_EQ(l.screws[r.moves[0].screw].id, "s2");
    EXPECT_EQ(l.holes[r.moves[1].to].id, "h2") << "s1 goes where s2 was";
    EXPECT_TRUE(Replays(l, PartKind::Normal, r));
    EXPECT_TRUE(Replays(l, PartKind::Normal, r, 600))
        << "the boards are at rest: waiting longer changes nothing";
}

TEST(LevelSearch, MeasuresTheFirstMoveThatLosesAndThePlayersItCatches) {
    // With h1 locked, taking s1 out first leaves s2 nowhere to go: a dead end one move in.
    json j = OnePlank();
    j["holes"][0]["locked"] = true;
    j["holes"].erase(3);
    LevelLayout l = Parse(j);
    Difficulty d = MeasurePart(l, PartKind::Normal);
    ASSERT_TRUE(d.reason.empty()) << d.reason;
    EXPECT_TRUE(d.complete);
    EXPECT_EQ(d.shortest, 2);
    EXPECT_EQ(d.firstMoves, 2);
    ASSERT_EQ(d.losingFirstMoves.size(), 1u);
    EXPECT_EQ(l.screws[d.losingFirstMoves[0].screw].id, "s1");
    EXPECT_GT(d.deadBoards, 0);
    EXPECT_GT(d.randomWin, 0.3);
    EXPECT_LT(d.randomWin, 0.7) << "half the players pick the losing move";
    Difficulty again = MeasurePart(l, PartKind::Normal);
    EXPECT_EQ(again.randomWin, d.randomWin) << "seeded: the same rates every run";
    EXPECT_EQ(again.dropperWin, d.dropperWin);

    Difficulty open = MeasurePart(Parse(OnePlank()), PartKind::Normal);
    EXPECT_TRUE(open.losingFirstMoves.empty());
    EXPECT_EQ(open.deadBoards, 0);
    EXPECT_EQ(open.randomWin, 1.0) << "with a spare hole for each screw nothing loses";
    EXPECT_EQ(open.dropperWin, 1.0);
}

TEST(LevelSearch, SortsTheColoursOfADailyPart) {
    // Blue s1 sits in the Red hole and Red s2 in the Blue one; the Green hole is the only spare.
    json j = OnePlank();
    j["holes"][0]["color"] = "Red";
    j["holes"][1]["color"] = "Blue";
    j["holes"][2]["color"] = "Green";
    j["holes"].erase(3);
    j["screws"][0]["color"] = "Blue";
    j["screws"][1]["color"] = "Red";
    LevelLayout l = Parse(j);
    SearchResult r = SolvePart(l, PartKind::Daily);
    ASSERT_TRUE(r.solved) << r.reason;
    EXPECT_EQ(r.moves.size(), 3u);
    EXPECT_TRUE(Replays(l, PartKind::Daily, r));
    SearchResult plain = SolvePart(l, PartKind::Normal);
    EXPECT_FALSE(plain.solved) << "played as a numbered level, the colours never match";
}

TEST(LevelSearch, StopsAtItsStateBudget) {
    SearchOptions o;
    o.maxStates = 1;
    SearchResult r = SolvePart(Parse(OnePlank()), PartKind::Normal, o);
    EXPECT_FALSE(r.solved);
    EXPECT_EQ(r.reason, "no solution within 1 states (search stopped)");
}

TEST(LevelSearch, WritesADriverScriptOfTheMoves) {
    LevelLayout l = Parse(OnePlank());
    SearchOptions o;
    SearchResult r = SolvePart(l, PartKind::Normal, o);
    ASSERT_TRUE(r.solved);
    std::string script = ScriptOfSolution(l, "one_plank.json", o, r);
    EXPECT_EQ(script.rfind("# ", 0), 0u);
    EXPECT_NE(
        script.find("\nload one_plank.json\nframes " + std::to_string(r.moves[0].waitFrames) + "\ntapw "),
        std::string::npos)
        << script;
    EXPECT_NE(script.find("\ndump\n"), std::string::npos);
    size_t taps = 0;
    for (size_t at = script.find("tapw "); at != std::string::npos; at = script.find("tapw ", at + 1)) ++taps;
    EXPECT_EQ(taps, 2 * r.moves.size());
}

}  // namespace
