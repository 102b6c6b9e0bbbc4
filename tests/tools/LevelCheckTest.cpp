// The level checker's rules and its verdict on whole files: each broken layout is refused with a
// reason that names the place, and a sound one passes.
#include <gtest/gtest.h>

#include <functional>

#include "tests/tools/CheckerLayouts.h"
#include "tools/LevelCheck.h"

namespace {

using checker_test::OnePlank;
using checker_test::Parse;
using nlohmann::json;

// One broken layout: `edit` changes the sound OnePlank() JSON before it is parsed, so each case
// shows just its difference from that base. A case with an empty `edit` is broken by its `kind`
// alone, as the same plank is sound as a Normal part.
struct RuleCase {
    const char* what;
    PartKind kind;
    std::function<void(json&)> edit;
    const char* reason;  // a part of the expected error
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RuleCase; failures then name the case instead of dumping its bytes.
void PrintTo(const RuleCase& c, std::ostream* os) {
    *os << c.what;
}

class LayoutRules : public ::testing::TestWithParam<RuleCase> {};

// Looks for the reason anywhere in the joined errors, so a case may break further rules as a side
// effect and still pass. The search is off because the rules under test need only the layout.
TEST_P(LayoutRules, RefuseTheBrokenLayoutWithItsReason) {
    const RuleCase& c = GetParam();
    json j = OnePlank();
    c.edit(j);
    CheckOptions options;
    options.runSearch = false;
    PartReport r = CheckLayout(Parse(j), "case.json", c.kind, options);
    std::string all;
    for (auto& e : r.errors) all += e + "\n";
    EXPECT_NE(all.find(c.reason), std::string::npos) << "errors:\n" << all;
}

// Gives a plank of the same size as p1 and without rotation; a case that needs it turned adds
// "rotation" itself. Marker positions are relative to the plank's centre.
json Plank(const char* id, json position, json markers) {
    return {{"id", id}, {"position", position}, {"size", {3.4, 0.6}}, {"markers", markers}};
}

INSTANTIATE_TEST_SUITE_P(
    Checker, LayoutRules,
    ::testing::Values(
        RuleCase{"a hole pins a plank with no marker on it", PartKind::Normal,
                 [](json& j) {
                     // The marker moves from x = -1.4 to -0.7, so nothing of p1 lies on h1 at x =
                     // -1.4, though h1 still lists it in its pins.
                     j["planks"][0]["markers"][0] = {-0.7, 0};
                 },
                 "holes[0] \"h1\": pins plank \"p1\", which has no hole marker on it"},
        RuleCase{"a screwed hole leaves a plank with a marker on it unpinned", PartKind::Normal,
                 [](json& j) {
                     // Turned upright at (1.4, -0.15), p2 has its markers at y = -0.15 + 1.05 =
                     // 0.9 and -0.15 - 1.05 = -1.2, exactly on h2 and h4. Only h4 pins it, so h2,
                     // which holds s2, is the hole to be reported.
                     j["planks"].push_back(Plank("p2", {1.4, -0.15}, {{1.05, 0}, {-1.05, 0}}));
                     j["planks"][1]["rotation"] = 90;
                     j["holes"][3]["pins"] = {"p2"};
                     j["screws"].push_back({{"id", "s3"}, {"hole", "h4"}});
                 },
                 "holes[1] \"h2\": holds a screw and plank \"p2\" has a hole marker on it, but "
                 "the hole does not pin it"},
        RuleCase{"a marker that looks aligned but is not", PartKind::Normal,
                 [](json& j) {
                     // 1.47 is 0.07 beside h2 at 1.4: near enough to look right on screen, yet not
                     // on the hole.
                     j["planks"][0]["markers"][1] = {1.47, 0};
                 },
                 "which looks aligned but is not"},
        RuleCase{"a plank no hole pins", PartKind::Normal,
                 [](json& j) {
                     // The markers land at y = -2.3, where the layout has no hole.
                     j["planks"].push_back(Plank("p2", {0, -2.3}, {{-1.4, 0}, {1.4, 0}}));
                 },
                 "planks[1] \"p2\": no hole pins it"},
        RuleCase{"a coloured screw on a numbered level", PartKind::Normal,
                 [](json& j) { j["screws"][0]["color"] = "Red"; }, "only daily levels use colours"},
        RuleCase{"a trigger area a falling plank enters too high", PartKind::Normal,
                 [](json& j) {
                     // The position is the area's centre, so the top edge is at -6 + 4 / 2 = -4,
                     // above the limit.
                     j["triggerArea"] = {{"position", {0, -6}}, {"size", {60, 4}}};
                 },
                 "keep the top edge below y = -5.73"},
        RuleCase{"a trigger area too narrow to catch swinging planks", PartKind::Normal,
                 [](json& j) {
                     // The top edge, -20 + 10 = -10, is low enough here; it is the width that
                     // fails, as the area reaches only from x = -2 to 2.
                     j["triggerArea"] = {{"position", {0, -20}}, {"size", {4, 20}}};
                 },
                 "fall beside it"},
        RuleCase{"a trigger area thin enough to be skipped", PartKind::Normal,
                 [](json& j) {
                     // Wide and low enough, but only 0.5 high, so a fast plank could be above it
                     // in one physics step and below it in the next.
                     j["triggerArea"] = {{"position", {0, -20}}, {"size", {60, 0.5}}};
                 },
                 "can pass it between two steps"},
        RuleCase{"two holes too close to tap apart", PartKind::Normal,
                 [](json& j) {
                     // h3 is at x = -1.4 on the same height, which gives the distance of 0.50 in
                     // the message.
                     j["holes"].push_back({{"id", "h5"}, {"position", {-0.9, -1.2}}});
                 },
                 "holes[2] \"h3\": only 0.50 from hole \"h5\""},
        RuleCase{"a hole off the board", PartKind::Normal,
                 [](json& j) {
                     j["holes"][3]["position"] = {2.6, -1.2};
                 },
                 "holes[3] \"h4\": at (2.60, -1.20) lies off the board"},
        RuleCase{"a plank reaching off the board", PartKind::Normal,
                 [](json& j) {
                     // Centred on x = 0, a plank 6 long reaches from -3 to 3; the case before
                     // shows that 2.6 is already off the board.
                     j["planks"][0]["size"] = {6, 0.6};
                 },
                 "planks[0] \"p1\": reaches off the board"},
        RuleCase{"a screw resting on another hole's tap target", PartKind::Normal,
                 [](json& j) {
                     // The offset shifts s1 from h1 at (-1.4, 0.9) to (-1.4, -1.0), just 0.2 above
                     // h3 at (-1.4, -1.2), so a tap there could mean either.
                     j["screws"][0]["zOffset"] = {0, -1.9, -0.1};
                 },
                 "screw \"s1\": rests within its tap radius of hole \"h3\""},
        RuleCase{"a daily layout whose screws all start right", PartKind::Daily, [](json&) {},
                 "no screw starts in a hole of another colour"},
        RuleCase{"a daily layout with too few holes of a colour", PartKind::Daily,
                 [](json& j) {
                     // Both screws need a Red hole and only h3 becomes one. The count leaves out
                     // locked holes.
                     j["screws"][0]["color"] = "Red";
                     j["screws"][1]["color"] = "Red";
                     j["holes"][2]["color"] = "Red";
                 },
                 "2 Red screws but 1 unlocked Red holes"},
        RuleCase{"a hole so high that a screw lifted from it rises under the HUD", PartKind::Normal,
                 [](json& j) {
                     // The lift adds 2 units: 1.6 + 2 = 3.6, while the highest hole allowed ends
                     // at 3.5.
                     j["holes"][3]["position"] = {1.4, 1.6};
                 },
                 "holes[3] \"h4\": at y = 1.60, a screw lifted from it rises to y = 3.60, under "
                 "the HUD (keep holes at or below y = 1.50)"},
        RuleCase{"a cage layout without its dog and win particle", PartKind::Cage, [](json&) {},
                 "dog: a cage layout needs the dog to free"}));

// Runs with the default options, so the search takes part and the solution can be checked too.
TEST(Checker, PassesASoundLayoutAndReportsItsSolution) {
    PartReport r = CheckLayout(Parse(OnePlank()), "one_plank.json", PartKind::Normal);
    EXPECT_TRUE(r.ok()) << (r.errors.empty() ? "" : r.errors[0]);
    EXPECT_TRUE(r.warnings.empty());
    ASSERT_TRUE(r.search.solved);
    EXPECT_EQ(r.search.moves.size(), 2u);
    ASSERT_EQ(r.solution.size(), 2u);
    // The first screw goes to a spare hole; once the plank hangs from the other end, over the spare hole
    // beneath it, the second goes where the first was.
    EXPECT_TRUE(r.solution[0][2] == "h3" || r.solution[0][2] == "h4") << r.solution[0][2];
    // In a solution row, index 1 is the hole the screw leaves and index 2 the hole it goes to.
    EXPECT_EQ(r.solution[1][2], r.solution[0][1]);
    EXPECT_GT(r.search.maxSettleFrames, 0);
}

TEST(Checker, KeepsALiftedScrewBelowTheHud) {
    // The highest hole allowed: lifted by the controller's 2 units, the screw's head just clears the
    // badges; a hair higher is refused.
    EXPECT_FLOAT_EQ(HighestHoleY(), 1.5f);
    // 1.5 has an exact binary form, so it passes through the JSON unchanged and tests the limit
    // itself; 1.52 is the nearest step beyond it.
    for (float y : {1.5f, 1.52f}) {
        json j = OnePlank();
        j["holes"][3]["position"] = {1.4, y};
        CheckOptions options;
        options.runSearch = false;
        PartReport r = CheckLayout(Parse(j), "case.json", PartKind::Normal, options);
        bool refused = false;
        // Only the HUD error is looked for, so another complaint about the moved hole would not
        // change the result.
        for (auto& e : r.errors) refused |= e.find("under the HUD") != std::string::npos;
        EXPECT_EQ(refused, y > 1.5f) << y;
    }
}

// The base layout's 60 s is cut to 10. The least time follows from the solution found: 2 moves at
// 4 s each, doubled, is 16 s, so this error depends on the search having run.
TEST(Checker, RefusesAPartTooShortForItsSolution) {
    json j = OnePlank();
    j["levelTime"] = 10;
    PartReport r = CheckLayout(Parse(j), "short.json", PartKind::Normal);
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_EQ(r.errors[0],
              "levelTime: 10 s is short for the 2 moves of the solution; give it at least 16 s (4 s a move, "
              "twice over)");
}

// The area spans x = 35 to 45, far to the side of a plank that hangs around x = 0, though its top
// edge at y = -10 is low enough.
TEST(Checker, ReportsAPartWhosePlanksMissTheTriggerArea) {
    json j = OnePlank();
    j["triggerArea"] = {{"position", {40, -20}}, {"size", {10, 20}}};
    PartReport r = CheckLayout(Parse(j), "aside.json", PartKind::Normal);
    std::string all;
    for (auto& e : r.errors) all += e + "\n";
    EXPECT_NE(all.find("the trigger area is not where the planks fall"), std::string::npos) << all;
}

// Exactly one error is expected for each file, so a layout that fails to load must not gather rule
// or search errors on top. The loader's message starts with the file name; the search's does not.
TEST(Checker, RefusesTheTestFilesWithTheirReasons) {
    struct FileCase {
        const char* file;
        const char* error;
    } cases[] = {{"checker_malformed.json", "checker_malformed.json: screws[1].hole: unknown hole \"h9\""},
                 {"checker_unsolvable.json", "unsolvable: no sequence of moves frees every plank"}};
    for (const FileCase& c : cases) {
        PartReport r = CheckPart(checker_test::Data(c.file));
        EXPECT_FALSE(r.ok()) << c.file;
        ASSERT_EQ(r.errors.size(), 1u) << c.file;
        EXPECT_EQ(r.errors[0], c.error);
    }
}

// The last path has "daily" in its file name but no such folder, and must stay Normal; hard parts
// are Normal as well.
TEST(Checker, TellsThePartKindByItsFolder) {
    struct KindCase {
        const char* path;
        PartKind kind;
    } cases[] = {{"assets/levels/daily/daily_01.json", PartKind::Daily},
                 {"assets/levels/cage/cage_02.json", PartKind::Cage},
                 {"assets/levels/hard/level_003.json", PartKind::Normal},
                 {"daily_like_name.json", PartKind::Normal}};
    for (const KindCase& c : cases) EXPECT_EQ(KindOfPath(c.path), c.kind) << c.path;
}

}  // namespace
