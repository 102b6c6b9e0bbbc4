// The dead-end notice through the real program, and the search it asks (the checker's, played aside from
// the game) over the shipped content: a wrong first move on a hard part brings "No way out from here";
// no board on any shipped solution line is ever called a dead end.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>

#include "platform/core/Log.h"
#include "tests/support/RunPlankfall.h"
#include "tools/BoardSim.h"
#include "tools/LevelCheck.h"
#include "tools/LevelSearch.h"
#include "tools/Workers.h"

namespace {

const std::string kLevels = std::string(PLANKFALL_SOURCE_DIR) + "/assets/levels";

// The search the game runs on a board at rest (app/CheckerPartSearch.cpp).
SearchResult SearchAside(const LevelLayout& board, PartKind kind) {
    SearchOptions o;
    o.host = SimHost::Aside;
    o.maxStates = 4000;
    o.startFrames = 2;
    StepSearch search(board, kind, o);
    while (!search.Step(50)) {
    }
    return search.result();
}

struct WrongMove {
    int screw, from, to, waitFrames;
};

// A first move after which no line of moves finishes the part, played as the driver plays it.
std::optional<WrongMove> LosingFirstMove(const LevelLayout& layout) {
    SearchOptions o;
    for (int screw = 0; screw < static_cast<int>(layout.screws.size()); ++screw)
        for (int to = 0; to < static_cast<int>(layout.holes.size()); ++to) {
            BoardSim sim(layout, PartKind::Normal);
            sim.Frames(o.startFrames);
            int wait = sim.Settle(o.settleLimit);
            int from = sim.ScrewHole(screw);
            if (wait < 0 || from == to || sim.HoleScrew(to) >= 0 || sim.Locked(to) || !sim.HoleOpen(to))
                continue;
            if (!sim.Move(screw, to) || sim.Settle(o.settleLimit) < 0 || sim.Finished()) continue;
            LevelLayout board = sim.RestLayout();
            if (SearchAside(board, PartKind::Normal).exhausted)
                return WrongMove{screw, from, to, o.startFrames + wait + o.restMargin};
        }
    return std::nullopt;
}

std::string Num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", v);
    return buf;
}

TEST(DeadEndNotice, AWrongFirstMoveOnAHardPartBringsTheNotice) {
    pf::Log::SetQuiet(true);
    const std::string file = kLevels + "/hard/level_046.json";
    LevelLayout layout = LoadLevelFile(file);
    std::optional<WrongMove> wrong = LosingFirstMove(layout);
    ASSERT_TRUE(wrong) << "level 46's hard part has a first move that loses";
    pf::Vec2 s = BoardSim::ScrewTapPoint(layout, wrong->screw, wrong->from);
    pf::Vec2 h = BoardSim::HoleTapPoint(layout, wrong->to);
    std::string script = "load " + file + "\nframes " + std::to_string(wrong->waitFrames + 60) + "\ntapw " +
                         Num(s.x) + " " + Num(s.y) + "\ntapw " + Num(h.x) + " " + Num(h.y) +
                         "\nwait 2\ndump\n";
    const auto dir =
        std::filesystem::temp_directory_path() / ("plankfall_dead_end_" + std::to_string(getpid()));
    pftest::ProgramRun r = pftest::RunPlankfall(script, dir, "--data-dir " + (dir / "data").string());
    ASSERT_EQ(r.status, 0) << r.err;

    auto searches = r.Events("board_search");
    ASSERT_EQ(searches.size(), 2u) << "one answer for the board at the start, one after the move";
    EXPECT_EQ(searches[0]["answer"], "way_out");
    EXPECT_EQ(searches[1]["answer"], "dead_end");
    EXPECT_NE(searches[0]["board"], searches[1]["board"]);
    int shown = 0, placedAt = -1, shownAt = -1;
    for (const auto& l : r.lines) {
        if (l.value("ev", "") == "screw_placed") placedAt = l["frame"].get<int>();
        if (l.value("ev", "") == "panel_shown" && l.value("panel", "") == "DeadEndNotice") {
            ++shown;
            shownAt = l["frame"].get<int>();
        }
    }
    EXPECT_EQ(shown, 1);
    EXPECT_LT(searches[0]["frame"].get<int>(), placedAt) << "the board at the start was answered first";
    // Within two seconds of the move.
    EXPECT_GT(shownAt, placedAt);
    EXPECT_LE(shownAt - placedAt, 120);
    // The flow goes on as before: the part is still running, nothing covers the board.
    auto dumps = r.Events("dump");
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_TRUE(dumps[0]["flags"]["LevelStarted"].get<bool>());
    EXPECT_FALSE(dumps[0]["flags"]["UiOpen"].get<bool>());
}

// Every board at rest along the checker's solution of every shipped part, as the driver reaches it: the
// game's search finds a way out from each (two worker processes: the game keeps its pieces in statics).
TEST(DeadEndNotice, NoBoardOnAShippedSolutionLineIsCalledADeadEnd) {
    pf::Log::SetQuiet(true);
    std::vector<std::string> missing;
    std::vector<std::string> files = CollectLevelFiles({kLevels}, missing);
    ASSERT_GT(files.size(), 200u);
    std::vector<std::string> faults;
    RunInWorkers(
        files.size(), 2,
        [&](size_t i) -> std::string {
            pf::Log::SetQuiet(true);
            PartKind kind = KindOfPath(files[i]);
            LevelLayout layout = LoadLevelFile(files[i]);
            SearchResult line = SolvePart(layout, kind);
            if (!line.solved) return "no solution: " + line.reason;
            BoardSim sim(layout, kind);
            for (size_t m = 0; m < line.moves.size(); ++m) {
                sim.Frames(line.moves[m].waitFrames);
                SearchResult r = SearchAside(sim.RestLayout(), kind);
                if (!r.solved)
                    return "board before move " + std::to_string(m + 1) + ": " + r.reason +
                           (r.exhausted ? " (called a dead end)" : "");
                if (r.moves.size() > line.moves.size() - m)
                    return "board before move " + std::to_string(m + 1) +
                           ": a longer line than the checker's";
                sim.Move(line.moves[m].screw, line.moves[m].to);
            }
            return "";
        },
        [&](size_t i, const WorkerOutcome& o) {
            if (o.crashed)
                faults.push_back(files[i] + ": crashed " + o.why);
            else if (!o.text.empty())
                faults.push_back(files[i] + ": " + o.text);
        });
    EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
}

}  // namespace
