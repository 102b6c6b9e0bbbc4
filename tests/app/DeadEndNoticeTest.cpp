// The dead-end notice and the hint through the real program, and the search they ask (the checker's,
// played aside from the game) over the shipped content: a wrong first move on a hard part brings "No way
// out from here" and the hint control then offers the undo; a hint claimed by ad marks a move, and made,
// that move leaves a way out one move shorter; no board on a shipped solution line is called a dead end,
// and following the hints alone wins every shipped part.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <sstream>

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

std::string Num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", v);
    return buf;
}

// The driver's taps of one move: the screw where it rests in `from`, then the hole `to`.
std::string Taps(const LevelLayout& layout, int screw, int from, int to) {
    pf::Vec2 s = BoardSim::ScrewTapPoint(layout, screw, from), h = BoardSim::HoleTapPoint(layout, to);
    return "tapw " + Num(s.x) + " " + Num(s.y) + "\ntapw " + Num(h.x) + " " + Num(h.y) + "\n";
}

int IndexOf(const std::vector<HoleDef>& holes, const std::string& name) {
    for (size_t i = 0; i < holes.size(); ++i)
        if ("Hole_" + holes[i].id == name) return static_cast<int>(i);
    return -1;
}

struct WrongMove {
    int screw, from, to;
};

// A first move after which no line of moves finishes the part.
std::optional<WrongMove> LosingFirstMove(const LevelLayout& layout) {
    SearchOptions o;
    for (int screw = 0; screw < static_cast<int>(layout.screws.size()); ++screw)
        for (int to = 0; to < static_cast<int>(layout.holes.size()); ++to) {
            BoardSim sim(layout, PartKind::Normal);
            sim.Frames(o.startFrames);
            int from = sim.ScrewHole(screw);
            if (sim.Settle(o.settleLimit) < 0 || from == to || sim.HoleScrew(to) >= 0 || sim.Locked(to) ||
                !sim.HoleOpen(to))
                continue;
            if (!sim.Move(screw, to) || sim.Settle(o.settleLimit) < 0 || sim.Finished()) continue;
            if (SearchAside(sim.RestLayout(), PartKind::Normal).exhausted) return WrongMove{screw, from, to};
        }
    return std::nullopt;
}

pftest::ProgramRun RunGame(const std::string& script) {
    static int runs = 0;
    const auto dir = std::filesystem::temp_directory_path() /
                     ("plankfall_dead_end_" + std::to_string(getpid()) + "_" + std::to_string(++runs));
    return pftest::RunPlankfall(script, dir, "--data-dir " + (dir / "data").string());
}

int FrameOf(const pftest::ProgramRun& r, const std::string& ev, const std::string& key = "",
            const std::string& value = "") {
    for (const auto& l : r.lines)
        if (l.value("ev", "") == ev && (key.empty() || l.value(key, "") == value))
            return l["frame"].get<int>();
    return -1;
}

// Level 49 from the menu: its easy part won with the checker's moves, then on the hard part a first move
// that loses.
TEST(DeadEndNotice, AWrongFirstMoveOnAHardPartBringsTheNoticeAndTheHintOffersTheUndo) {
    pf::Log::SetQuiet(true);
    LevelLayout easy = LoadLevelFile(kLevels + "/easy/level_049.json");
    LevelLayout hard = LoadLevelFile(kLevels + "/hard/level_049.json");
    std::optional<WrongMove> wrong = LosingFirstMove(hard);
    ASSERT_TRUE(wrong) << "level 49's hard part has a first move that loses";
    SearchResult easyLine = SolvePart(easy, PartKind::Normal);
    ASSERT_TRUE(easyLine.solved) << easyLine.reason;
    std::ostringstream script;
    script << "wait 5\ntype LevelNumberField 49\nclick JumpButton\n";
    for (const MoveStep& m : easyLine.moves)
        script << "frames " << m.waitFrames << "\n" << Taps(easy, m.screw, m.from, m.to);
    // The part-won panel, the hard part's start and its two-second notice, the board's answer.
    script << "wait 8\n"
           << Taps(hard, wrong->screw, wrong->from, wrong->to)
           << "wait 2\nclick HintButton\nframes 2\ndump\n";
    pftest::ProgramRun r = RunGame(script.str());
    ASSERT_EQ(r.status, 0) << r.err;

    auto parts = r.Events("part_made");
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[1]["layout"], "level_049.json");
    std::vector<nlohmann::json> hardSearches;
    for (const auto& s : r.Events("board_search"))
        if (s["frame"].get<int>() > parts[1]["frame"].get<int>()) hardSearches.push_back(s);
    ASSERT_EQ(hardSearches.size(), 2u) << "the hard part's first board, then the board after the move";
    EXPECT_EQ(hardSearches[0]["answer"], "way_out");
    EXPECT_EQ(hardSearches[1]["answer"], "dead_end");
    // Told a second after the board's rest, or for a longer search when its last step is due at three
    // steps a frame: the same frame with a worker and without threads.
    for (const auto& s : hardSearches) {
        const int steps = s["steps"].get<int>();
        EXPECT_GT(steps, 0);
        EXPECT_EQ(s["frames"].get<int>(), std::max(60, (steps + 2) / 3)) << s.dump();
    }
    int placed = -1;
    for (const auto& p : r.Events("screw_placed")) placed = p["frame"].get<int>();
    int shown = FrameOf(r, "panel_shown", "panel", "DeadEndNotice");
    EXPECT_GT(shown, placed);
    EXPECT_LE(shown - placed, 120) << "within two seconds of the move";
    // The flow goes on as before: the part runs, nothing covers the board, the countdown counts.
    EXPECT_EQ(FrameOf(r, "panel_shown", "panel", "FailPanel"), -1);
    // From a dead end the hint control offers the undo instead.
    auto offers = r.Events("hint_offer");
    ASSERT_EQ(offers.size(), 1u);
    EXPECT_EQ(offers[0]["item"], 2);
    auto dumps = r.Events("dump");
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_TRUE(dumps[0]["flags"]["LevelStarted"].get<bool>());
    EXPECT_EQ(dumps[0]["flags"]["rewardItemIndex"], 2);
}

// Level 1 from the menu: the hint bought with a rewarded ad marks a move; made, it leaves a way out one
// move shorter and the marks go.
TEST(DeadEndNotice, AHintMarksAMoveThatKeepsThePartWinnable) {
    const std::string claim =
        "wait 5\nclick PlayButton\nwait 2\nclick HintButton\nframes 2\nclick ClaimAdButton\nwait 10.5\n"
        "click AdCloseButton\nframes 2\n";
    pftest::ProgramRun first = RunGame(claim);
    ASSERT_EQ(first.status, 0) << first.err;
    auto hints = first.Events("hint_shown");
    ASSERT_EQ(hints.size(), 1u);
    EXPECT_EQ(first.Events("reward_item_given").at(0)["item"], 4);
    const int moves = hints[0]["moves"].get<int>();

    LevelLayout layout = LoadLevelFile(kLevels + "/easy/level_001.json");
    int from = IndexOf(layout.holes, hints[0]["from"]), to = IndexOf(layout.holes, hints[0]["to"]);
    int screw = -1;
    for (size_t s = 0; s < layout.screws.size(); ++s)
        if ("Screw_" + layout.screws[s].id == hints[0]["screw"]) screw = static_cast<int>(s);
    ASSERT_TRUE(from >= 0 && to >= 0 && screw >= 0);
    pftest::ProgramRun second = RunGame(claim + Taps(layout, screw, from, to) + "wait 2\n");
    ASSERT_EQ(second.status, 0) << second.err;
    auto again = second.Events("hint_shown");
    ASSERT_EQ(again.size(), 1u);
    // The same script, the same hint (the processor time aside).
    again[0].erase("ms");
    hints[0].erase("ms");
    EXPECT_EQ(again[0], hints[0]);
    EXPECT_GT(FrameOf(second, "hint_hidden"), hints[0]["frame"].get<int>());
    auto searches = second.Events("board_search");
    ASSERT_GE(searches.size(), 1u);
    if (moves > 1) {
        EXPECT_EQ(searches.back()["answer"], "way_out");
        EXPECT_EQ(searches.back()["moves"].get<int>(), moves - 1);
    } else {
        EXPECT_GE(FrameOf(second, "part_finished"), 0);
    }
}

// Every shipped part, on two worker processes (the game keeps its pieces in statics): from the start,
// the game's search is asked at each board at rest and its first move made, until the part is finished;
// each answer must be a way out, no longer than the checker's line. Where a hint's move leaves the
// checker's line, the boards of that line are searched too, so every board on it is asked.
TEST(DeadEndNotice, HintsAloneWinEveryShippedPartAndNoSolutionBoardIsADeadEnd) {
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
            SearchOptions o;
            BoardSim sim(layout, kind);
            sim.Frames(o.startFrames);
            bool onLine = true;
            for (size_t m = 0;; ++m) {
                if (sim.Settle(o.settleLimit) < 0)
                    return "the board after hint " + std::to_string(m) + " does not rest";
                if (sim.Finished()) break;
                SearchResult r = SearchAside(sim.RestLayout(), kind);
                if (!r.solved)
                    return "after hint " + std::to_string(m) + ": " + r.reason +
                           (r.exhausted ? " (a dead end)" : "");
                if (m + r.moves.size() > line.moves.size()) return "a hint line longer than the checker's";
                const MoveStep& h = r.moves.front();
                onLine = onLine && m < line.moves.size() && h.screw == line.moves[m].screw &&
                         h.to == line.moves[m].to;
                if (!sim.Move(h.screw, h.to))
                    return "hint " + std::to_string(m + 1) + " refused by the board";
                for (int f = 0; f < o.finishFrames && !sim.Finished() && m + 1 == line.moves.size(); ++f)
                    sim.Frames(1);
            }
            if (onLine) return "";
            BoardSim again(layout, kind);
            for (size_t m = 0; m < line.moves.size(); ++m) {
                again.Frames(line.moves[m].waitFrames);
                SearchResult r = SearchAside(again.RestLayout(), kind);
                if (!r.solved)
                    return "solution board " + std::to_string(m + 1) + ": " + r.reason +
                           (r.exhausted ? " (a dead end)" : "");
                again.Move(line.moves[m].screw, line.moves[m].to);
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
