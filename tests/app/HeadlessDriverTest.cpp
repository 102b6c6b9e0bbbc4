// The headless driver as a program: a script plays a layout to the end, the same script gives the same
// dumps, and a bad line stops the run with status 2.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/headless/ScriptDriver.h"
#include "tests/platform/storage/TempDir.h"
#include "tests/support/RunPlankfall.h"

namespace {

// Counts the runs of this process. RunScript raises it before use, so the two runs of
// SameScriptSameDumps get different folders and the second does not start from data the first left
// behind.
int runs = 0;

// Unique per test and process: CTest runs tests side by side.
pftest::ProgramRun RunScript(const std::string& script) {
    // current_test_info() is null outside a running test, so RunScript belongs in test bodies. For
    // the parameterized tests the suite name is Cases/HeadlessDriverRefuses, and its slash makes
    // the path one folder deeper.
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

// Four taps in two pairs: the first of a pair lifts a screw, the second puts it down elsewhere,
// hence two lifted and two placed events. The last wait gives the freed plank time to fall before
// the dump reads its state.
TEST(HeadlessDriver, ScriptPlaysALayoutToTheEnd) {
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
    // Two dumps are required, one before the taps and one after, so the comparison below cannot
    // pass on two empty lists. A second run that stops short of its last dump fails there too,
    // because its list is shorter.
    ASSERT_EQ(da.size(), 2u);
    // The calendar clock starts from the machine's time unless a script sets it.
    for (auto* dumps : {&da, &db})
        for (auto& d : *dumps) d.erase("clock");
    EXPECT_EQ(da, db);
}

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

// Some of these lines are well formed and fail on their value: 2023 is not a leap year, so it has
// no February 29, and -4 is a number but below 0. "clock +-5" must be refused for its offset, not
// as a date like "clock tomorrow".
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

TEST(HeadlessDriver, WordsOfALineAreSplitAtAnyWhiteSpace) {
    using W = std::vector<std::string>;
    // The leading form feed yields no empty first word, and the number stays text, so its leading
    // zeros are kept.
    EXPECT_EQ(pf::ScriptDriver::Words("\fframes 0000009518053"), (W{"frames", "0000009518053"}));
    EXPECT_EQ(pf::ScriptDriver::Words("\v\t wait  1 # later"), (W{"wait", "1"}));
    EXPECT_EQ(pf::ScriptDriver::Words("# only a comment"), W{});
}

}  // namespace

namespace {

// A file that cannot be opened gives an empty string rather than an error, so a deleted save shows
// up as a difference from the text read earlier.
std::string FileText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

// A headless run never writes into the window's save folder: its default data folder lies apart, the
// save folder named as --data-dir (also with a trailing separator) is refused before anything runs, and
// a copy of it replays the player's game.
TEST(HeadlessDriver, KeepsAwayFromThePlayersSaveAndReplaysACopyOfIt) {
    pftest::TempDir home;
    const std::filesystem::path save = home / ".local/share/plankfall/plankfall";
    std::filesystem::create_directories(save);
    // The record is JSON text stored as a string inside the outer JSON, hence the two dump()
    // calls.
    const std::string record = nlohmann::json{{"currentLevelNo", 7}, {"Coins", 123}}.dump();
    std::ofstream(save / "prefs.json") << nlohmann::json{{"GameData", record}}.dump();
    const std::string saved = FileText(save / "prefs.json");
    // With XDG_DATA_HOME unset, both default folders come from HOME, so they lie inside the
    // temporary folder and not in the home of whoever runs the test.
    const std::string env = "-u XDG_DATA_HOME HOME=" + home.path().string();
    // A save moment (focus off) in every run: whatever the run writes, it writes now.
    const std::string script = "wait 5\nfocus off\nfocus on\ndump\n";

    pftest::ProgramRun byDefault = pftest::RunPlankfall(script, home / "run1", "", 0, env);
    ASSERT_EQ(byDefault.status, 0) << byDefault.err;
    EXPECT_TRUE(std::filesystem::exists(home / ".local/share/plankfall-headless/prefs.json"));
    ASSERT_EQ(byDefault.Events("dump").size(), 1u);
    EXPECT_EQ(byDefault.Events("dump")[0]["record"]["currentLevelNo"], 1) << "a fresh game, not the player's";

    // Three spellings of one folder. The last goes through "..", so comparing the path text alone
    // would miss it.
    const std::vector<std::string> saveNames = {
        save.string(), save.string() + "/",
        (home / ".local/share/plankfall/../plankfall/plankfall").string()};
    for (const std::string& dir : saveNames) {
        SCOPED_TRACE(dir);
        pftest::ProgramRun refused = pftest::RunPlankfall(script, home / "run2", "--data-dir " + dir, 0, env);
        EXPECT_EQ(refused.status, 2);
        EXPECT_NE(refused.err.find("is the window's save folder"), std::string::npos) << refused.err;
        EXPECT_TRUE(refused.lines.empty());
    }
    EXPECT_EQ(FileText(save / "prefs.json"), saved);
    // The byte comparison covers prefs.json; the listing also catches a new file beside it, such
    // as a backup.
    std::vector<std::string> files;
    for (auto& e : std::filesystem::directory_iterator(save)) files.push_back(e.path().filename().string());
    EXPECT_EQ(files, std::vector<std::string>{"prefs.json"});

    const std::filesystem::path copy = home / "save-copy";
    std::filesystem::copy(save, copy, std::filesystem::copy_options::recursive);
    pftest::ProgramRun replay =
        pftest::RunPlankfall(script, home / "run3", "--data-dir " + copy.string(), 0, env);
    ASSERT_EQ(replay.status, 0) << replay.err;
    ASSERT_EQ(replay.Events("dump").size(), 1u);
    EXPECT_EQ(replay.Events("dump")[0]["record"]["currentLevelNo"], 7);
    EXPECT_EQ(replay.Events("dump")[0]["record"]["Coins"], 123);
    EXPECT_EQ(FileText(save / "prefs.json"), saved);
}
