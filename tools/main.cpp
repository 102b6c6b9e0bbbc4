// plankfall-levels: checks level layouts, prints solutions for the headless driver and makes layouts.
#include <charconv>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Log.h"
#include "tools/CheckRunner.h"
#include "tools/CurveCommand.h"
#include "tools/GenerateCommand.h"
#include "tools/LevelCheck.h"
#include "tools/ShowCommand.h"

namespace {

constexpr const char* kUsage =
    "usage: plankfall-levels check [--json] [-j JOBS] [--max-states N] [FILE|DIR ...]\n"
    "         loads each layout (default: assets/levels), checks its rules and searches for a solution;\n"
    "         exits 1 when any part fails, naming the file and the reason\n"
    "       plankfall-levels solve [--max-states N] FILE\n"
    "         prints a headless driver script that plays the part to its finish\n"
    "       plankfall-levels generate --set easy|hard|cage|daily --level N [--seed S] [--out FILE]\n"
    "       plankfall-levels generate --set easy|hard|cage|daily --levels A-B --out-dir DIR [-j JOBS]\n"
    "         makes a layout for a level number (or a range) with our generator and checks it\n"
    "       plankfall-levels curve [DIR] [--svg FILE] [--table FILE] [-j JOBS]\n"
    "         measures every part's difficulty: tables and an SVG plot (docs/level_curve.svg); exits 1 when\n"
    "         a part misses its band\n"
    "       plankfall-levels show FILE --png OUT [--solution] [--dead-ends]\n"
    "         draws the layout as the game does, with hole and plank ids, the solution's moves and the\n"
    "         first moves that lose\n";

// Accepts only text that is a number to its last character: "12x" stops early, and empty or
// overflowing text sets an error. A minus sign passes here, so callers check the range themselves.
bool Number(const std::string& text, int& out) {
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && p == text.data() + text.size();
}

// Zero in `jobs` or `maxStates` means the option was not given. The parser refuses values below 1,
// so zero can't come from the command line.
struct Args {
    std::vector<std::string> positional;
    bool json = false;
    int jobs = 0;
    int maxStates = 0;
};

// Parses the options shared by check and solve; false after a message on standard error.
bool ParseArgs(int argc, char** argv, int first, Args& a) {
    for (int i = first; i < argc; ++i) {
        std::string s = argv[i];
        // Reads the argument after the option and, only when it is good, moves `i` on to it, so
        // the loop doesn't take the number for a file name. It captures `i` by reference for this.
        auto value = [&](int& out) {
            if (i + 1 >= argc || !Number(argv[i + 1], out) || out < 1) {
                std::cerr << "plankfall-levels: " << s << " needs a positive number\n";
                return false;
            }
            ++i;
            return true;
        };
        if (s == "--json")
            a.json = true;
        else if (s == "-j" || s == "--jobs") {
            if (!value(a.jobs)) return false;
        } else if (s == "--max-states") {
            if (!value(a.maxStates)) return false;
        } else if (s.size() > 1 && s[0] == '-') {
            std::cerr << "plankfall-levels: unknown option \"" << s << "\"\n" << kUsage;
            return false;
        } else {
            // A lone "-" also lands here, since the option test asks for more than one character.
            a.positional.push_back(s);
        }
    }
    return true;
}

// Leaves the search's own default limit in place unless a limit was given.
CheckOptions OptionsOf(const Args& a) {
    CheckOptions o;
    if (a.maxStates > 0) o.search.maxStates = a.maxStates;
    return o;
}

// Returns 2 when the paths are unusable, 1 when a part failed and 0 otherwise, so a script can
// tell a mistyped path from a bad level.
int Check(const Args& a) {
    std::vector<std::string> roots = a.positional;
    if (roots.empty()) roots.push_back("assets/levels");
    std::vector<std::string> missing;
    std::vector<std::string> files = CollectLevelFiles(roots, missing);
    // Names every missing path before giving up, and does so before any part is checked.
    for (auto& m : missing) std::cerr << "plankfall-levels: no file or folder \"" << m << "\"\n";
    if (!missing.empty()) return 2;
    if (files.empty()) {
        std::cerr << "plankfall-levels: no layout files under the given paths\n";
        return 2;
    }
    // `hardware_concurrency` may return 0 when the count is unknown, and the outer `max` turns
    // that into one job. A machine with 16 threads gets 8; an explicit `-j` is not capped.
    int jobs = a.jobs > 0 ? a.jobs
                          : static_cast<int>(std::max(1u, std::min(8u, std::thread::hardware_concurrency())));
    auto start = std::chrono::steady_clock::now();
    auto reports = CheckParts(files, OptionsOf(a), jobs, &std::cerr);
    std::cout.flush();
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    auto summary = Summary(reports, wall, jobs);
    if (a.json) {
        // The ordered type keeps the keys as inserted, so the parts come before the summary.
        nlohmann::ordered_json out;
        out["parts"] = reports;
        out["summary"] = summary;
        std::cout << out.dump(2) << "\n";
    } else {
        for (const auto& r : reports) {
            // Comparing with `true` is also false for a value that isn't a boolean, where
            // `get<bool>()` would throw. The move and state counts are read only for a solvable
            // part; others show just their errors and notes. Settling frames count 60 to the
            // second, so 90 print as 1.5 s. `printf` and `std::cout` are mixed here, and the lines
            // keep their order only while the two streams stay synchronised, which is the default.
            if (r["solvable"] == true)
                std::printf(
                    "%s %s: %d moves, %d states, at rest within %.1f s before each move%s, %.2f s\n",
                    r["ok"].get<bool>() ? "ok  " : "FAIL", r["file"].get<std::string>().c_str(),
                    r["moves"].get<int>(), r["states"].get<int>(), r["settleFrames"].get<int>() / 60.0,
                    r["menu"] == true ? ", finished through the menu" : "", r["seconds"].get<double>());
            // Printed outside the solvable test, because a part can have a solution and still
            // break a rule.
            for (const auto& e : r["errors"])
                std::cout << "FAIL " << r["file"].get<std::string>() << ": " << e.get<std::string>() << "\n";
            for (const auto& w : r["warnings"])
                std::cout << "note " << r["file"].get<std::string>() << ": " << w.get<std::string>() << "\n";
        }
        std::printf(
            "%d parts: %d solvable, %d failed; %.1f s of checking (%.1f s on %d jobs); slowest %s (%.2f s)\n",
            summary["parts"].get<int>(), summary["solvable"].get<int>(), summary["failed"].get<int>(),
            summary["seconds"].get<double>(), wall, jobs,
            summary["slowest"]["file"].get<std::string>().c_str(),
            summary["slowest"]["seconds"].get<double>());
    }
    return summary["failed"].get<int>() > 0 ? 1 : 0;
}

// Takes exactly one file. The script is all that goes to standard output, with errors on standard
// error, so the output can be redirected straight into a script file.
int Solve(const Args& a) {
    if (a.positional.size() != 1) {
        std::cerr << kUsage;
        return 2;
    }
    const std::string& file = a.positional[0];
    LevelLayout layout;
    if (!LoadLayoutOrReport(file, layout)) return 1;
    CheckOptions options = OptionsOf(a);
    PartKind kind = KindOfPath(file);
    // The search options are passed both here and to `ScriptOfSolution`, so the script is built
    // with the limits the solution was found under. Keep the two calls on the same options.
    SearchResult result = SolvePart(layout, kind, options.search);
    if (!result.solved) {
        std::cerr << "plankfall-levels: " << file << ": " << result.reason << "\n";
        return 1;
    }
    std::cout << ScriptOfSolution(layout, file, options.search, result, kind == PartKind::Daily);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Set before any command is chosen, so it holds for all of them.
    pf::Log::SetQuiet(true);
    if (argc < 2) {
        std::cerr << kUsage;
        return 2;
    }
    std::string command = argv[1];
    if (command == "--help" || command == "-h" || command == "help") {
        std::cout << kUsage;
        return 0;
    }
    // These three read their own arguments from index 2 on. They must be picked before
    // `ParseArgs`, which would refuse options such as `--png` or `--set` as unknown.
    if (command == "generate") return GenerateCommand(argc, argv, 2);
    if (command == "curve") return CurveCommand(argc, argv, 2);
    if (command == "show") return ShowCommand(argc, argv, 2);
    Args a;
    // Options are parsed before the command name is tested, so an unknown command with a bad
    // option reports the option first.
    if (!ParseArgs(argc, argv, 2, a)) return 2;
    if (command == "check") return Check(a);
    if (command == "solve") return Solve(a);
    std::cerr << "plankfall-levels: unknown command \"" << command << "\"\n" << kUsage;
    return 2;
}
