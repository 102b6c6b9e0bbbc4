// The headless driver as a program: a script plays a layout to the end, the same script gives the same
// dumps, and a bad line stops the run with status 2.
#include <gtest/gtest.h>

#include <array>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct RunResult {
    int status;
    std::string out, err;
};

int runs = 0;

RunResult RunScript(const std::string& script) {
    // Unique per test and process: CTest runs tests side by side.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string dir = ::testing::TempDir() + "plankfall_driver_" + info->test_suite_name() + "_" +
                      std::to_string(getpid()) + "_" + std::to_string(++runs);
    std::filesystem::create_directories(dir);
    std::string scriptPath = dir + "/script.txt", errPath = dir + "/err.txt";
    std::ofstream(scriptPath) << script;
    std::string cmd = std::string(PLANKFALL_BINARY) + " --headless " + scriptPath + " --data-dir " + dir +
                      "/driver_data 2>" + errPath;
    RunResult r{};
    FILE* p = popen(cmd.c_str(), "r");
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    int raw = pclose(p);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::stringstream ss;
    ss << std::ifstream(errPath).rdbuf();
    r.err = ss.str();
    return r;
}

std::vector<nlohmann::json> Lines(const std::string& out, const std::string& ev) {
    std::vector<nlohmann::json> v;
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line)) {
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (!j.is_discarded() && j.value("ev", "") == ev) v.push_back(j);
    }
    return v;
}

const std::string kLevel = std::string(PLANKFALL_TEST_DATA) + "/levels/two_screws.json";

TEST(HeadlessDriver, ScriptPlaysALayoutToTheEnd) {
    RunResult r = RunScript("load " + kLevel +
                            "\ntapw -1.2 1\ntapw -1.5 -3\nwait 1\ntapw 1.2 1\ntapw 1.5 -3\nwait 3\ndump\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Lines(r.out, "screw_lifted").size(), 2u);
    EXPECT_EQ(Lines(r.out, "screw_placed").size(), 2u);
    EXPECT_EQ(Lines(r.out, "part_finished").size(), 1u);
    EXPECT_FALSE(Lines(r.out, "sound").empty());
    EXPECT_FALSE(Lines(r.out, "haptic").empty());
    EXPECT_FALSE(Lines(r.out, "particle").empty());
    auto dumps = Lines(r.out, "dump");
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_TRUE(dumps[0]["flags"]["LevelComplete"].get<bool>());
    EXPECT_TRUE(dumps[0]["board"]["planks"][0]["fallen"].get<bool>());
}

TEST(HeadlessDriver, SameScriptSameDumps) {
    std::string script = "load " + std::string(PLANKFALL_TEST_DATA) +
                         "/levels/large_board.json\nwait 0.5\ndump\ntapw -1.8 3.4\ntapw 0.2 -2.4\nwait 2\ndump\n";
    RunResult a = RunScript(script), b = RunScript(script);
    ASSERT_EQ(a.status, 0) << a.err;
    auto da = Lines(a.out, "dump"), db = Lines(b.out, "dump");
    ASSERT_EQ(da.size(), 2u);
    EXPECT_EQ(da, db);
}

struct BadLine {
    const char* line;
    const char* message;
};

class HeadlessDriverRefuses : public ::testing::TestWithParam<BadLine> {};

TEST_P(HeadlessDriverRefuses, StopsAtTheLineWithStatusTwo) {
    RunResult r = RunScript(std::string("frames 1\n") + GetParam().line + "\ndump\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(":2: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(GetParam().message), std::string::npos) << r.err;
    EXPECT_TRUE(Lines(r.out, "dump").empty()) << "nothing after the bad line runs";
}

INSTANTIATE_TEST_SUITE_P(Cases, HeadlessDriverRefuses,
                         ::testing::Values(BadLine{"jump 3", "unknown command \"jump\""},
                                           BadLine{"wait soon", "\"soon\" is not a number"},
                                           BadLine{"tap 10", "expected 2 arguments"},
                                           BadLine{"frames -4", "N must be from 0"},
                                           BadLine{"focus maybe", "expected on or off"},
                                           BadLine{"click NoSuchButton", "no control named"},
                                           BadLine{"load /nonexistent.json", "cannot read"}));

}  // namespace
