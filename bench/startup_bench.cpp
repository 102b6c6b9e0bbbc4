// Start-up and memory of the window build against a bare SDL2 program (bench/bare_window.cpp), both run
// as whole processes in turns, A B A B ..., under the same display (run it under Xvfb: see
// docs/performance.md). Start-up: from just before the process is spawned to the first presented frame,
// which both stamp the same way (CLOCK_MONOTONIC right after the first SDL_RenderPresent). Memory: the
// peak resident set of each process as the kernel reports it (wait4), the game's run going on through the
// menu into level 1 for a number of frames.
// The bare program is also run drawing one texture (bare_window --textured), reported on a line of its own.
//   startup_bench [--turns N] [--level-frames F] [--game PROGRAM] [--bare PROGRAM]
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

long long NowNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

struct RunResult {
    bool ok = false;
    double startupMs = 0;
    double peakMB = 0;
};

// Spawns argv, reads its standard output for the stamp, and reaps it.
RunResult Run(const std::vector<std::string>& args) {
    RunResult r;
    int out[2];
    if (pipe(out) != 0) return r;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, out[1], 1);
    posix_spawn_file_actions_addclose(&fa, out[0]);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    long long start = NowNs();
    int rc = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    close(out[1]);
    if (rc != 0) {
        close(out[0]);
        return r;
    }
    std::string text;
    char buf[4096];
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) != 0;) {
        if (n < 0) break;
        text.append(buf, static_cast<size_t>(n));
    }
    close(out[0]);
    int status = 0;
    rusage use{};
    wait4(pid, &status, 0, &use);
    auto at = text.find("first_present_ns ");
    if (at == std::string::npos || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return r;
    long long stamp = std::atoll(text.c_str() + at + 17);
    r.ok = true;
    r.startupMs = (stamp - start) / 1e6;
    r.peakMB = use.ru_maxrss / 1024.0;  // kilobytes on Linux
    return r;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    int turns = 15, levelFrames = 600;
    std::string game = PLANKFALL_BINARY, bare = BARE_BINARY;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--turns" && i + 1 < argc)
            turns = std::max(1, std::atoi(argv[++i]));
        else if (a == "--level-frames" && i + 1 < argc)
            levelFrames = std::max(1, std::atoi(argv[++i]));
        else if (a == "--game" && i + 1 < argc)
            game = argv[++i];
        else if (a == "--bare" && i + 1 < argc)
            bare = argv[++i];
        else {
            std::fprintf(
                stderr,
                "usage: startup_bench [--turns N] [--level-frames F] [--game PROGRAM] [--bare PROGRAM]\n");
            return 2;
        }
    }
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        std::fprintf(stderr, "no display: run it under xvfb-run -a (see docs/performance.md)\n");
    std::string pattern = (std::filesystem::temp_directory_path() / "plankfall-startup-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return 1;
    const std::string data = pattern;
    // A player's second start: the data folder exists (the warm-up run made it).
    const std::vector<std::string> gameStart = {game,       "--data-dir", data,
                                                "--frames", "1",          "--stamp-first-frame"};
    const std::vector<std::string> gameLevel = {
        game, "--data-dir", data, "--frames", std::to_string(levelFrames), "--play", "--stamp-first-frame"};
    const std::vector<std::string> bareRun = {bare};
    const std::vector<std::string> texturedRun = {bare, "--textured"};

    int status = 0;
    std::vector<double> gameMs, bareMs, ratio, gameMB, bareMB, texturedMs, texturedRatio, texturedMB;
    for (int t = 0; t <= turns; ++t) {  // turn 0 warms the caches and is not counted
        RunResult g, b, x;
        if (t % 2) {
            b = Run(bareRun);
            x = Run(texturedRun);
            g = Run(gameStart);
        } else {
            g = Run(gameStart);
            x = Run(texturedRun);
            b = Run(bareRun);
        }
        if (!g.ok || !b.ok || !x.ok) {
            std::fprintf(stderr, "turn %d: %s did not present a frame\n", t,
                         !g.ok   ? game.c_str()
                         : !b.ok ? bare.c_str()
                                 : (bare + " --textured").c_str());
            status = 1;
            break;
        }
        if (t == 0) continue;
        gameMs.push_back(g.startupMs);
        bareMs.push_back(b.startupMs);
        ratio.push_back(g.startupMs / b.startupMs);
        bareMB.push_back(b.peakMB);
        texturedMs.push_back(x.startupMs);
        texturedRatio.push_back(g.startupMs / x.startupMs);
        texturedMB.push_back(x.peakMB);
    }
    // Memory: level 1 played on from the menu (a few turns: each takes its frames at 60 fps).
    const int memoryTurns = std::min(turns, 3);
    for (int t = 0; t < memoryTurns && status == 0; ++t) {
        RunResult g = Run(gameLevel);
        if (!g.ok) {
            std::fprintf(stderr, "the level run did not present a frame\n");
            status = 1;
            break;
        }
        gameMB.push_back(g.peakMB);
    }
    std::filesystem::remove_all(data);
    if (status) return status;
    std::printf("%d turns, start to first presented frame (medians):\n", turns);
    std::printf("  window build %.1f ms, bare SDL2 program %.1f ms, ratio %.2f (goal <= 1.2)\n",
                Median(gameMs), Median(bareMs), Median(ratio));
    std::printf(
        "peak RSS: window build in level 1 (%d frames) %.1f MB, bare SDL2 program %.1f MB, difference %.1f "
        "MB "
        "(goal <= 24)\n",
        levelFrames, Median(gameMB), Median(bareMB), Median(gameMB) - Median(bareMB));
    std::printf(
        "against the bare program drawing one blended texture: start-up %.1f ms (ratio %.2f), peak RSS %.1f "
        "MB "
        "(difference %.1f MB)\n",
        Median(texturedMs), Median(texturedRatio), Median(texturedMB), Median(gameMB) - Median(texturedMB));
    return 0;
}
