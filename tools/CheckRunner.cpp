/*
 * Spreads part files over worker processes, has each part checked and, if asked, played through
 * the menus, and gathers one JSON report per file. CheckParts groups the files into jobs; a worker
 * runs CheckPart on each file of its job, hands the results to ReplayJob and sends them back as
 * JSON text, which the parent parses into the slot of each file. Exceptions and dead workers
 * become reports too, so later steps find every slot filled. MarkTwins runs last in the parent,
 * because it compares parts across jobs, and Summary adds up the finished reports.
 */
#include "tools/CheckRunner.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <map>

#include <filesystem>

#include "tools/MenuReplay.h"
#include "tools/Workers.h"

using nlohmann::ordered_json;

namespace {

// Goes through ReportJson like a real result, so ProgressLine, MarkTwins and Summary find the same
// keys in it.
ordered_json Failed(const std::string& file, const std::string& why) {
    PartReport r;
    r.path = file;
    r.kind = KindOfPath(file);
    r.errors.push_back(why);
    return ReportJson(r);
}

// The count is padded to the width of the total, so the lines align: part 7 of 120 starts with "[
// 7/120] ".
std::string ProgressLine(size_t done, size_t total, const ordered_json& r) {
    char head[32];
    std::snprintf(head, sizeof head, "[%*zu/%zu] ", static_cast<int>(std::to_string(total).size()), done,
                  total);
    std::string line =
        head + std::string(r["ok"].get<bool>() ? "ok   " : "FAIL ") + r["file"].get<std::string>();
    // Compared with true rather than read as a bool, because the value is null for a part that was
    // not searched and get<bool>() throws on null.
    if (r["solvable"] == true) {
        char buf[96];
        // Frames are 1/60 s long, so 90 settle frames print as 1.5 s.
        std::snprintf(buf, sizeof buf, ": %d moves, %d states, rest %.1f s, %.2f s", r["moves"].get<int>(),
                      r["states"].get<int>(), r["settleFrames"].get<int>() / 60.0,
                      r["seconds"].get<double>());
        line += buf;
    } else if (!r["errors"].empty()) {
        line += ": " + r["errors"][0].get<std::string>();
    }
    return line;
}

}  // namespace

// Solvable and menu have three states: true, false, and null for a part that was not searched or
// not played through the menu.
ordered_json ReportJson(const PartReport& r) {
    ordered_json j;
    j["file"] = r.path;
    j["kind"] = PartKindName(r.kind);
    j["ok"] = r.ok();
    j["errors"] = r.errors;
    j["warnings"] = r.warnings;
    j["levelTime"] = r.levelTime;
    j["solvable"] = r.searched ? ordered_json(r.search.solved) : ordered_json(nullptr);
    j["moves"] = r.search.solved ? static_cast<int>(r.search.moves.size()) : 0;
    j["states"] = r.search.states;
    j["menu"] = r.menu < 0 ? ordered_json(nullptr) : ordered_json(r.menu == 1);
    j["seconds"] = r.seconds;
    j["settleFrames"] = r.search.maxSettleFrames;
    j["seen"] = r.search.seen;
    // A negative count means the first moves were not counted; both keys are then left out instead
    // of showing a false number.
    if (r.search.firstMoves >= 0) {
        j["firstMoves"] = r.search.firstMoves;
        j["winningFirstMoves"] = r.search.winningFirstMoves;
    }
    ordered_json moves = ordered_json::array();
    // The solution's names and the search's moves are two lists matched by position; the loop
    // stops at the shorter one.
    for (size_t i = 0; i < r.search.moves.size() && i < r.solution.size(); ++i)
        moves.push_back({{"screw", r.solution[i][0]},
                         {"from", r.solution[i][1]},
                         {"to", r.solution[i][2]},
                         {"waitFrames", r.search.moves[i].waitFrames}});
    j["solution"] = moves;
    return j;
}

namespace {

namespace fs = std::filesystem;

// The name of the directory right above the file: "levels/easy/level_003.json" gives "easy".
std::string Folder(const std::string& file) {
    return fs::path(file).parent_path().filename().string();
}

// The part beside a numbered part: the hard part of an easy one and the other way round.
std::string Sibling(const std::string& file) {
    std::string folder = Folder(file);
    // Parts outside these two folders have no pair. The empty string is no regular file, so
    // callers need no extra test.
    if (folder != "easy" && folder != "hard") return "";
    fs::path p(file);
    // The path is only put together here; whether such a file exists is left to the caller.
    return (p.parent_path().parent_path() / (folder == "easy" ? "hard" : "easy") / p.filename()).string();
}

// The number in a file's name (level_07.json: 7), or `otherwise`.
int NumberIn(const std::string& file, int otherwise) {
    // All digits of the name are joined, so "level_07_2" gives 72. More than six digits fall back
    // to `otherwise`, which keeps stoi within the range of int.
    std::string stem = fs::path(file).stem().string(), digits;
    for (char c : stem)
        if (c >= '0' && c <= '9') digits += c;
    return digits.empty() || digits.size() > 6 ? otherwise : std::stoi(digits);
}

ReplayPart PartOf(const std::string& file, const SearchResult& r) {
    return {std::make_shared<LevelLayout>(LoadLevelFile(file)), r.moves, r.finishFrames};
}

// Plays the solved parts of a job through the menu flow and marks each report with the outcome.
void ReplayJob(std::vector<PartReport>& parts, const CheckOptions& options) {
    // A part with an error of its own is not replayed, even if a solution was found.
    auto solved = [](const PartReport& r) { return r.ok() && r.search.solved; };
    auto mark = [](PartReport& r, bool finished, const std::string& failure) {
        r.menu = finished ? 1 : 0;
        if (!finished) r.errors.push_back("through the menu: " + failure);
    };
    // The first part opens the road: without its solution nothing of the job is played, and a
    // second part's menu result stays as it was.
    PartReport& first = parts[0];
    if (!solved(first)) return;
    ReplayPart a = PartOf(first.path, first.search);
    if (first.kind == PartKind::Daily) {
        // The number of dailies completed before this one: daily_31 is played with 30 behind it,
        // daily_01 with none. The lower bound keeps a file numbered 0 from giving -1.
        MenuOutcome o = ReplayDailyThroughMenu(std::max(0, NumberIn(first.path, 1) - 1), a);
        mark(first, o.easyFinished, o.failure);
        return;
    }
    if (first.kind == PartKind::Cage) {
        MenuOutcome o = ReplayCageThroughMenu(4, a, nullptr);
        mark(first, o.easyFinished, o.failure);
        return;
    }
    int level = NumberIn(first.path, 1);
    // Two parts are always an easy one followed by its hard one, the order in which CheckParts
    // groups them.
    if (parts.size() == 2) {
        if (!solved(parts[1])) {
            MenuOutcome o = ReplayLevelThroughMenu(level, a, nullptr);
            mark(first, o.easyFinished, o.failure);
            return;
        }
        ReplayPart b = PartOf(parts[1].path, parts[1].search);
        MenuOutcome o = ReplayLevelThroughMenu(level, a, &b);
        mark(first, o.easyFinished, o.failure);
        // When the easy part fails, the hard one was never reached, so it is not blamed for a
        // failure that is not its own.
        if (o.easyFinished) mark(parts[1], o.hardFinished, o.failure);
        return;
    }
    std::string easy = Sibling(first.path);
    if (Folder(first.path) == "hard" && fs::is_regular_file(easy)) {
        // A hard part is reached through its easy part: solve that one too, to play the road.
        LevelLayout layout = LoadLevelFile(easy);
        SearchResult r = SolvePart(layout, PartKind::Normal, options.search);
        // Trouble in the easy part is only a warning here, because this report is about the hard
        // part and the easy one may not be among the files checked.
        if (!r.solved) {
            first.warnings.push_back("not played through the menu: its easy part has no solution");
            return;
        }
        ReplayPart e{std::make_shared<LevelLayout>(layout), r.moves, r.finishFrames};
        MenuOutcome o = ReplayLevelThroughMenu(level, e, &a);
        if (!o.easyFinished)
            first.warnings.push_back("not played through the menu: its easy part failed there (" + o.failure +
                                     ")");
        else
            mark(first, o.hardFinished, o.failure);
        return;
    }
    // What is left is a numbered part without a partner, played alone in the easy part's place.
    MenuOutcome o = ReplayLevelThroughMenu(level, a, nullptr);
    mark(first, o.easyFinished, o.failure);
}

// What a player meets on a board, whatever the ids: where the holes are (locked, with a screw, their
// colours) and where each plank's hole markers lie. Mirrored boards play the same, so the smaller of the
// two texts is the print.
std::string PlayPrint(const LevelLayout& l) {
    // Flip is 1 or -1 and turns x only, which mirrors the board left to right.
    auto text = [&](float flip) {
        auto at = [&](pf::Vec2 v) {
            char buf[48];
            // Adding 0.0 turns a negative zero into a plain one: -0.001 rounds to -0, which would
            // print as "-0.00" and differ from the "0.00" of its mirror.
            std::snprintf(buf, sizeof buf, "%.2f,%.2f", std::round(flip * v.x * 100) / 100 + 0.0,
                          std::round(v.y * 100) / 100 + 0.0);
            return std::string(buf);
        };
        std::vector<std::string> holes, planks;
        std::map<std::string, int> screwed;
        // Colours are shifted up by one, so that 0, which the map gives for a hole without a
        // screw, stays apart from the first colour.
        for (const ScrewDef& s : l.screws) screwed[s.hole] = 1 + static_cast<int>(s.color);
        for (const HoleDef& h : l.holes)
            holes.push_back(at(h.position) + (h.locked ? "L" : "") + std::to_string(screwed[h.id]) + "/" +
                            std::to_string(static_cast<int>(h.color)));
        for (const PlankDef& p : l.planks) {
            std::vector<std::string> m;
            // Markers are turned and moved into board space: (1, 0) on a plank rotated by 90
            // degrees lands one unit above the plank's position. Planks written with other origins
            // or angles thus still print alike.
            float r = p.rotation * pf::kDegToRad;
            for (pf::Vec2 v : p.markers)
                m.push_back(at(p.position + pf::Vec2{v.x * std::cos(r) - v.y * std::sin(r),
                                                     v.x * std::sin(r) + v.y * std::cos(r)}));
            // Markers, and below them holes and planks, are sorted, so the order in which a file
            // lists them has no effect.
            std::sort(m.begin(), m.end());
            std::string joined;
            for (auto& x : m) joined += x + ";";
            planks.push_back(joined);
        }
        std::sort(holes.begin(), holes.end());
        std::sort(planks.begin(), planks.end());
        std::string out;
        for (auto& h : holes) out += h + " ";
        out += "|";
        for (auto& p : planks) out += p + " ";
        return out;
    };
    // A board and its mirror produce the same two texts in swapped roles, so the smaller one is
    // the same for both.
    return std::min(text(1), text(-1));
}

// Two parts that play the same (one a copy or a mirror of the other) both fail, each naming the other.
void MarkTwins(const std::vector<std::string>& files, std::vector<ordered_json>& reports) {
    // Keeps the first file with each print. Of three equal parts A, B and C, both B and C name A,
    // and A gets two errors, one for each.
    std::map<std::string, size_t> seen;
    for (size_t i = 0; i < files.size(); ++i) {
        std::string print;
        try {
            print = PlayPrint(LoadLevelFile(files[i]));
        } catch (const LevelError&) {
            // A layout that does not load has no print to compare.
            continue;
        }
        auto [it, fresh] = seen.emplace(print, i);
        if (fresh) continue;
        for (auto [a, b] : {std::pair{i, it->second}, std::pair{it->second, i}}) {
            reports[a]["errors"].push_back("plays the same as " + files[b] +
                                           " (the same board, or its mirror)");
            reports[a]["ok"] = false;
        }
    }
}

}  // namespace

std::vector<ordered_json> CheckParts(const std::vector<std::string>& files, const CheckOptions& options,
                                     int jobs, std::ostream* progress) {
    // The jobs: an easy part with the hard part of the same number (the menu plays them in a row), and
    // every other part alone.
    std::vector<std::vector<size_t>> groups;
    std::map<std::string, size_t> index;
    // A path listed twice keeps its last position here, and that is the one an easy part looks up.
    for (size_t i = 0; i < files.size(); ++i) index[files[i]] = i;
    std::vector<bool> taken(files.size(), false);
    for (size_t i = 0; i < files.size(); ++i) {
        if (taken[i]) continue;
        taken[i] = true;
        std::vector<size_t> g{i};
        auto sib = index.find(Sibling(files[i]));
        // Pairing starts from the easy part only. If the hard part comes first in the list it has
        // already taken a job of its own, both run alone, and ReplayJob solves the easy part again
        // to reach the hard one.
        if (Folder(files[i]) == "easy" && sib != index.end() && !taken[sib->second]) {
            g.push_back(sib->second);
            taken[sib->second] = true;
        }
        groups.push_back(g);
    }
    // Jobs end in any order; writing by file index keeps the reports in the order of the files.
    std::vector<ordered_json> reports(files.size());
    size_t done = 0;
    auto work = [&](size_t job) {
        ordered_json out = ordered_json::array();
        std::vector<PartReport> parts;
        for (size_t i : groups[job]) {
            // A copy for each file, so that its progress callback can name that file.
            CheckOptions mine = options;
            if (progress)
                mine.search.progress = [&files, i](int states) {
                    // Written straight to standard error from the worker; the returned text is
                    // kept for the reports.
                    WriteFully(2, "       " + files[i] + ": " + std::to_string(states) + " states so far\n");
                };
            try {
                parts.push_back(CheckPart(files[i], mine));
            } catch (const std::exception& e) {
                // An exception still adds an entry: ReplayJob reads parts[0], and the parent
                // rejects a job whose report count differs from its file count.
                PartReport r;
                r.path = files[i];
                r.kind = KindOfPath(files[i]);
                r.errors.push_back(std::string("checker error: ") + e.what());
                parts.push_back(r);
            }
        }
        if (options.menuReplay) {
            auto start = std::chrono::steady_clock::now();
            try {
                ReplayJob(parts, options);
            } catch (const std::exception& e) {
                parts[0].errors.push_back(std::string("through the menu: checker error: ") + e.what());
            }
            double spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            // The replay's time is shared out evenly, so 4 s over two parts adds 2 s to each and
            // Summary's total still matches the time spent.
            for (PartReport& r : parts) r.seconds += spent / static_cast<double>(parts.size());
        }
        for (const PartReport& r : parts) out.push_back(ReportJson(r));
        return out.dump();
    };
    RunInWorkers(groups.size(), jobs, work, [&](size_t job, const WorkerOutcome& o) {
        // Parsing without exceptions yields a discarded value for broken text, which then fails
        // the array test below.
        ordered_json got = o.crashed ? ordered_json() : ordered_json::parse(o.text, nullptr, false);
        for (size_t k = 0; k < groups[job].size(); ++k) {
            size_t i = groups[job][k];
            if (o.crashed)
                reports[i] = Failed(files[i], "the checker's worker died on this part (" + o.why + ")");
            else if (!got.is_array() || got.size() != groups[job].size())
                reports[i] = Failed(files[i], "the checker's worker gave no report");
            else
                reports[i] = got[k];
            ++done;
            if (progress) *progress << ProgressLine(done, files.size(), reports[i]) << std::endl;
        }
    });
    // Needs all reports in place. Its errors reach the returned reports but not the progress
    // lines, which have been printed by now.
    MarkTwins(files, reports);
    return reports;
}

// The summed seconds can exceed wallSeconds when several jobs ran side by side. With no reports
// there is no slowest entry, and on a tie the earlier part keeps the place.
ordered_json Summary(const std::vector<ordered_json>& reports, double wallSeconds, int jobs) {
    int failed = 0, solvable = 0;
    double total = 0;
    const ordered_json* slowest = nullptr;
    for (const auto& r : reports) {
        if (!r["ok"].get<bool>()) ++failed;
        if (r["solvable"] == true) ++solvable;
        total += r["seconds"].get<double>();
        if (!slowest || r["seconds"].get<double>() > (*slowest)["seconds"].get<double>()) slowest = &r;
    }
    ordered_json s;
    s["parts"] = reports.size();
    s["solvable"] = solvable;
    s["failed"] = failed;
    s["seconds"] = total;
    s["wallSeconds"] = wallSeconds;
    s["jobs"] = jobs;
    if (slowest) s["slowest"] = {{"file", (*slowest)["file"]}, {"seconds", (*slowest)["seconds"]}};
    return s;
}
