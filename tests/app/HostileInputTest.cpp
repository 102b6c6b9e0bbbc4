// The program faced with what it did not write: bytes that are not UTF-8 in a stored record, a stand-ins
// file and a file name end in a clear log line and a normal exit, never an abort; the game's own quit
// control ends a headless run the way it ends the window build, saving first.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/RunPlankfall.h"

namespace {

// Tells apart the folders that one test asks for, as when the UTF-8 test takes a new one for each
// case.
int runs = 0;

// Returns an empty folder for one run or for several that share saved data. The data folder is
// made here because Write does not create parent folders.
std::filesystem::path FreshDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    auto dir = std::filesystem::path(::testing::TempDir()) /
               ("plankfall_hostile_" + std::string(info->name()) + "_" + std::to_string(getpid()) + "_" +
                std::to_string(++runs));
    // Process ids come round again, so a folder of the same name may be left from an earlier run,
    // and its saved record would change the result.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "data");
    return dir;
}

// The temporary stream is closed at the end of the statement, so the bytes are on disk before the
// program starts. Binary mode keeps them unchanged.
void Write(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

bool LogSays(const pftest::ProgramRun& r, const std::string& part) {
    for (auto& l : r.Events("log"))
        if (l.value("text", "").find(part) != std::string::npos) return true;
    return false;
}

TEST(HostileInput, BytesThatAreNotUtf8EndInALogLineNotAnAbort) {
    // Neither byte can occur anywhere in valid UTF-8.
    const std::string bad = "\xff\xfe";
    struct Case {
        const char* name;
        int status;
        const char* logged;  // part of a log line of the trace
    };
    const Case cases[] = {
        {"stored record", 0, "cannot be read"},
        {"stand-ins file", 2, "Stand-in settings"},
        {"screenshot file name", 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto dir = FreshDir();
        std::string script = "dump\n", args = "--data-dir " + (dir / "data").string() + " --start GamePlay";
        const std::string name = c.name;
        // The bytes are inside a string, so the JSON is well formed apart from the encoding.
        if (name == "stored record") Write(dir / "data" / "prefs.json", "{\"GameData\": \"" + bad + "\"}");
        if (name == "stand-ins file") {
            // Here the bytes come twice: inside a string, and again where a key should stand,
            // which breaks the JSON syntax too.
            Write(dir / "standins.json", "{\"device\": {\"version\": \"" + bad + "\"}, " + bad + "}");
            args += " --stand-ins " + (dir / "standins.json").string();
        }
        // Replaces the dump script, so the bytes reach the program through a script line and not
        // through a file's content.
        if (name == "screenshot file name")
            script = "screenshot " + (dir / ("shot" + bad + ".png")).string() + "\n";
        pftest::ProgramRun r = pftest::RunPlankfall(script, dir, args);
        EXPECT_EQ(r.status, c.status) << r.err;
        if (c.logged) {
            EXPECT_TRUE(LogSays(r, c.logged)) << r.out;
        }
        // A bad byte must not spoil the trace itself: each line still has its event name.
        for (auto& l : r.lines) EXPECT_TRUE(l.contains("ev"));
        if (c.status == 0) {
            // Each script has one command, so the sum is 1 + 0 for the stored record and 0 + 1 for
            // the screenshot.
            EXPECT_EQ(r.Events("dump").size() + r.Events("screenshot").size(), 1u) << r.out;
        }
    }
}

TEST(HostileInput, QuitControlEndsTheRunAndSavesAsTheWindowBuildDoes) {
    auto dir = FreshDir();
    const std::string args = "--data-dir " + (dir / "data").string() + " --start GamePlay";
    // The jump sets level 7, the value looked for later; back then opens the exit panel that holds
    // QuitButton.
    pftest::ProgramRun r = pftest::RunPlankfall(
        "type LevelNumberField 7\nclick JumpButton\nframes 2\nback\nclick QuitButton\ndump\n", dir, args);
    ASSERT_EQ(r.status, 0) << r.err;
    // The request comes from the game's control and the "quit" event from the driver; both must
    // appear once.
    ASSERT_EQ(r.Events("quit_requested").size(), 1u) << r.out;
    EXPECT_EQ(r.Events("quit").size(), 1u) << "the driver stops as the window loop does";
    EXPECT_TRUE(r.Events("dump").empty()) << "nothing runs after the quit";

    // Same folder and arguments, but a script that only dumps, so the 7 can come only from what
    // the first run stored.
    pftest::ProgramRun again = pftest::RunPlankfall("dump\n", dir, args);
    ASSERT_EQ(again.Events("dump").size(), 1u) << again.err;
    EXPECT_EQ(again.Events("dump")[0]["record"]["currentLevelNo"], 7) << "the quit saved the record";
}

}  // namespace

namespace {

TEST(HostileInput, ClickReachesOnlyWhatATapWould) {
    auto dir = FreshDir();
    // The same control is clicked with the exit panel open and again after StayButton has closed
    // it, so only the cover differs.
    pftest::ProgramRun r =
        pftest::RunPlankfall("back\nclick JumpButton\nclick StayButton\nclick JumpButton\n", dir,
                             "--data-dir " + (dir / "data").string() + " --start GamePlay");
    // A click on a covered control is reported as not accepted and the script goes on, unlike a
    // click on an unknown name, which stops the run with status 2.
    ASSERT_EQ(r.status, 0) << r.err;
    auto clicks = r.Events("click");
    ASSERT_EQ(clicks.size(), 3u) << r.out;
    EXPECT_EQ(clicks[0]["control"], "JumpButton");
    EXPECT_FALSE(clicks[0]["accepted"].get<bool>()) << "the exit panel covers the menu";
    // The empty default makes a missing field fail as well as an empty one.
    EXPECT_NE(clicks[0].value("covered_by", ""), "");
    EXPECT_TRUE(clicks[1]["accepted"].get<bool>());
    EXPECT_TRUE(clicks[2]["accepted"].get<bool>()) << "with the panel gone the control is reached";
}

}  // namespace
