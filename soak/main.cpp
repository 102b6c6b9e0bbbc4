// plankfall-soak: the whole game under random play for a number of steps, in one process, checking the
// invariants after every step. A step is a random tap, a click on any visible control, the back key, a
// lifecycle notification (focus, pause, resume), low memory, a change of network, a level number typed,
// a wait, or a restart of the program (a kill with no notification). Runs start at the boot screen, so
// all three screens are played. The first broken invariant stops the run with status 1 and the step.
//
//   plankfall-soak [--steps N] [--seed S] [--data-dir DIR] [--assets DIR]
//
// Invariants: tickets and cash never negative; currentLevelNo at least 1; the game clock at rate 0
// exactly while a modal panel is open on the gameplay screen. Under the sanitizer builds any report
// stops the run too.
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "app/GameSetup.h"
#include "app/HeadlessMachine.h"
#include "game/StateDump.h"
#include "platform/core/Log.h"
#include "platform/headless/ScriptDriver.h"
#include "platform/headless/TraceLog.h"
#include "platform/scene/Engine.h"
#include "platform/sdl/SdlBasePath.h"
#include "platform/ui/UiElements.h"
#include "startup/RunReset.h"
#include "state/GameConstants.h"

namespace {

struct Settings {
    long steps = 2000;
    uint64_t seed = 1;
    std::string dataDir, assetsDir;
};

struct Totals {
    long steps = 0, runs = 0, frames = 0, clicks = 0, taps = 0, errors = 0;
};

// The panels that stop the clock while they are open.
const char* const kModal[] = {"PausePanel",      "ExitPanel",   "WaitAdPanel",  "RewardPanel",
                              "UnlockItemPanel", "RateUsPanel", "SpecialPanel", "InternetPanel"};

void VisibleControls(pf::GameObject& o, std::vector<std::string>& out) {
    if (o.destroyed() || !o.activeInHierarchy()) return;
    if (auto* b = o.GetComponent<pf::Button>(); b && b->isActiveAndEnabled()) out.push_back(o.name());
    for (auto& ch : o.children()) VisibleControls(*ch, out);
}

// "" when every invariant holds, else what broke.
std::string BrokenInvariant(pf::Engine& engine) {
    const GameConstants& r = GameConstants::Instance();
    if (r.Coins < 0) return "tickets below 0: " + std::to_string(r.Coins);
    if (r.CoinsCurrency < 0) return "cash below 0: " + std::to_string(r.CoinsCurrency);
    if (r.currentLevelNo < 1) return "currentLevelNo below 1: " + std::to_string(r.currentLevelNo);
    auto state = DumpState(engine);
    if (state.value("screen", "") != "GamePlay") return "";
    std::string open;
    for (auto& p : state["ui"]["panels"])
        for (const char* m : kModal)
            // An answered rating prompt lets the clock run in the second before it closes.
            if (p == m && !(p == "RateUsPanel" && !r.showRateUs)) open = m;
    // The level reward's panel is hidden while its cash flies and closed when the flight lands.
    bool cashFlying = false;
    for (auto& p : state["ui"]["panels"]) cashFlying = cashFlying || p == "CashFly";
    const float rate = engine.clock().rate();
    if (!open.empty() && rate != 0) return open + " is open and the clock runs at " + std::to_string(rate);
    if (open.empty() && !cashFlying && rate == 0) return "the clock is stopped with no modal panel open";
    return "";
}

// One run of the program, from launch to a restart or the last step. False when an invariant broke.
bool Run(const Settings& s, std::mt19937_64& rng, Totals& t) {
    pf::Engine engine({rng()});
    engine.services().trace->SetWriter([&t](const std::string& line) {
        if (line.find("\"level\":\"error\"") != std::string::npos) ++t.errors;
    });
    pf::TraceLog log(*engine.services().trace);
    InstallPreferences(engine, s.dataDir);
    Options options;
    options.assetsDir = s.assetsDir;
    if (!SetUpGame(engine, options) || !StartFirstScreen(engine, options)) {
        std::cerr << "plankfall-soak: the game does not start (see the log)\n";
        return false;
    }
    engine.RunPendingStarts();
    pf::ScriptDriver driver(engine);
    HeadlessMachine machine;
    machine.RegisterCommands(driver, engine);
    ++t.runs;

    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<uint64_t>(n)); };
    while (t.steps < s.steps && !driver.stopRequested() && !machine.restartRequested) {
        const uint64_t framesBefore = engine.clock().frameCount();
        std::string line;
        int roll = pick(1000);
        if (roll < 300) {
            line = "tap " + std::to_string(pick(720)) + " " + std::to_string(pick(1280));
            ++t.taps;
        } else if (roll < 600) {
            std::vector<std::string> controls;
            for (auto& root : engine.roots()) VisibleControls(*root, controls);
            // The quit control ends the run like a player's quit; the soak plays on instead.
            std::erase(controls, std::string("QuitButton"));
            if (!controls.empty())
                line = "click " + controls[static_cast<size_t>(pick(static_cast<int>(controls.size())))];
            ++t.clicks;
        } else if (roll < 640) {
            line = "back";
        } else if (roll < 680) {
            line = pick(2) ? "focus off" : "focus on";
        } else if (roll < 710) {
            line = pick(2) ? "pause" : "resume";
        } else if (roll < 720) {
            line = "lowmemory";
        } else if (roll < 730) {
            line = pick(4) ? "network on" : "network off";
        } else if (roll < 745) {
            bool field = false;
            for (auto& root : engine.roots()) field = field || root->FindDeep("LevelNumberField");
            if (field)
                line = "type LevelNumberField " + std::to_string(pick(3) ? 1 + pick(60) : pick(2000) - 1000);
        } else if (roll < 995) {
            line = "frames " + std::to_string(1 + pick(pick(5) ? 60 : 600));
        } else {
            line = "restart";
        }
        ++t.steps;
        if (!line.empty()) {
            try {
                driver.RunLine(line);
            } catch (const pf::ScriptError& e) {
                std::cerr << "plankfall-soak: step " << t.steps << " \"" << line << "\": " << e.what()
                          << "\n";
                return false;
            }
        }
        t.frames += static_cast<long>(engine.clock().frameCount() - framesBefore);
        if (std::string broken = BrokenInvariant(engine); !broken.empty()) {
            std::cerr << "plankfall-soak: step " << t.steps << " (run " << t.runs << ", \"" << line
                      << "\"): " << broken << "\n";
            return false;
        }
    }
    return true;
}

bool Parse(int argc, char** argv, Settings& s) {
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i], v = argv[i + 1];
        auto number = [&](auto& out) {
            auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
            return ec == std::errc() && p == v.data() + v.size();
        };
        if (a == "--steps" && number(s.steps) && s.steps > 0) continue;
        if (a == "--seed" && number(s.seed)) continue;
        if (a == "--data-dir") {
            s.dataDir = v;
            continue;
        }
        if (a == "--assets") {
            s.assetsDir = v;
            continue;
        }
        return false;
    }
    return argc % 2 == 1;
}

}  // namespace

int main(int argc, char** argv) {
    Settings s;
    if (!Parse(argc, argv, s)) {
        std::cerr << "usage: plankfall-soak [--steps N] [--seed S] [--data-dir DIR] [--assets DIR]\n";
        return 2;
    }
    pf::Log::SetQuiet(true);
    std::filesystem::path own;
    if (s.dataDir.empty()) {
        own = std::filesystem::temp_directory_path() / ("plankfall-soak-" + std::to_string(::getpid()));
        s.dataDir = own.string();
    }
    std::mt19937_64 rng(s.seed);
    Totals t;
    bool ok = true;
    while (ok && t.steps < s.steps) {
        ok = Run(s, rng, t);
        ResetRunStatics();
    }
    if (!own.empty()) std::filesystem::remove_all(own);
    std::printf(
        "plankfall-soak: seed %llu, %ld steps, %ld runs, %ld taps, %ld clicks, %.2f game hours, "
        "%ld error log lines: %s\n",
        static_cast<unsigned long long>(s.seed), t.steps, t.runs, t.taps, t.clicks, t.frames / 60.0 / 3600.0,
        t.errors, ok ? "every invariant held" : "STOPPED");
    return ok ? 0 : 1;
}
