#include "tools/GenerateCommand.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <thread>

#include "tools/LayoutWriter.h"
#include "tools/LevelCheck.h"
#include "tools/Playout.h"
#include "tools/Workers.h"

namespace {

constexpr int kAttempts = 400;
constexpr int kSearchBudget = 3000;  // states: keeps every shipped part quick to check
constexpr int kPlays = 16;           // random plays that measure how easily a layout is lost

int Pick(const std::vector<int>& table, int level) {
    return table[static_cast<size_t>(std::clamp(level, 1, static_cast<int>(table.size())) - 1)];
}

bool Number(const std::string& s, int& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

std::string FileName(const std::string& set, int level) {
    char buf[32];
    const char* stem = set == "cage" ? "cage" : set == "daily" ? "daily" : "level";
    std::snprintf(buf, sizeof buf, "%s_%02d.json", stem, level);
    return buf;
}

struct Made {
    LevelLayout layout;
    std::string text;
    uint64_t seed = 0;
    int moves = 0;
    int states = 0;
    double stuck = 0;
};

// Tries seeds until a layout passes every rule and the search within budget.
std::optional<Made> Make(const std::string& set, int level, uint64_t baseSeed) {
    LevelPlan plan = PlanFor(set, level);
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        uint64_t seed =
            baseSeed * 1000003ull + static_cast<uint64_t>(level) * 1000ull + static_cast<uint64_t>(attempt);
        auto layout = GenerateLayout(plan.params, seed);
        if (!layout) continue;
        layout->levelTime = 3600;
        // Check what the file will hold: the written numbers, read back by the game's loader.
        LevelLayout read = ParseLevel(LayoutJsonText(*layout), FileName(set, level));
        std::vector<std::string> errors, warnings;
        CheckLayoutRules(read, plan.params.kind, errors, warnings);
        if (!errors.empty() || !warnings.empty()) continue;
        SearchOptions options;
        options.maxStates = kSearchBudget;
        SearchResult r = SolvePart(read, plan.params.kind, options);
        int moves = static_cast<int>(r.moves.size());
        if (!r.solved || moves < plan.minMoves || moves > plan.maxMoves) continue;
        double stuck = StuckRate(read, plan.params.kind, kPlays, 2 * moves + 4, seed);
        if (stuck < plan.minStuck || stuck > plan.maxStuck) continue;
        read.levelTime = LevelTimeFor(set, moves);
        return Made{read, LayoutJsonText(read), seed, moves, r.states, stuck};
    }
    return std::nullopt;
}

std::string Describe(const std::string& set, int level, const Made& m) {
    char buf[200];
    std::snprintf(
        buf, sizeof buf,
        "%s %d: seed %llu, %zu planks, %zu screws, %zu holes, %d moves, %d states, %.0f%% of random plays "
        "lost, %d s",
        set.c_str(), level, static_cast<unsigned long long>(m.seed), m.layout.planks.size(),
        m.layout.screws.size(), m.layout.holes.size(), m.moves, m.states, 100 * m.stuck, m.layout.levelTime);
    return buf;
}

constexpr const char* kUsage =
    "usage: plankfall-levels generate --set easy|hard|cage|daily --level N [--seed S] [--out FILE]\n"
    "       plankfall-levels generate --set easy|hard|cage|daily --levels A-B --out-dir DIR [--seed S] [-j "
    "JOBS]\n";

}  // namespace

LevelPlan PlanFor(const std::string& set, int n) {
    LevelPlan lp;
    GenParams& p = lp.params;
    if (set == "easy") {
        p.planks = Pick(
            {1, 1, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 5, 6, 6, 6, 6, 6, 7, 7, 7, 7, 7, 8, 8}, n);
        p.threeMarker = n == 2 ? 1 : n < 4 ? 0 : n < 12 ? 1 : n < 22 ? 2 : 3;
        p.shared = n < 5 ? 0 : n < 16 ? 1 : 2;
        p.parking = n < 16 ? 2 : 1;
        p.covered = n < 4 ? 0 : std::min(1 + (n - 4) / 4, 5);
        p.decoys = n < 7 ? 0 : n < 20 ? 1 : 2;
        p.lockedEmpty = n < 10 ? 0 : n < 20 ? 1 : 2;
        p.lockedScrewed = n < 13 ? 0 : n < 24 ? 1 : 2;
        lp.maxMoves = n == 1 ? 2 : n == 2 ? 3 : n == 3 ? 4 : 99;
        lp.minMoves = n <= 3 ? 1 : p.planks + 1;
        lp.minStuck = n < 12 ? 0 : 0.05 + (n - 12) * 0.012;
        lp.maxStuck = n <= 5 ? 0 : n <= 10 ? 0.1 : 0.2 + (n - 10) * 0.015;
    } else if (set == "hard") {
        p.planks = Pick(
            {2, 2, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 6, 6, 6, 6, 7, 7, 7, 7, 8, 8, 8, 8, 8, 9, 9, 9, 9, 10}, n);
        p.threeMarker = 1 + n / 8;
        p.shared = 1 + n / 10;
        p.parking = n < 8 ? 2 : 1;
        p.covered = std::min(1 + n / 4, 6);
        p.decoys = n < 3 ? 0 : 1 + n / 16;
        p.lockedEmpty = n < 6 ? 0 : 1 + n / 15;
        p.lockedScrewed = n < 8 ? 0 : 1 + n / 18;
        lp.minMoves = p.planks + 2;
        lp.minStuck = n <= 3 ? 0 : 0.1 + n * 0.012;
        lp.maxStuck = n <= 3 ? 0.2 : 0.4 + n * 0.015;
    } else if (set == "cage") {
        p.kind = PartKind::Cage;
        p.planks = 3 + n;
        p.threeMarker = 1;
        p.shared = 1;
        p.parking = 2;
        p.covered = 2;
        p.decoys = 1;
        p.lockedEmpty = 1;
        p.lockedScrewed = n >= 3 ? 1 : 0;
        lp.minMoves = p.planks + 1;
        lp.minStuck = 0.1;
        lp.maxStuck = 0.5;
    } else {
        p.kind = PartKind::Daily;
        p.planks = 2 + n / 3;
        p.threeMarker = n / 4;
        p.shared = n >= 4 ? 1 : 0;
        p.parking = 2;
        p.covered = 1 + n / 4;
        p.lockedEmpty = n >= 5 ? 1 : 0;
        p.colours = 2 + n / 4;
        p.wrong = 2 + n / 3;
        lp.minMoves = p.wrong;
        lp.minStuck = n <= 3 ? 0 : 0.05 + n * 0.01;
        lp.maxStuck = 0.25 + n * 0.03;
    }
    return lp;
}

int LevelTimeFor(const std::string& set, int moves) {
    int floor = set == "easy" ? 60 : 90;
    int t = (12 * moves + 9) / 10 * 10;
    return std::max({floor, t, LevelTimeNeeded(moves)});
}

int GenerateCommand(int argc, char** argv, int first) {
    std::string set, out, outDir;
    int level = 0, from = 0, to = 0, seed = 1, jobs = 0;
    for (int i = first; i < argc; ++i) {
        std::string a = argv[i];
        bool has = i + 1 < argc;
        std::string v = has ? argv[i + 1] : "";
        if (a == "--set" && has)
            set = v;
        else if (a == "--level" && has && Number(v, level)) {
        } else if (a == "--levels" && has && v.find('-') != std::string::npos &&
                   Number(v.substr(0, v.find('-')), from) && Number(v.substr(v.find('-') + 1), to)) {
        } else if (a == "--seed" && has && Number(v, seed)) {
        } else if ((a == "-j" || a == "--jobs") && has && Number(v, jobs)) {
        } else if (a == "--out" && has)
            out = v;
        else if (a == "--out-dir" && has)
            outDir = v;
        else {
            std::cerr << "plankfall-levels: bad generate option \"" << a << "\"\n" << kUsage;
            return 2;
        }
        ++i;
    }
    if (set != "easy" && set != "hard" && set != "cage" && set != "daily") {
        std::cerr << kUsage;
        return 2;
    }
    if (level > 0) {
        auto made = Make(set, level, static_cast<uint64_t>(seed));
        if (!made) {
            std::cerr << "plankfall-levels: no layout for " << set << " " << level << " passed the checker\n";
            return 1;
        }
        std::cerr << Describe(set, level, *made) << "\n";
        if (out.empty()) {
            std::cout << made->text;
        } else {
            std::ofstream(out) << made->text;
        }
        return 0;
    }
    if (from < 1 || to < from || outDir.empty()) {
        std::cerr << kUsage;
        return 2;
    }
    std::filesystem::create_directories(outDir);
    if (jobs < 1) jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    int failed = 0;
    RunInWorkers(
        static_cast<size_t>(to - from + 1), jobs,
        [&](size_t i) -> std::string {
            int n = from + static_cast<int>(i);
            auto made = Make(set, n, static_cast<uint64_t>(seed));
            if (!made) return "";
            std::ofstream((std::filesystem::path(outDir) / FileName(set, n)).string()) << made->text;
            return Describe(set, n, *made);
        },
        [&](size_t i, const WorkerOutcome& o) {
            int n = from + static_cast<int>(i);
            if (o.crashed || o.text.empty()) {
                ++failed;
                std::cerr << set << " " << n << ": no layout passed the checker"
                          << (o.crashed ? " (" + o.why + ")" : "") << "\n";
            } else {
                std::cerr << o.text << "\n";
            }
        });
    return failed ? 1 : 0;
}
