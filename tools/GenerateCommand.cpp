#include "tools/GenerateCommand.h"

#include <algorithm>
#include <charconv>
#include <cmath>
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

constexpr int kAttempts = 1000;      // seeds tried per level; a level kept within fewer keeps its seed
constexpr int kSearchBudget = 2000;  // states: keeps every shipped part quick to check
constexpr int kPlays = 16;           // random plays that measure how easily a layout is lost

bool Number(const std::string& s, int& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

std::string FileName(const std::string& set, int level) {
    char buf[32];
    // Three digits for the numbered levels, so that the game's name order is the number order.
    if (set == "cage" || set == "daily")
        std::snprintf(buf, sizeof buf, "%s_%02d.json", set.c_str(), level);
    else
        std::snprintf(buf, sizeof buf, "level_%03d.json", level);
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
    int noFit = 0, rules = 0, unsolved = 0, moveBand = 0, stuckBand = 0, difficultyBand = 0;
    std::string firstRule;
    auto tell = [&] {
        std::fprintf(stderr,
                     "%s %d: of %d seeds, %d did not fit, %d broke a rule (%s), %d had no solution, %d "
                     "solved outside %d-%d moves, %d outside the random-play band, %d outside the "
                     "difficulty band\n",
                     set.c_str(), level, kAttempts, noFit, rules, firstRule.c_str(), unsolved, moveBand,
                     plan.minMoves, plan.maxMoves, stuckBand, difficultyBand);
    };
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        // Each set draws its own seeds: an easy and a hard part of one number never share a layout.
        uint64_t salt = set == "easy" ? 0 : set == "hard" ? 1 : set == "cage" ? 2 : 3;
        uint64_t seed = baseSeed * 1000003ull + salt * 500000ull + static_cast<uint64_t>(level) * 1000ull +
                        static_cast<uint64_t>(attempt);
        auto layout = GenerateLayout(plan.params, seed);
        if (!layout) {
            ++noFit;
            continue;
        }
        layout->levelTime = 3600;
        // Check what the file will hold: the written numbers, read back by the game's loader.
        LevelLayout read = ParseLevel(LayoutJsonText(*layout), FileName(set, level));
        std::vector<std::string> errors, warnings;
        CheckLayoutRules(read, plan.params.kind, errors, warnings);
        if (!errors.empty() || !warnings.empty()) {
            if (firstRule.empty()) firstRule = errors.empty() ? warnings[0] : errors[0];
            ++rules;
            continue;
        }
        SearchOptions options;
        options.maxStates = kSearchBudget;
        SearchResult r = SolvePart(read, plan.params.kind, options);
        int moves = static_cast<int>(r.moves.size());
        if (!r.solved) {
            ++unsolved;
            continue;
        }
        if (moves < plan.minMoves || moves > plan.maxMoves) {
            ++moveBand;
            continue;
        }
        read.levelTime = LevelTimeFor(set, moves);
        Band band = BandFor(set, level);
        bool demanding = band.minDeadShare > 0 || band.losingFirstMove;
        double stuck = 0;
        if (!demanding) {
            stuck = StuckRate(read, plan.params.kind, kPlays, 2 * moves + 4, seed);
            if (stuck < plan.minStuck || stuck > plan.maxStuck) {
                ++stuckBand;
                continue;
            }
        } else {
            // A quick look first: fewer walks over fewer boards, then the measure the curve holds it to.
            DifficultyOptions quick;
            quick.maxBoards = 1;
            quick.tries = 30;
            quick.sampleBoards = 40;
            if (!BandMiss(band, MeasurePart(read, plan.params.kind, {}, quick)).empty()) {
                ++difficultyBand;
                continue;
            }
        }
        Difficulty d = MeasurePart(read, plan.params.kind);
        if (!BandMiss(band, d).empty()) {
            ++difficultyBand;
            continue;
        }
        stuck = 1 - d.randomWin;
        return Made{read, LayoutJsonText(read), seed, moves, r.states, stuck};
    }
    tell();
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

const std::vector<Idea>& Ideas() {
    static const std::vector<Idea> ideas = {
        {1, "planks pinned at both ends, spare holes"},
        {4, "holes under planks, usable once the wood has fallen"},
        {9, "planks over planks: one screw pins two planks where they cross"},
        {16, "planks pinned by three screws"},
        {24, "locked holes"},
        {33, "hanging planks: an upright plank on a single screw covers the holes behind it"},
        {43, "locked holes that start with a screw: it may leave, nothing goes back"},
        {54, "decoy holes: a plank's empty middle hole pins it again"},
    };
    return ideas;
}

namespace {

// How far past the level that brought in an idea `n` is (0 on that level), or -1 before it.
int Since(int n, int idea) {
    int at = Ideas()[static_cast<size_t>(idea)].level;
    return n < at ? -1 : n - at;
}

// The breather after a new idea: the two levels after it are a step smaller than the ramp.
int Breather(int n) {
    for (const Idea& i : Ideas())
        if (i.level > 1 && (n == i.level + 1 || n == i.level + 2)) return 1;
    return 0;
}

// Copies of an idea in a layout: one when it comes in, one more every `every` levels, at most `most`.
int Count(int n, int idea, int every, int most) {
    int s = Since(n, idea);
    return s < 0 ? 0 : std::min(1 + s / every, most);
}

}  // namespace

LevelPlan PlanFor(const std::string& set, int n) {
    LevelPlan lp;
    GenParams& p = lp.params;
    if (set == "cage" || set == "daily") {
        // Cage levels come every few levels from the fourth on; daily layouts follow the month.
        int at = set == "cage" ? 4 * n : 3 * n;
        p = PlanFor("hard", std::min(at, 100)).params;
        p.kind = set == "cage" ? PartKind::Cage : PartKind::Daily;
        if (set == "cage") {
            p.planks = std::min(p.planks, 6);
            lp.minMoves = p.planks + 1;
            lp.minStuck = 0.05;
            lp.maxStuck = 0.6;
        } else {
            p.planks = 2 + n / 6;
            p.hanging = std::min(p.hanging, 1);
            p.lockedScrewed = 0;
            p.colours = 2 + n / 6;
            p.wrong = 2 + n / 8;
            // Colours are the puzzle here: two spare holes for the first nine days, as the month begins.
            p.parking = at < 30 ? 2 + Breather(at) : 1 + Breather(at);
            lp.minMoves = p.wrong;
            lp.minStuck = 0;
            lp.maxStuck = 0.3 + n * 0.015;
        }
        return lp;
    }
    bool hard = set == "hard";
    // The ramp: more planks as the levels go on, fewer spare holes, the ideas in their order.
    // The planks grow fastest early on: a new one every few levels at first, every twenty or so later.
    int planks =
        (hard ? 2 : 1) + static_cast<int>(std::lround(5.0 * std::sqrt((n - 1) / 99.0))) - Breather(n);
    p.planks = std::max(1, planks);
    p.covered = Count(n, 1, 16, 4) + (hard && n >= 2 ? 1 : 0);
    p.shared = Count(n, 2, 22, 3);
    p.threeMarker = Count(n, 3, 25, 3);
    p.lockedEmpty = Count(n, 4, 30, 2);
    p.hanging = Count(n, 5, 30, 2);
    p.lockedScrewed = Count(n, 6, 30, 2);
    p.decoys = Count(n, 7, 25, 2);
    // Planks that cross need a second plank to cross.
    p.planks = std::max(p.planks, p.shared > 0 ? 2 : 1);
    // From level 20 a hard part has one spare hole: a careless move can use up the last way on.
    p.parking = (hard ? n < 20 : n < 60) ? 2 : 1;
    if (Breather(n) > 0) ++p.parking;
    // Fewest moves wanted: about two a plank (less where planks share a screw), a band around it.
    int screws = 2 * p.planks + p.threeMarker - p.shared - p.hanging;
    lp.minMoves = std::max(1, screws - 1 + (hard ? 1 : 0));
    lp.maxMoves = screws + 3 + n / 12;
    if (n == 1 && !hard) lp.maxMoves = 2;
    // How easily random play loses: never on the first levels, then more and more.
    double t = (n - 1) / 99.0;
    lp.minStuck = n < (hard ? 20 : 25) ? 0 : t * (hard ? 0.25 : 0.15);
    lp.maxStuck = n <= (hard ? 2 : 5) ? 0.2 : (hard ? 0.5 : 0.35) + t * 0.4;
    if (Breather(n) > 0) lp.minStuck = 0;
    return lp;
}

Band BandFor(const std::string& set, int n) {
    Band b;
    if (set == "daily") {
        // A puzzle of colours, counted in dailies played: the first days teach (no first move loses),
        // then the random player wins less and less; from day 10, where the layouts come down to one
        // spare hole, a hasty player walks into dead ends. A day on a breather of the hard ramp (two
        // spare holes again) asks for none.
        b.gentle = n <= 3;
        if (n > 3) b.maxRandomWin = 0.95 - 0.35 * std::clamp((3 * n - 20) / 80.0, 0.0, 1.0);
        if (n < 10 || Breather(3 * n) > 0) return b;
        b.minDeadShare = 0.01;
        return b;
    }
    if (set == "cage") {
        // At its place on the hard ramp, without the first move that loses: a cage level is a reward.
        b = BandFor("hard", 4 * n);
        b.losingFirstMove = false;
        return b;
    }
    bool hard = set == "hard";
    // The first levels teach: no first move loses.
    if (n <= (hard ? 10 : 15)) b.gentle = true;
    if (!hard || n < 20 || Breather(n) > 0) return b;
    // From level 20 the hard parts hold dead ends that a hasty player walks into, and the random
    // player wins less and less.
    double t = (n - 20) / 80.0;
    b.minDeadShare = 0.01;
    b.maxRandomWin = 0.95 - 0.35 * t;
    // From the locked screws on (level 43, after their breather) every other hard part has a first move
    // that loses: the locked screw taken out too early.
    if (n >= 46 && n % 2 == 0) b.losingFirstMove = true;
    return b;
}

std::string BandMiss(const Band& band, const Difficulty& d) {
    auto pc = [](double v) { return std::to_string(static_cast<int>(std::lround(100 * v))) + "%"; };
    if (!d.reason.empty()) return d.reason;
    if (d.shortest < 0) return "no win among the " + std::to_string(d.boards) + " boards measured";
    if (band.gentle && !d.losingFirstMoves.empty())
        return std::to_string(d.losingFirstMoves.size()) + " first moves lose where none may";
    if (d.deadShare < band.minDeadShare)
        return "dead ends " + pc(d.deadShare) + " of the boards, under the band's " + pc(band.minDeadShare);
    if (band.losingFirstMove && d.losingFirstMoves.empty()) return "no first move loses";
    if (d.randomWin < band.minRandomWin || d.randomWin > band.maxRandomWin)
        return "the random player wins " + pc(d.randomWin) + ", outside " + pc(band.minRandomWin) + " to " +
               pc(band.maxRandomWin);
    if (d.dropperWin > band.maxDropperWin)
        return "the plank-dropping player wins " + pc(d.dropperWin) + ", over " + pc(band.maxDropperWin);
    return "";
}

int LevelTimeFor(const std::string& set, int moves) {
    int floor = set == "easy" ? 60 : 90;
    int t = (12 * moves + 9) / 10 * 10;
    return std::max({floor, t, LevelTimeNeeded(moves)});
}

int GenerateCommand(int argc, char** argv, int first) {
    std::string set, out, outDir;
    int level = 0, from = 0, to = 0, seed = 1, jobs = 0;
    // Every option takes a value.
    for (int i = first; i < argc; i += 2) {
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
