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
    EXPECT_EQ(read.planks.size(), static_cast<size_t>(plan.params.planks));
    std::vector<std::string> errors, warnings;
    CheckLayoutRules(read, plan.params.kind, errors, warnings);
    EXPECT_TRUE(errors.empty()) << errors[0] << "\n" << text;
    EXPECT_TRUE(warnings.empty()) << warnings[0] << "\n" << text;
    EXPECT_EQ(LayoutJsonText(read), text) << "the written numbers read back the same";
}

INSTANTIATE_TEST_SUITE_P(Checker, GeneratedLayouts,
                         ::testing::Values(PlanCase{"easy", 2}, PlanCase{"easy", 25}, PlanCase{"hard", 30},
                                           PlanCase{"cage", 3}, PlanCase{"daily", 8}),
                         [](const auto& info) {
                             return std::string(info.param.set) + std::to_string(info.param.level);
                         });

TEST(LevelTime, AllowsEightSecondsAMoveAtLeast) {
    for (int moves : {1, 5, 12, 30}) {
        EXPECT_GE(LevelTimeFor("easy", moves), LevelTimeNeeded(moves));
        EXPECT_GE(LevelTimeFor("hard", moves), LevelTimeNeeded(moves));
    }
    EXPECT_EQ(LevelTimeNeeded(10), 80);
}

}  // namespace
