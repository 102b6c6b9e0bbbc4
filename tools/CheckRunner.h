// Runs the level checker over many parts, `jobs` at a time, each part in a worker process of its own
// (the game keeps its single instances in statics, so an engine needs a process to itself; a part that
// crashes its worker is reported, not fatal). Reports come back as JSON, in the order of the files.
#pragma once
#include <iosfwd>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tools/LevelCheck.h"

nlohmann::ordered_json ReportJson(const PartReport& report);

// `progress` (may be null) gets a line per finished part and, for long searches, a line per thousand
// states.
std::vector<nlohmann::ordered_json> CheckParts(const std::vector<std::string>& files,
                                               const CheckOptions& options, int jobs, std::ostream* progress);

// Totals over the reports: parts, failed, the seconds summed over parts, the slowest part.
nlohmann::ordered_json Summary(const std::vector<nlohmann::ordered_json>& reports, double wallSeconds,
                               int jobs);
