// The real program killed with SIGKILL at random moments while it jumps levels, saves and restarts over
// and over: every start after a kill finds a readable record, never older than the last save it
// reported. PLANKFALL_KILL_ROUNDS sets the number of kills (the CI runs a few dozen; docs/robustness.md
// gives the long run).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <string>

#include "tests/support/RunPlankfall.h"

namespace {

int Rounds() {
    const char* env = std::getenv("PLANKFALL_KILL_ROUNDS");
    return env && std::atoi(env) > 0 ? std::atoi(env) : 25;
}

// A script that sets the level number to base+1, base+2, ... saving and restarting after each.
std::string SaveLoop(int base, int count) {
    std::ostringstream s;
    for (int i = 1; i <= count; ++i)
        s << "type LevelNumberField " << base + i << "\nclick JumpButton\nfocus off\ndump\nrestart\n";
    return s.str();
}

// Starts the program on `script`, lets it run for `micros`, kills it and returns the highest level
// number of a dump it printed before it died (each dump follows the save of that number).
int RunAndKill(const std::filesystem::path& script, const std::filesystem::path& data, int micros) {
    const std::string program = pftest::ProgramPath();
    int out[2];
    if (::pipe(out) != 0) return -1;
    pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], 1);
        int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 2);
        ::close(out[0]);
        ::execl(program.c_str(), program.c_str(), "--headless", script.c_str(), "--data-dir", data.c_str(),
                "--start", "GamePlay", static_cast<char*>(nullptr));
        _exit(127);
    }
    ::close(out[1]);
    ::usleep(static_cast<useconds_t>(micros));
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    std::string text;
    char buf[65536];
    for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
    ::close(out[0]);
    int last = 0;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        auto j = nlohmann::json::parse(line, nullptr, false);  // the last line may be cut off
        if (!j.is_discarded() && j.value("ev", "") == "dump") last = j["record"]["currentLevelNo"].get<int>();
    }
    return last;
}

TEST(KillThroughBinary, EveryStartAfterAKillReadsARecordNoOlderThanTheLastReportedSave) {
    const auto dir =
        std::filesystem::path(::testing::TempDir()) / ("plankfall_kill_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto data = dir / "data";
    std::mt19937 rng(20261223);
    std::uniform_int_distribution<int> micros(5000, 250000);
    int lastReported = 0, savesRead = 0;
    const int rounds = Rounds();
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const int base = (round + 1) * 1000;
        std::ofstream(dir / "script.txt") << SaveLoop(base, 200);
        lastReported = std::max(lastReported, RunAndKill(dir / "script.txt", data, micros(rng)));

        pftest::ProgramRun check = pftest::RunPlankfall("dump\n", dir / "check",
                                                        "--data-dir " + data.string() + " --start GamePlay");
        ASSERT_EQ(check.status, 0) << check.err;
        for (auto& l : check.Events("log")) ASSERT_NE(l.value("level", ""), "error") << l.dump();
        auto dumps = check.Events("dump");
        ASSERT_EQ(dumps.size(), 1u);
        const int loaded = dumps[0]["record"]["currentLevelNo"].get<int>();
        ASSERT_GE(loaded, lastReported) << "a reported save was lost";
        lastReported = loaded;
        if (loaded > base) savesRead += loaded - base;
        for (auto& e : std::filesystem::directory_iterator(data))
            ASSERT_EQ(e.path().filename().string().find(".corrupt"), std::string::npos) << e.path();
    }
    std::cout << rounds << " kills, " << savesRead << " saves found by the next start\n";
    RecordProperty("rounds", rounds);
    RecordProperty("last_level", lastReported);
    std::filesystem::remove_all(dir);
}

}  // namespace
