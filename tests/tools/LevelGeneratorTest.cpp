// Our level generator: the same plan and seed give the same file, and what it makes keeps the layout
// rules for every kind of part (the search is the checker's business).
#include <gtest/gtest.h>

#include "tools/GenerateCommand.h"
#include "tools/LayoutWriter.h"
#include "tools/LevelCheck.h"

namespace {

struct PlanCase {
    const char* set;
    int level;
};

class GeneratedLayouts : public ::testing::TestWithParam<PlanCase> {};

TEST_P(GeneratedLayouts, KeepTheRulesAndComeOutTheSameForASeed) {
    const PlanCase& c = GetParam();
    LevelPlan plan = PlanFor(c.set, c.level);
    std::optional<LevelLayout> made;
    uint64_t seed = 1;
    for (; seed < 50 && !made; ++seed) made = GenerateLayout(plan.params, seed);
    ASSERT_TRUE(made) << "no seed fits";
    std::string text = LayoutJsonText(*made);
    EXPECT_EQ(LayoutJsonText(*GenerateLayout(plan.params, seed - 1)), text);

    LevelLayout read = ParseLevel(text, "generated.json");
    EXPECT_EQ(read.planks.size(), static_cast<size_t>(plan.params.planks + plan.params.hanging));
    std::vector<std::string> errors, warnings;
    CheckLayoutRules(read, plan.params.kind, errors, warnings);
    EXPECT_TRUE(errors.empty()) << errors[0] << "\n" << text;
    EXPECT_TRUE(warnings.empty()) << warnings[0] << "\n" << text;
    EXPECT_EQ(LayoutJsonText(read), text) << "the written numbers read back the same";
}

INSTANTIATE_TEST_SUITE_P(Checker, GeneratedLayouts,
                         ::testing::Values(PlanCase{"easy", 2}, PlanCase{"easy", 25}, PlanCase{"hard", 30},
                                           PlanCase{"hard", 60}, PlanCase{"cage", 3}, PlanCase{"daily", 8}),
                         [](const auto& info) {
                             return std::string(info.param.set) + std::to_string(info.param.level);
                         });

// The ramp brings in its ideas one at a time: on an idea's level exactly one piece of it appears where the
// level before had none and nothing else new comes with it, and the two levels after are a breather (no
// more planks than the ramp gave the idea's level).
TEST(Ramp, BringsInOneIdeaAtATimeWithABreatherAfterEach) {
    auto pieces = [](const GenParams& p) {
        return std::vector<int>{p.covered, p.shared,        p.threeMarker, p.lockedEmpty,
                                p.hanging, p.lockedScrewed, p.decoys};
    };
    for (const char* set : {"easy", "hard"}) {
        const std::vector<Idea>& ideas = Ideas();
        for (size_t k = 1; k < ideas.size(); ++k) {
            int n = ideas[k].level;
            GenParams before = PlanFor(set, n - 1).params, at = PlanFor(set, n).params;
            std::vector<int> b = pieces(before), a = pieces(at);
            // The hard parts have a hole under a plank from level 2 on.
            size_t idea = k - 1;
            EXPECT_EQ(b[idea], std::string(set) == "hard" && idea == 0 ? 1 : 0) << set << " " << n;
            EXPECT_EQ(a[idea] - b[idea], 1) << set << " " << n << ": " << ideas[k].what;
            for (size_t other = idea + 1; other < a.size(); ++other)
                EXPECT_EQ(a[other], 0) << set << " " << n << ": a later idea came early";
            for (int after : {n + 1, n + 2})
                EXPECT_LE(PlanFor(set, after).params.planks, at.planks) << set << " " << after;
        }
        EXPECT_GT(PlanFor(set, 100).params.planks, PlanFor(set, 1).params.planks);
    }
}

// The bands refuse a part whose measures miss its place on the curve: a losing first move on a teaching
// level, no dead ends or no losing first move where the ramp asks for them, a random player who wins too
// often late on. The breathers after a new idea ask for nothing.
TEST(Bands, RefuseAPartThatMissesItsPlaceOnTheCurve) {
    Difficulty calm;
    calm.shortest = 6;
    calm.firstMoves = 12;
    calm.randomWin = 1;
    calm.dropperWin = 1;
    Difficulty tricky = calm;
    tricky.losingFirstMoves.resize(2);
    tricky.deadShare = 0.2;
    tricky.randomWin = 0.3;
    Difficulty steady = calm;  // hard to win at random, yet no dead end
    steady.randomWin = 0.3;
    struct Case {
        const char* set;
        int level;
        const Difficulty& d;
        const char* miss;
    };
    const Case cases[] = {
        {"easy", 1, calm, ""},
        {"easy", 5, tricky, "2 first moves lose where none may"},
        {"hard", 10, tricky, "2 first moves lose where none may"},
        {"hard", 30, calm, "dead ends 0% of the boards, under the band's 1%"},
        {"hard", 30, tricky, ""},
        {"hard", 34, calm, ""},  // the breather after the hanging planks
        {"cage", 8, calm, "dead ends 0% of the boards, under the band's 1%"},
        {"daily", 2, tricky, "2 first moves lose where none may"},
        {"daily", 9, calm, "the random player wins 100%, outside 0% to 92%"},
        {"daily", 10, calm, "dead ends 0% of the boards, under the band's 1%"},
        {"daily", 30, calm, "dead ends 0% of the boards, under the band's 1%"},
        {"daily", 14, steady, "dead ends 0% of the boards, under the band's 1%"},
        {"daily", 15, steady, ""},  // on the breather after the locked screws
    };
    for (const Case& c : cases)
        EXPECT_EQ(BandMiss(BandFor(c.set, c.level), c.d), c.miss) << c.set << " " << c.level;
    Difficulty opensWell = tricky;
    opensWell.losingFirstMoves.clear();
    EXPECT_EQ(BandMiss(BandFor("hard", 46), opensWell), "no first move loses");
    EXPECT_EQ(BandMiss(BandFor("hard", 47), opensWell), "") << "odd levels need no losing first move";
    EXPECT_EQ(BandMiss(BandFor("cage", 10), opensWell), "") << "nor cage levels";
    EXPECT_EQ(BandMiss(BandFor("daily", 30), opensWell), "") << "nor daily levels";
    Difficulty easyWin = tricky;
    easyWin.randomWin = 0.8;
    EXPECT_EQ(BandMiss(BandFor("hard", 100), easyWin), "the random player wins 80%, outside 0% to 60%");
}

TEST(LevelTime, AllowsEightSecondsAMoveAtLeast) {
    for (int moves : {1, 5, 12, 30}) {
        EXPECT_GE(LevelTimeFor("easy", moves), LevelTimeNeeded(moves));
        EXPECT_GE(LevelTimeFor("hard", moves), LevelTimeNeeded(moves));
    }
    EXPECT_EQ(LevelTimeNeeded(10), 80);
}

}  // namespace
