/*
 * Measures how hard the parts under a levels directory are and reports the result as a Markdown
 * table and an SVG chart. CurveCommand lists the layouts of four sets, has workers measure them
 * and gathers their answers into one list of points, which CurveTable and CurveSvg then turn into
 * text without touching any file. A part's level is its place among its set's sorted file names,
 * and CurveLevel maps it onto the axis the sets share. Bad arguments or an empty directory exit
 * with 2, a part outside its band, an unmeasured part or an unwritable chart with 1.
 */
#include "tools/CurveCommand.h"

#include <algorithm>
#include <charconv>
#include <chrono>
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
#include "tools/LevelCheck.h"
#include "tools/LevelSearch.h"
#include "tools/Workers.h"

namespace fs = std::filesystem;

namespace {

// The format must hold exactly one conversion for a double; text past 63 characters is cut off.
std::string Fixed(const char* f, double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, f, v);
    return buf;
}

// Takes a share from 0 to 1: 0.256 prints as 26%.
std::string Percent(double v) {
    return Fixed("%.0f%%", 100 * v);
}

// The first idea listed for the level wins; null means none, which the table shows as an empty
// cell.
const char* IdeaAt(int level) {
    for (const Idea& i : Ideas())
        if (i.level == level) return i.what;
    return nullptr;
}

// One panel of the chart. A negative value means there is nothing to draw for that part.
struct Series {
    const char* title;
    // On a log panel the top of the scale is counted in powers of ten, not in the value's own
    // unit.
    bool log;
    double fixedTop;  // 0: from the data
    double (*value)(const CurvePoint&);
};

// The panels are drawn from top to bottom in this order, and CurveSvg takes their number from the
// array, so a new row makes the chart taller by itself. Shares are turned into percent here to
// match the fixed top of 100.
const Series kSeries[] = {
    {"fewest moves", false, 0, [](const CurvePoint& p) { return static_cast<double>(p.moves); }},
    {"boards reachable at rest (log scale)", true, 0,
     [](const CurvePoint& p) { return static_cast<double>(p.boards); }},
    {"dead ends: share of those boards with no win left (%)", false, 100,
     [](const CurvePoint& p) { return 100 * p.deadShare; }},
    {"first moves that lose", false, 0,
     [](const CurvePoint& p) { return static_cast<double>(p.losingFirstMoves); }},
    {"random player's wins (%)", false, 100, [](const CurvePoint& p) { return 100 * p.randomWin; }},
    {"plank-dropping player's wins (%)", false, 100, [](const CurvePoint& p) { return 100 * p.dropperWin; }},
};

// Any other set gets the daily purple. The chart's title names these colours in words, so the two
// must change together.
const char* Colour(const std::string& set) {
    return set == "easy" ? "#2e6fb7" : set == "hard" ? "#c0392b" : set == "cage" ? "#2f8f4e" : "#8e44ad";
}

// Each branch gives six cells with five bars between them, and the caller adds the outer bars;
// another number would shift the columns after it. A measure that is not complete gets a plus: 120
// boards print as 120+.
std::string Cells(const CurvePoint* p) {
    if (!p) return " | | | | | ";
    if (!p->measured) return "not measured | | | | | ";
    std::string boards = std::to_string(p->boards) + (p->complete ? "" : "+");
    return (p->moves < 0 ? std::string("none") : std::to_string(p->moves)) + " | " + boards + " | " +
           Percent(p->deadShare) + " | " + std::to_string(p->losingFirstMoves) + " of " +
           std::to_string(p->firstMoves) + " | " + Percent(p->randomWin) + " | " + Percent(p->dropperWin);
}

}  // namespace

// The third cage part lands at level 12, the third daily at level 9.
int CurveLevel(const CurvePoint& p) {
    return p.set == "cage" ? 4 * p.level : p.set == "daily" ? 3 * p.level : p.level;
}

std::string CurveTable(const std::vector<CurvePoint>& points) {
    // Ordered by level, so the rows come out in order, and a level found in just one of the two
    // sets still gets a row with the other half blank. The pointers refer into `points`, which
    // does not change during the call.
    std::map<int, std::pair<const CurvePoint*, const CurvePoint*>> rows;
    for (const CurvePoint& p : points) {
        if (p.set == "easy") rows[p.level].first = &p;
        if (p.set == "hard") rows[p.level].second = &p;
    }
    // The bars inside this text split it into six columns, so the main table has fourteen: the
    // level, six for easy, six for hard and the idea. The rows of dashes must match.
    const char* cols = "moves | boards | dead ends | losing first moves | random wins | dropper wins";
    std::ostringstream out;
    out << "| level | easy: " << cols << " | hard: " << cols << " | new idea |\n";
    out << "|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---|\n";
    for (auto& [level, pair] : rows) {
        const char* idea = IdeaAt(level);
        out << "| " << level << " | " << Cells(pair.first) << " | " << Cells(pair.second) << " | "
            << (idea ? idea : "") << " |\n";
    }
    for (const char* set : {"cage", "daily"}) {
        bool any = false;
        for (const CurvePoint& p : points) {
            if (p.set != set) continue;
            // The heading waits for the set's first point, so a set without parts leaves no empty
            // table behind.
            if (!any)
                out << "\n| " << set << " | at level | " << cols << " |\n"
                    << "|---:|---:|---:|---:|---:|---:|---:|---:|\n";
            any = true;
            out << "| " << p.level << " | " << CurveLevel(p) << " | " << Cells(&p) << " |\n";
        }
    }
    return out.str();
}

std::string CurveSvg(const std::vector<CurvePoint>& points) {
    const size_t panels = std::size(kSeries);
    const double width = 900, panel = 160, left = 60, right = 20, top = 64, gap = 46;
    // Starting at 1 keeps the axis valid for an empty list. Cage and daily parts count at their
    // mapped level and can stretch the axis past the numbered levels.
    int last = 1;
    for (const CurvePoint& p : points) last = std::max(last, CurveLevel(p));
    // Six panels of 160 and five gaps of 46 below a top of 64, with 40 left for the axis labels,
    // make 1294.
    double height = top + panels * panel + (panels - 1) * gap + 40;
    std::ostringstream svg;
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height
        << "\" font-family=\"sans-serif\" font-size=\"12\">\n";
    svg << "<rect width=\"100%\" height=\"100%\" fill=\"#fffdf7\"/>\n";
    svg << "<text x=\"" << left << "\" y=\"22\" font-size=\"15\" font-weight=\"bold\">Difficulty over the "
        << "level numbers: easy (blue), hard (red), cage (green dots, n at 4n), daily (purple dots, n at "
        << "3n)</text>\n";
    svg << "<text x=\"" << left << "\" y=\"40\">dashed lines: a new idea</text>\n";
    // Level 1 falls on x = 60 and the last level on x = 880; the inner max avoids a division by
    // zero when there is just one level.
    auto x = [&](double level) {
        return left + (level - 1) / std::max(1, last - 1) * (width - left - right);
    };
    for (size_t k = 0; k < panels; ++k) {
        const Series& s = kSeries[k];
        double y0 = top + k * (panel + gap), y1 = y0 + panel;
        // Starting at 1 keeps the scale's top above zero even when no part was measured.
        double most = 1;
        for (const CurvePoint& p : points)
            if (p.measured) most = std::max(most, s.value(p));
        // Linear panels run to a multiple of four, log panels to a power of ten, so the gridlines read round.
        double hi = s.fixedTop > 0 ? s.fixedTop
                    : s.log        ? std::max(1.0, std::ceil(std::log10(most)))
                                   : std::ceil(most * 1.05 / 4) * 4;
        // A log panel gets one gridline per power of ten, a linear one four steps. A largest value
        // of 3000 gives a top of 4 and lines at 1, 10, 100, 1000 and 10000; on a linear panel a
        // largest value of 13 grows by 5% to 13.65, giving a top of 16 and lines every 4.
        int lines = s.log ? static_cast<int>(hi) : 4;
        // SVG's y grows downward, so values are taken off the panel's bottom edge. On a log panel
        // anything below 1 is raised to 1 and sits on the baseline, since the logarithm of zero
        // has no place on the chart.
        auto y = [&](double v) {
            double t = s.log ? std::log10(std::max(1.0, v)) : v;
            return y1 - t / hi * panel;
        };
        svg << "<text x=\"" << left << "\" y=\"" << y0 - 8 << "\" font-weight=\"bold\">" << s.title
            << "</text>\n";
        svg << "<rect x=\"" << left << "\" y=\"" << y0 << "\" width=\"" << width - left - right
            << "\" height=\"" << panel << "\" fill=\"none\" stroke=\"#999\"/>\n";
        for (int g = 0; g <= lines; ++g) {
            // t runs in the scale's unit, powers of ten on a log panel; v turns it back into the
            // number for the label.
            double t = hi * g / lines, v = s.log ? std::pow(10, t) : t;
            double yy = y1 - panel * g / lines;
            svg << "<line x1=\"" << left << "\" x2=\"" << width - right << "\" y1=\"" << yy << "\" y2=\""
                << yy << "\" stroke=\"#e4e0d4\"/>\n";
            svg << "<text x=\"" << left - 6 << "\" y=\"" << yy + 4 << "\" text-anchor=\"end\">"
                << Fixed("%.0f", v) << "</text>\n";
        }
        // An idea at level 1 would fall on the panel's left edge, and one past the last level
        // would fall outside the frame.
        for (const Idea& i : Ideas())
            if (i.level > 1 && i.level <= last)
                svg << "<line x1=\"" << x(i.level) << "\" x2=\"" << x(i.level) << "\" y1=\"" << y0
                    << "\" y2=\"" << y1 << "\" stroke=\"#8a7a50\" stroke-dasharray=\"4 3\"/>\n";
        for (const char* set : {"easy", "hard"}) {
            std::ostringstream path;
            bool pen = false;
            // Points are joined in list order, so each set must come sorted by level, as
            // CurveCommand lists them.
            for (const CurvePoint& p : points) {
                if (p.set != set) continue;
                if (!p.measured || s.value(p) < 0) {
                    // Lifting the pen leaves a gap instead of a line across the missing part: with
                    // level 3 unmeasured, levels 1 to 5 become M L, then M L again.
                    pen = false;
                    continue;
                }
                path << (pen ? " L" : " M") << Fixed("%.1f", x(p.level)) << " "
                     << Fixed("%.1f", y(s.value(p)));
                pen = true;
            }
            svg << "<path d=\"" << path.str() << "\" fill=\"none\" stroke=\"" << Colour(set)
                << "\" stroke-width=\"1.6\"/>\n";
        }
        // Cage and daily parts are dots at their mapped level, not joined by a line.
        for (const CurvePoint& p : points)
            if ((p.set == "cage" || p.set == "daily") && p.measured && s.value(p) >= 0)
                svg << "<circle cx=\"" << Fixed("%.1f", x(CurveLevel(p))) << "\" cy=\""
                    << Fixed("%.1f", y(s.value(p))) << "\" r=\"3\" fill=\"" << Colour(p.set) << "\"/>\n";
        // Rings the parts that miss their band, on each panel where they have a value, whichever
        // figure caused the miss. An unmeasured part carries a miss text too, but has no value to
        // ring.
        for (const CurvePoint& p : points)
            if (!p.miss.empty() && p.measured && s.value(p) >= 0)
                svg << "<circle cx=\"" << Fixed("%.1f", x(CurveLevel(p))) << "\" cy=\""
                    << Fixed("%.1f", y(s.value(p))) << "\" r=\"5\" fill=\"none\" stroke=\"#000\"/>\n";
    }
    double axis = top + panels * panel + (panels - 1) * gap + 18;
    // Past 20 levels the steps run 1, 11, 21 and so on, and taking one off after the first gives
    // the labels 1, 10, 20. The last level gets its own label at the right edge.
    for (int level = 1; level <= last; level += (last > 20 ? 10 : 1)) {
        int shown = level == 1 || last <= 20 ? level : level - 1;
        svg << "<text x=\"" << x(shown) << "\" y=\"" << axis << "\" text-anchor=\"middle\">" << shown
            << "</text>\n";
    }
    svg << "<text x=\"" << width - right << "\" y=\"" << axis << "\" text-anchor=\"end\">level " << last
        << "</text>\n";
    svg << "</svg>\n";
    return svg.str();
}

// `first` is the index of the first argument to read. If several directories are given, the last
// one counts.
int CurveCommand(int argc, char** argv, int first) {
    std::string dir = "assets/levels", svgPath = "docs/level_curve.svg", tablePath;
    int jobs = 0;
    for (int i = first; i < argc; ++i) {
        std::string a = argv[i];
        // An option that needs a value but comes last fails this test and ends at the usage text.
        bool has = i + 1 < argc;
        if (a == "--svg" && has)
            svgPath = argv[++i];
        else if (a == "--table" && has)
            tablePath = argv[++i];
        else if ((a == "-j" || a == "--jobs") && has) {
            std::string v = argv[++i];
            auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), jobs);
            // The whole text must be a number: "4x" is refused because the parse stops before its
            // end, and "0" because it is below 1.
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
    for (const char* set : {"easy", "hard", "cage", "daily"}) {
        fs::path folder = fs::path(dir) / set;
        std::error_code ec;
        std::vector<std::string> files;
        // With the error code given, a missing folder yields an empty range instead of an
        // exception, so a directory may lack some of the sets.
        for (auto& e : fs::directory_iterator(folder, ec))
            if (e.path().extension() == ".json") files.push_back(e.path().string());
        // Directory order is unspecified, and the sort is by text: numbers in the names need
        // leading zeros, or level_10 would come before level_2.
        std::sort(files.begin(), files.end());
        for (size_t i = 0; i < files.size(); ++i) {
            CurvePoint p;
            p.set = set;
            // Counted from the place in the list, not read from the name, so a missing file moves
            // the later parts of its set down by one.
            p.level = static_cast<int>(i) + 1;
            parts.push_back({files[i], p});
        }
    }
    if (parts.empty()) {
        std::cerr << "plankfall-levels: no easy/, hard/, cage/ or daily/ layouts under \"" << dir << "\"\n";
        return 2;
    }
    // The library may report 0 when it does not know the number of cores, hence the floor of one
    // job.
    if (jobs < 1) jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    auto start = std::chrono::steady_clock::now();
    // Sized before the run, so each result can go to its own index whatever order the parts finish
    // in.
    std::vector<CurvePoint> points(parts.size());
    int missed = 0;
    // The first function does the measuring and hands back nothing but text; the second reads that
    // text and fills the point. The JSON keys are the contract between them and must match on both
    // sides.
    RunInWorkers(
        parts.size(), jobs,
        [&](size_t i) -> std::string {
            const CurvePoint& p = parts[i].second;
            LevelLayout layout = LoadLevelFile(parts[i].first);
            // Started after the layout is loaded, so the seconds cover the measuring alone.
            auto t0 = std::chrono::steady_clock::now();
            Difficulty d = MeasurePart(layout, KindOfPath(parts[i].first));
            double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            nlohmann::json j = {{"reason", d.reason},
                                {"complete", d.complete},
                                {"moves", d.shortest},
                                {"boards", d.boards},
                                {"dead", d.deadShare},
                                {"first", d.firstMoves},
                                {"losing", d.losingFirstMoves.size()},
                                {"random", d.randomWin},
                                {"dropper", d.dropperWin},
                                {"made", d.made},
                                {"seconds", took},
                                {"miss", BandMiss(BandFor(p.set, p.level), d)}};
            return j.dump();
        },
        [&](size_t i, const WorkerOutcome& o) {
            CurvePoint p = parts[i].second;
            // Parsing without exceptions turns broken or empty text into a value that is not an
            // object, which the branches below handle.
            auto j = nlohmann::json::parse(o.text, nullptr, false);
            // The object test must come before the key is read. An empty reason means the measure
            // succeeded.
            if (!o.crashed && j.is_object() && j["reason"].get<std::string>().empty()) {
                p.measured = true;
                p.complete = j["complete"];
                p.moves = j["moves"];
                p.boards = j["boards"];
                p.deadShare = j["dead"];
                p.firstMoves = j["first"];
                p.losingFirstMoves = j["losing"];
                p.randomWin = j["random"];
                p.dropperWin = j["dropper"];
                p.miss = j["miss"];
            } else {
                // Here `miss` says why there is no measure; in a measured point it says how the
                // part falls outside its band.
                p.miss = o.crashed       ? "the measure crashed (" + o.why + ")"
                         : j.is_object() ? j["reason"].get<std::string>()
                                         : "no measure";
            }
            // Also printed for a measure that gave a reason for failing, since its cost is known
            // as well.
            if (j.is_object() && j.contains("made"))
                std::cerr << parts[i].first << ": " << j["made"].get<int>() << " boards made, "
                          << Fixed("%.1f", j["seconds"].get<double>()) << " s\n";
            // Counts both kinds of miss, and either one makes the command exit with 1.
            if (!p.miss.empty()) {
                ++missed;
                std::cerr << "FAIL " << parts[i].first << ": " << p.miss << "\n";
            }
            points[i] = p;
        });
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::string table = CurveTable(points);
    // The table goes to standard output while progress and failures go to standard error, so the
    // output can be redirected into a file as it is.
    std::cout << table;
    if (!tablePath.empty()) std::ofstream(tablePath) << table;
    std::ofstream svg(svgPath);
    svg << CurveSvg(points);
    // Tested after the write: a stream that failed to open ignores what is written and stays
    // failed, so this one test catches that too.
    if (!svg) {
        std::cerr << "plankfall-levels: cannot write \"" << svgPath << "\"\n";
        return 1;
    }
    std::cerr << "curve of " << points.size() << " parts drawn in " << svgPath << " (" << Fixed("%.1f", wall)
              << " s on " << jobs << " jobs); " << missed << " outside their band\n";
    return missed > 0 ? 1 : 0;
}
