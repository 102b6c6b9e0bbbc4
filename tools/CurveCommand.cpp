/*
 * Solves the easy and hard layouts of a folder in worker processes and shows how their difficulty
 * runs, as a Markdown table and as an SVG with three panels. CurveCommand lists the parts, each
 * worker sends its search result back as JSON text, and the parent stores it at the part's index.
 * CurveTable and CurveSvg then read that one list. The list holds the easy parts and then the hard
 * ones, each by rising level, and the drawing needs this order because it joins points as they
 * come.
 */
#include "tools/CurveCommand.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "tools/GenerateCommand.h"
#include "tools/LevelSearch.h"
#include "tools/Workers.h"

namespace fs = std::filesystem;

namespace {

// The format must take exactly one double; the result is cut at 63 characters.
std::string Fixed(const char* f, double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, f, v);
    return buf;
}

// The first idea listed for a level wins; null when the level brings none.
const char* IdeaAt(int level) {
    for (const Idea& i : Ideas())
        if (i.level == level) return i.what;
    return nullptr;
}

// One panel of the drawing: `log` selects the scale and `value` picks the number to plot from a
// point.
struct Series {
    const char* title;
    bool log;
    int (*value)(const CurvePoint&);
};

const Series kSeries[] = {
    {"fewest moves", false, [](const CurvePoint& p) { return p.moves; }},
    {"searched space (boards, log scale)", true, [](const CurvePoint& p) { return p.seen; }},
    {"winning first moves", false, [](const CurvePoint& p) { return p.winningFirstMoves; }},
};

}  // namespace

std::string CurveTable(const std::vector<CurvePoint>& points) {
    // The map sorts the rows by level and makes one row for a level that has either part. It
    // points into `points`, so nothing is copied.
    std::map<int, std::pair<const CurvePoint*, const CurvePoint*>> rows;
    for (const CurvePoint& p : points) (p.hard ? rows[p.level].second : rows[p.level].first) = &p;
    auto cells = [](const CurvePoint* p) -> std::string {
        // Every branch fills three columns, two bars between them, so a missing or unsolved part
        // does not shift the cells after it.
        if (!p) return " | | ";
        if (!p->solved) return "unsolved | | ";
        return std::to_string(p->moves) + " | " + std::to_string(p->seen) + " | " +
               std::to_string(p->winningFirstMoves) + " of " + std::to_string(p->firstMoves);
    };
    std::ostringstream out;
    out << "| level | easy: moves | space | winning first moves | hard: moves | space | winning first moves "
           "| "
           "new idea |\n";
    out << "|---:|---:|---:|---:|---:|---:|---:|---|\n";
    for (auto& [level, pair] : rows) {
        const char* idea = IdeaAt(level);
        out << "| " << level << " | " << cells(pair.first) << " | " << cells(pair.second) << " | "
            << (idea ? idea : "") << " |\n";
    }
    return out.str();
}

std::string CurveSvg(const std::vector<CurvePoint>& points) {
    const double width = 900, panel = 200, left = 60, right = 20, top = 64, gap = 50;
    int last = 1;
    for (const CurvePoint& p : points) last = std::max(last, p.level);
    double height = top + 3 * panel + 2 * gap + 40;
    std::ostringstream svg;
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height
        << "\" font-family=\"sans-serif\" font-size=\"12\">\n";
    svg << "<rect width=\"100%\" height=\"100%\" fill=\"#fffdf7\"/>\n";
    svg << "<text x=\"" << left
        << "\" y=\"22\" font-size=\"15\" font-weight=\"bold\">Difficulty over the level "
        << "numbers: easy parts (blue), hard parts (red); dashed lines: a new idea</text>\n";
    // Level 1 falls on the left edge at 60 and the last level on the right one at 880. With a
    // single level the divisor is held at 1, which puts it on the left edge instead of dividing by
    // zero.
    auto x = [&](double level) {
        return left + (level - 1) / std::max(1, last - 1) * (width - left - right);
    };
    for (size_t k = 0; k < std::size(kSeries); ++k) {
        const Series& s = kSeries[k];
        double y0 = top + k * (panel + gap), y1 = y0 + panel;
        // Starting at 1 keeps the scale's upper end above zero, even with no solved part: y
        // divides by it.
        double most = 1;
        for (const CurvePoint& p : points)
            if (p.solved) most = std::max(most, static_cast<double>(s.value(p)));
        // Linear panels run to a multiple of four, log panels to a power of ten, so the gridlines read round.
        double hi = s.log ? std::max(1.0, std::ceil(std::log10(most))) : std::ceil(most * 1.05 / 4) * 4;
        // A linear panel whose largest value is 30 runs to 32 (31.5 / 4 rounded up to 8, times 4)
        // with lines at 0, 8, 16, 24 and 32. A log panel with 2500 runs to 10000, one line for
        // each power of ten from 1.
        int lines = s.log ? static_cast<int>(hi) : 4;
        auto y = [&](double v) {
            // Values under 1 are raised to 1 before the logarithm, so a 0 lies on the panel's
            // lower edge. SVG's y grows downwards, hence the subtraction from y1.
            double t = s.log ? std::log10(std::max(1.0, v)) : v;
            return y1 - t / hi * panel;
        };
        svg << "<text x=\"" << left << "\" y=\"" << y0 - 8 << "\" font-weight=\"bold\">" << s.title
            << "</text>\n";
        svg << "<rect x=\"" << left << "\" y=\"" << y0 << "\" width=\"" << width - left - right
            << "\" height=\"" << panel << "\" fill=\"none\" stroke=\"#999\"/>\n";
        for (int g = 0; g <= lines; ++g) {
            double t = hi * g / lines, v = s.log ? std::pow(10, t) : t;
            double yy = y1 - panel * g / lines;
            svg << "<line x1=\"" << left << "\" x2=\"" << width - right << "\" y1=\"" << yy << "\" y2=\""
                << yy << "\" stroke=\"#e4e0d4\"/>\n";
            svg << "<text x=\"" << left - 6 << "\" y=\"" << yy + 4 << "\" text-anchor=\"end\">"
                << Fixed("%.0f", v) << "</text>\n";
        }
        // An idea at level 1 would lie on the panel's border, and one past the last level outside
        // it, so both are left out.
        for (const Idea& i : Ideas())
            if (i.level > 1 && i.level <= last)
                svg << "<line x1=\"" << x(i.level) << "\" x2=\"" << x(i.level) << "\" y1=\"" << y0
                    << "\" y2=\"" << y1 << "\" stroke=\"#8a7a50\" stroke-dasharray=\"4 3\"/>\n";
        for (bool hard : {false, true}) {
            std::ostringstream path;
            // Whether the line can be continued. An unsolved part lifts the pen: with level 3
            // unsolved, levels 1, 2 and 4 give "M L M", a gap rather than a line across the
            // missing value.
            bool pen = false;
            for (const CurvePoint& p : points) {
                if (p.hard != hard) continue;
                if (!p.solved) {
                    pen = false;
                    continue;
                }
                path << (pen ? " L" : " M") << Fixed("%.1f", x(p.level)) << " "
                     << Fixed("%.1f", y(s.value(p)));
                pen = true;
            }
            svg << "<path d=\"" << path.str() << "\" fill=\"none\" stroke=\""
                << (hard ? "#c0392b" : "#2e6fb7") << "\" stroke-width=\"1.6\"/>\n";
        }
    }
    double axis = top + 3 * panel + 2 * gap + 18;
    for (int level = 1; level <= last; level += (last > 20 ? 10 : 1)) {
        // Above 20 levels the steps 1, 11, 21 are labelled 1, 10, 20, so the numbers are round
        // after the first. The last level has its own label at the right edge.
        int shown = level == 1 || last <= 20 ? level : level - 1;
        svg << "<text x=\"" << x(shown) << "\" y=\"" << axis << "\" text-anchor=\"middle\">" << shown
            << "</text>\n";
    }
    svg << "<text x=\"" << width - right << "\" y=\"" << axis << "\" text-anchor=\"end\">level " << last
        << "</text>\n";
    svg << "</svg>\n";
    return svg.str();
}

// Reads its arguments from index `first` on. Returns 2 for bad arguments or a folder without
// layouts, 1 when the SVG cannot be written, else 0.
int CurveCommand(int argc, char** argv, int first) {
    std::string dir = "assets/levels", svgPath = "docs/level_curve.svg", tablePath;
    int jobs = 0;
    for (int i = first; i < argc; ++i) {
        std::string a = argv[i];
        // An option that stands last has no value; it then matches no branch above the usage
        // message and ends there.
        bool has = i + 1 < argc;
        if (a == "--svg" && has)
            svgPath = argv[++i];
        else if (a == "--table" && has)
            tablePath = argv[++i];
        else if ((a == "-j" || a == "--jobs") && has) {
            std::string v = argv[++i];
            auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), jobs);
            // The whole text must be a number: "4x" stops before its end and is refused, as is 0.
            if (ec != std::errc() || p != v.data() + v.size() || jobs < 1) {
                std::cerr << "plankfall-levels: -j needs a positive number\n";
                return 2;
            }
        } else if (!a.empty() && a[0] != '-')
            dir = a;
        else {
            std::cerr << "usage: plankfall-levels curve [DIR] [--svg FILE] [--table FILE] [-j JOBS]\n";
            return 2;
        }
    }
    std::vector<std::pair<std::string, CurvePoint>> parts;
    for (bool hard : {false, true}) {
        fs::path folder = fs::path(dir) / (hard ? "hard" : "easy");
        std::error_code ec;
        std::vector<std::string> files;
        // With an error code, a missing folder yields an empty range instead of an exception, so a
        // directory with only easy/ or only hard/ works.
        for (auto& e : fs::directory_iterator(folder, ec))
            if (e.path().extension() == ".json") files.push_back(e.path().string());
        // Directory order is unspecified, and the level below is the position in this sorted list,
        // not the number in the name. Names need leading zeros, since "level_10" sorts before
        // "level_2".
        std::sort(files.begin(), files.end());
        for (size_t i = 0; i < files.size(); ++i) {
            CurvePoint p;
            p.level = static_cast<int>(i) + 1;
            p.hard = hard;
            parts.push_back({files[i], p});
        }
    }
    if (parts.empty()) {
        std::cerr << "plankfall-levels: no easy/ or hard/ layouts under \"" << dir << "\"\n";
        return 2;
    }
    // hardware_concurrency may return 0 when it cannot tell, so at least one job is kept.
    if (jobs < 1) jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    std::vector<CurvePoint> points(parts.size());
    RunInWorkers(
        parts.size(), jobs,
        [&](size_t i) -> std::string {
            SearchOptions o;
            o.countFirstMoves = true;
            SearchResult r = SolvePart(LoadLevelFile(parts[i].first), PartKind::Normal, o);
            nlohmann::json j = {
                {"solved", r.solved},    {"moves", r.moves.size()},        {"seen", r.seen},
                {"first", r.firstMoves}, {"winning", r.winningFirstMoves}, {"settle", r.maxSettleFrames}};
            return j.dump();
        },
        [&](size_t i, const WorkerOutcome& o) {
            // Starts from the level and the easy or hard mark set above; a crashed worker or
            // unreadable text leaves the other fields at their defaults.
            CurvePoint p = parts[i].second;
            auto j = nlohmann::json::parse(o.text, nullptr, false);
            if (!o.crashed && j.is_object()) {
                p.solved = j["solved"];
                p.moves = j["moves"];
                p.seen = j["seen"];
                // A negative count, used for first moves that were not counted, is shown as 0.
                p.firstMoves = std::max(0, j["first"].get<int>());
                p.winningFirstMoves = std::max(0, j["winning"].get<int>());
                p.settleFrames = j["settle"];
            }
            points[i] = p;
        });
    std::string table = CurveTable(points);
    // Only the table goes to standard output; messages go to standard error, so the output can be
    // piped into a file.
    std::cout << table;
    if (!tablePath.empty()) std::ofstream(tablePath) << table;
    std::ofstream svg(svgPath);
    svg << CurveSvg(points);
    // A stream that failed to open stays failed through the write, so this one test also covers a
    // missing target folder.
    if (!svg) {
        std::cerr << "plankfall-levels: cannot write \"" << svgPath << "\"\n";
        return 1;
    }
    std::cerr << "curve of " << points.size() << " parts drawn in " << svgPath << "\n";
    return 0;
}
