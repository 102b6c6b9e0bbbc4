// The move search of the level checker: finds a sequence of moves (no boosters) that finishes a part,
// played through the real controller and physics, each move made on a board at rest. A* over settled
// boards (which hole holds which screw, which planks each hole pins): a board at rest is kept as a layout
// that makes it again (planks at their poses), so a state is expanded by making it, playing one move and
// running the physics until everything hangs still or has fallen away. The moves found are then replayed
// from a fresh load, as the headless driver plays them, and must finish the part there too.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "levels/LevelLayout.h"
#include "tools/BoardSim.h"

// One move: wait `waitFrames` frames (the board comes to rest), tap the screw (resting in `from`), then
// tap the hole `to` a frame later. `settleFrames`: how long the board took to come to rest after it.
struct MoveStep {
    int screw = 0;
    int from = 0;
    int to = 0;
    int waitFrames = 0;
    int settleFrames = 0;
};

struct SearchOptions {
    int maxStates = 20000;   // boards expanded before the search gives up
    int startFrames = 30;    // after `load`, before the board is watched for rest
    int settleLimit = 480;   // a move whose board is not at rest after this many frames is refused
    int restMargin = 30;     // frames waited beyond the measured rest before the next tap
    int finishFrames = 600;  // after the last move's rest, how long the part may take to finish
    // Skip moves that carry a screw which pins nothing into a hole where it pins nothing (numbered and
    // cage levels only; on daily levels such a move can fix a colour).
    bool pruneSpareMoves = true;
    // Also count the first moves from which the part can still be won (each searched within
    // `firstMoveStates` boards).
    bool countFirstMoves = false;
    int firstMoveStates = 400;
    // Where each board is made and played (SimHost): the game's own searches play aside from it.
    SimHost host = SimHost::GamePlayScreen;
    // Called every `progressEvery` expanded boards with the count so far.
    std::function<void(int states)> progress;
    int progressEvery = 1000;
};

struct SearchResult {
    bool solved = false;
    std::vector<MoveStep> moves;
    int finishFrames = 0;        // frames after the last move's rest until the part finished
    int states = 0;              // boards expanded (each made, played and settled)
    int seen = 0;                // distinct boards the search reached: the size of the searched space
    int mispredicted = 0;        // moves whose settled board differed from the one expected
    int maxSettleFrames = 0;     // the longest wait for rest along the solution (the start included)
    int firstMoves = -1;         // legal first moves (with countFirstMoves)
    int winningFirstMoves = -1;  // of them, those after which the part can still be won
    std::string reason;          // why it is not solved
    // Not solved, and every board reachable was searched: no sequence of moves finishes the part.
    bool exhausted = false;
};

SearchResult SolvePart(const LevelLayout& layout, PartKind kind, const SearchOptions& options = {});

// The search from one board at rest, worked on a few boards at a time: a shortest line of moves that
// finishes the part, or the proof that none is left. Each step makes, plays and settles whole boards, so
// with `options.host` = Aside the work can be spread over a running game's frames. The moves are not
// replayed from a fresh load (the board need not be one a load makes).
class StepSearch {
  public:
    StepSearch(LevelLayout board, PartKind kind, const SearchOptions& options = {});
    ~StepSearch();
    StepSearch(const StepSearch&) = delete;
    StepSearch& operator=(const StepSearch&) = delete;

    // Works on for at most `boards` boards; true once the search is over.
    bool Step(int boards);
    bool done() const;
    // Once done: solved with its moves, or not, with the reason and whether the space was exhausted.
    const SearchResult& result() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Frames from `load` (or the previous move's hole tap) to the screw tap of move `index`.
int FramesBeforeMove(const SearchOptions& options, const std::vector<MoveStep>& moves, size_t index);

// A headless driver script that replays the moves: `load FILE`, `frames`, `tapw` lines, the wait for
// the finish and `dump`.
std::string ScriptOfSolution(const LevelLayout& layout, const std::string& file, const SearchOptions& options,
                             const SearchResult& result, bool daily = false);

// How hard a part is, measured on its boards at rest and the moves between them, as the search makes
// them: the boards reachable (counted breadth first up to `maxBoards`), the fewest moves (the search's),
// the first moves after which no win is left, two simulated players walking the boards with no undo, and
// the share of dead ends among the first `sampleBoards` boards the random player stood on. "No win left"
// is proven by a search
// from the board that runs out of moves within `proofBoards` boards; a board whose search stops at the
// budget is not counted as a dead end.
struct DifficultyOptions {
    int maxBoards = 400;
    int proofBoards = 300;
    int sampleBoards = 120;
    int tries = 100;    // walks of each simulated player
    uint64_t seed = 1;  // the players' random source: the same seed gives the same rates
};

struct Difficulty {
    bool complete = false;                   // every reachable board was counted within maxBoards
    int boards = 0;                          // distinct boards at rest reached (the start included)
    int shortest = -1;                       // fewest moves to a win
    int sampledBoards = 0;                   // distinct boards the random player stood on
    int deadBoards = 0;                      // of them, those with no win left
    double deadShare = 0;                    // deadBoards over sampledBoards
    int firstMoves = 0;                      // legal first moves
    std::vector<MoveStep> losingFirstMoves;  // the first moves after which no win is left
    double randomWin = 0;   // share of walks won by a player picking uniformly among the legal moves
    double dropperWin = 0;  // ... by one who picks among the moves that drop a plank when there are any
    int made = 0;           // boards made for the measures (each one played and settled)
    std::string reason;     // why nothing was measured (no solution)
};

Difficulty MeasurePart(const LevelLayout& layout, PartKind kind, const SearchOptions& search = {},
                       const DifficultyOptions& options = {});
