#include "tools/CheckRunner.h"

#include <cstdio>
#include <iostream>

#include "tools/Workers.h"

using nlohmann::ordered_json;

namespace {

ordered_json Failed(const std::string& file, const std::string& why) {
    PartReport r;
    r.path = file;
    r.kind = KindOfPath(file);
    r.errors.push_back(why);
    return ReportJson(r);
}

std::string ProgressLine(size_t done, size_t total, const ordered_json& r) {
    char head[32];
    std::snprintf(head, sizeof head, "[%*zu/%zu] ", static_cast<int>(std::to_string(total).size()), done,
                  total);
    std::string line =
        head + std::string(r["ok"].get<bool>() ? "ok   " : "FAIL ") + r["file"].get<std::string>();
    if (r["solvable"] == true) {
        char buf[96];
        std::snprintf(buf, sizeof buf, ": %d moves, %d states, %.2f s", r["moves"].get<int>(),
                      r["states"].get<int>(), r["seconds"].get<double>());
        line += buf;
    } else if (!r["errors"].empty()) {
        line += ": " + r["errors"][0].get<std::string>();
    }
    return line;
}

}  // namespace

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
    j["seconds"] = r.seconds;
    ordered_json moves = ordered_json::array();
    for (size_t i = 0; i < r.search.moves.size() && i < r.solution.size(); ++i)
        moves.push_back({{"screw", r.solution[i][0]},
                         {"from", r.solution[i][1]},
                         {"to", r.solution[i][2]},
                         {"waitFrames", r.search.moves[i].waitFrames}});
    j["solution"] = moves;
    return j;
}

std::vector<ordered_json> CheckParts(const std::vector<std::string>& files, const CheckOptions& options,
                                     int jobs, std::ostream* progress) {
    std::vector<ordered_json> reports(files.size());
    size_t done = 0;
    auto work = [&](size_t i) {
        CheckOptions mine = options;
        if (progress)
            mine.search.progress = [&files, i](int states) {
                WriteFully(2, "       " + files[i] + ": " + std::to_string(states) + " states so far\n");
            };
        try {
            return ReportJson(CheckPart(files[i], mine)).dump();
        } catch (const std::exception& e) {
            return Failed(files[i], std::string("checker error: ") + e.what()).dump();
        }
    };
    RunInWorkers(files.size(), jobs, work, [&](size_t i, const WorkerOutcome& o) {
        if (o.crashed) {
            reports[i] = Failed(files[i], "the checker's worker died on this part (" + o.why + ")");
        } else {
            reports[i] = ordered_json::parse(o.text, nullptr, false);
            if (reports[i].is_discarded())
                reports[i] = Failed(files[i], "the checker's worker gave no report");
        }
        ++done;
        if (progress) *progress << ProgressLine(done, files.size(), reports[i]) << std::endl;
    });
    return reports;
}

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
