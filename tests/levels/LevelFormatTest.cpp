// Layout files: what is refused, and with which message.
#include <gtest/gtest.h>

#include "levels/LevelLayout.h"

namespace {

// The base of the refusal cases, each of which swaps one fragment of this text. Changing the
// wording or spacing here can leave a case with nothing to replace.
const std::string kGood = R"({
  "levelTime": 90,
  "planks": [{"id": "p1", "position": [0, 1], "size": [3, 0.6], "markers": [[-1.2, 0], [1.2, 0]]}],
  "holes": [{"id": "h1", "position": [-1.2, 1], "pins": ["p1"]}, {"id": "h2", "position": [1.2, 1], "pins": ["p1"]},
            {"id": "h3", "position": [0, -2], "locked": true, "color": "Red"}],
  "screws": [{"id": "s1", "hole": "h1"}, {"id": "s2", "hole": "h2", "zOffset": [0, 0, -0.2]}]
})";

// Covers given and default values side by side: s2 states its zOffset, while s1 has none and must
// get -0.1 in z.
TEST(LevelFormat, ReadsEveryField) {
    LevelLayout l = ParseLevel(kGood, "good.json");
    EXPECT_EQ(l.levelTime, 90);
    ASSERT_EQ(l.planks.size(), 1u);
    EXPECT_EQ(l.planks[0].markers.size(), 2u);
    ASSERT_EQ(l.holes.size(), 3u);
    EXPECT_TRUE(l.holes[2].locked);
    EXPECT_EQ(l.holes[2].color, NutColor::Red);
    EXPECT_EQ(l.screws[1].zOffset, (pf::Vec3{0, 0, -0.2f}));
    EXPECT_EQ(l.screws[0].zOffset, (pf::Vec3{0, 0, -0.1f})) << "default offset";
}

// One edit to the good layout and a part of the message it must cause, so a refusal can be traced
// to that edit.
struct BadCase {
    const char* what;
    std::string from, to;  // replaced in the good layout
    const char* message;   // expected in the error
};

class LevelRefused : public ::testing::TestWithParam<BadCase> {};

TEST_P(LevelRefused, NamesTheFileAndThePlace) {
    const BadCase& c = GetParam();
    std::string text = kGood;
    auto at = text.find(c.from);
    // Without this check a fragment that no longer occurs would leave the layout good, and the
    // case would fail for a misleading reason.
    ASSERT_NE(at, std::string::npos) << c.what;
    text.replace(at, c.from.size(), c.to);
    try {
        ParseLevel(text, "broken.json");
        FAIL() << c.what << ": accepted";
    } catch (const LevelError& e) {
        std::string msg = e.what();
        // The message must begin with the file name given to ParseLevel, while the place and cause
        // may stand anywhere behind it.
        EXPECT_EQ(msg.rfind("broken.json: ", 0), 0u) << msg;
        EXPECT_NE(msg.find(c.message), std::string::npos) << c.what << ": " << msg;
    }
}

// find takes the first match, so a repeated fragment needs its surroundings: the pins of the first
// hole are told apart by the start of h2 behind them. Of the two large numbers, 1e30 fits a double
// and fails the range check, while 1e99999 does not fit and counts as invalid JSON.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelRefused,
    ::testing::Values(
        BadCase{"unknown hole", R"("hole": "h1")", R"("hole": "h9")", "screws[0].hole: unknown hole \"h9\""},
        BadCase{"a hole holding two screws", R"("hole": "h2")", R"("hole": "h1")",
                "screws[1].hole: hole \"h1\" already"},
        BadCase{"a screw in two holes", R"("hole": "h1")", R"("hole": ["h1", "h3"])",
                "screws[0].hole: a screw sits in exactly one hole"},
        BadCase{"the same screw twice", R"("id": "s2")", R"("id": "s1")", "screws[1].id: duplicate id"},
        BadCase{"unknown plank", R"("pins": ["p1"]}, {"id": "h2")", R"("pins": ["p7"]}, {"id": "h2")",
                "holes[0].pins: unknown plank"},
        BadCase{"pins without a screw", R"("locked": true,)", R"("locked": true, "pins": ["p1"],)",
                "holes[2].pins: a hole without a screw"},
        BadCase{"wrong type", R"("levelTime": 90)", R"("levelTime": "90")", "levelTime: expected an integer"},
        BadCase{"bad colour", R"("color": "Red")", R"("color": "Pink")", "holes[2].color: unknown colour"},
        BadCase{"missing list", R"("screws": [)", R"("bolts": [)", "missing \"screws\""},
        BadCase{"not a number", R"("position": [0, -2])", R"("position": [0, null])",
                "holes[2].position[1]: expected a number"},
        BadCase{"huge coordinate", R"("position": [0, -2])", R"("position": [0, 1e30])",
                "number out of range"},
        BadCase{"number beyond a double", R"("position": [0, -2])", R"("position": [0, 1e99999])",
                "not valid JSON"},
        BadCase{"truncated", R"("zOffset": [0, 0, -0.2]}])", R"("zOffset": [0, 0)", "not valid JSON"},
        BadCase{"nested too deep", R"("levelTime": 90)",
                R"("x": [[[[[[[[[[[[[[[[1]]]]]]]]]]]]]]]], "levelTime": 90)", "nested deeper"}));

TEST(LevelFormat, RefusesTooLargeText) {
    std::string text = kGood;
    // The padding, 300 * 1024 = 307200 characters, goes in as a proper member behind the opening
    // brace, so the text is still well-formed JSON.
    text.insert(1, "\"pad\": \"" + std::string(300 * 1024, 'x') + "\",");
    EXPECT_THROW(ParseLevel(text, "big.json"), LevelError);
}

// A file that cannot be opened must come out as the same exception type as a bad layout, so one
// handler serves both.
TEST(LevelFormat, MissingFileIsALevelError) {
    EXPECT_THROW(LoadLevelFile("/nonexistent/level.json"), LevelError);
}

}  // namespace
