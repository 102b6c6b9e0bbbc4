// The headless driver as a program: a script plays a layout to the end, the same script gives the same
// dumps, and a bad line stops the run with status 2.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/headless/ScriptDriver.h"
#include "tests/support/RunPlankfall.h"

namespace {

// Goes into the folder name in RunScript, so the two runs of SameScriptSameDumps, which share a
// test and a process, still get separate data folders.
int runs = 0;

// Unique per test and process: CTest runs tests side by side.
pftest::ProgramRun RunScript(const std::string& script) {
    // Set only while a test is running, so RunScript must be called from inside a test. For the
    // parameterised suite the name is "Cases/HeadlessDriverRefuses"; its slash puts those folders
    // one level deeper.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string dir = (std::filesystem::temp_directory_path() /
                       ("plankfall_driver_" + std::string(info->test_suite_name()) + "_" +
                        std::to_string(getpid()) + "_" + std::to_string(++runs)))
                          .string();
    return pftest::RunPlankfall(script, dir, "--data-dir " + dir + "/data");
}

std::vector<nlohmann::json> Lines(const pftest::ProgramRun& r, const std::string& ev) {
    return r.Events(ev);
}

const std::string kLevel = std::string(PLANKFALL_TEST_DATA) + "/levels/two_screws.json";

TEST(HeadlessDriver, ScriptPlaysALayoutToTheEnd) {
    // Each pair of taps is one move: the first lifts a screw, the second puts it down, hence two
    // lifts and two placements below. The last wait gives the plank time to fall before the dump
    // reads the end state.
    pftest::ProgramRun r = RunScript(
        "load " + kLevel + "\ntapw -1.2 1\ntapw -1.5 -3\nwait 1\ntapw 1.2 1\ntapw 1.5 -3\nwait 3\ndump\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Lines(r, "screw_lifted").size(), 2u);
    EXPECT_EQ(Lines(r, "screw_placed").size(), 2u);
    EXPECT_EQ(Lines(r, "part_finished").size(), 1u);
    EXPECT_FALSE(Lines(r, "sound").empty());
    EXPECT_FALSE(Lines(r, "haptic").empty());
    EXPECT_FALSE(Lines(r, "particle").empty());
    auto dumps = Lines(r, "dump");
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_TRUE(dumps[0]["flags"]["LevelComplete"].get<bool>());
    EXPECT_TRUE(dumps[0]["board"]["planks"][0]["fallen"].get<bool>());
}

TEST(HeadlessDriver, SameScriptSameDumps) {
    std::string script =
        "load " + std::string(PLANKFALL_TEST_DATA) +
        "/levels/large_board.json\nwait 0.5\ndump\ntapw -1.8 3.4\ntapw 0.2 -2.4\nwait 2\ndump\n";
    pftest::ProgramRun a = RunScript(script), b = RunScript(script);
    ASSERT_EQ(a.status, 0) << a.err;
    auto da = Lines(a, "dump"), db = Lines(b, "dump");
    // Without this count, two runs that printed no dumps would compare equal and the test would
    // pass.
    ASSERT_EQ(da.size(), 2u);
    // The calendar clock starts from the machine's time unless a script sets it.
    for (auto* dumps : {&da, &db})
        for (auto& d : *dumps) d.erase("clock");
    // The first dump compares the loaded board, the second the state after two taps and two
    // seconds of play. A second run that stopped early would also fail here, through its shorter
    // list.
    EXPECT_EQ(da, db);
}

// One refused script line, and a part of the error text it must give; the text is searched for,
// not compared whole.
struct BadLine {
    const char* line;
    const char* message;
};

class HeadlessDriverRefuses : public ::testing::TestWithParam<BadLine> {};

TEST_P(HeadlessDriverRefuses, StopsAtTheLineWithStatusTwo) {
    pftest::ProgramRun r = RunScript(std::string("frames 1\n") + GetParam().line + "\ndump\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(":2: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(GetParam().message), std::string::npos) << r.err;
    EXPECT_TRUE(Lines(r, "dump").empty()) << "nothing after the bad line runs";
}

// The first clock case has the right form but names a day that does not exist, since 2023 is not a
// leap year. "+-5" has the plus of a relative step, but a negative amount.
INSTANTIATE_TEST_SUITE_P(Cases, HeadlessDriverRefuses,
                         ::testing::Values(BadLine{"jump 3", "unknown command \"jump\""},
                                           BadLine{"wait soon", "\"soon\" is not a number"},
                                           BadLine{"tap 10", "expected 2 arguments"},
                                           BadLine{"frames -4", "N must be from 0"},
                                           BadLine{"focus maybe", "expected on or off"},
                                           BadLine{"click NoSuchButton", "no control named"},
                                           BadLine{"load /nonexistent.json", "cannot read"},
                                           BadLine{"clock 2023-02-29T09:30:00", "not a date and time"},
                                           BadLine{"clock tomorrow", "not a date and time"},
                                           BadLine{"clock +-5", "up to 1e9 seconds ahead"}));

}  // namespace

namespace {

// Calls the splitter directly, without starting the program.
TEST(HeadlessDriver, WordsOfALineAreSplitAtAnyWhiteSpace) {
    using W = std::vector<std::string>;
    // The leading form feed yields no empty first word, and the number stays text with its zeros
    // kept.
    EXPECT_EQ(pf::ScriptDriver::Words("\fframes 0000009518053"), (W{"frames", "0000009518053"}));
    // A run of mixed white space counts as one gap, and everything from the # on is dropped.
    EXPECT_EQ(pf::ScriptDriver::Words("\v\t wait  1 # later"), (W{"wait", "1"}));
    EXPECT_EQ(pf::ScriptDriver::Words("# only a comment"), W{});
}

}  // namespace
