// The move search of the level checker: finds a sequence of moves (no boosters) that finishes a part,
// played through the real controller and physics. A* over board states (which hole holds which screw,
// which planks each hole pins), each state reached by replaying its moves from a fresh load, so every
// move list found is one the headless driver replays to the same end.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "levels/LevelLayout.h"
#include "tools/BoardSim.h"

// One move: wait `waitFrames` frames, tap the screw (resting in `from`), then tap the hole `to`.
struct MoveStep {
    int screw = 0;
    int from = 0;
    int to = 0;
    int waitFrames = 0;
};

struct SearchOptions {
    int maxStates = 20000;      // states expanded before the search gives up
    int startFrames = 30;       // after `load`, before the first move: the holes see the planks over them
    int gapFrames = 30;         // after each move
    int lookaheadFrames = 150;  // how long a move may wait for its hole to open (swinging planks)
    int windowFrames = 12;      // a hole counts as open when it stays open this long from the tap on
    int finishFrames = 600;     // after the last move, how long the part may take to finish
    // Skip moves that carry a screw which pins nothing into a hole where it pins nothing (numbered and
    // cage levels only; on daily levels such a move can fix a colour).
    bool pruneSpareMoves = true;
    // Called every `progressEvery` expanded states with the count so far.
    std::function<void(int states)> progress;
    int progressEvery = 1000;
};

struct SearchResult {
    bool solved = false;
    std::vector<MoveStep> moves;
    int finishFrames = 0;  // frames after the last move's gap until the part finished
    int states = 0;        // states expanded
    int mispredicted = 0;  // replays whose board differed from the one expected
    std::string reason;    // why it is not solved
};

SearchResult SolvePart(const LevelLayout& layout, PartKind kind, const SearchOptions& options = {});

// Frames from `load` to the first tap of move `index` and between the taps: the timeline the driver
// script follows (see ScriptOfSolution).
int FramesBeforeMove(const SearchOptions& options, const std::vector<MoveStep>& moves, size_t index);

// A headless driver script that replays the moves: `load FILE`, `frames`, `tapw` lines, the wait for
// the finish and `dump`.
std::string ScriptOfSolution(const LevelLayout& layout, const std::string& file, const SearchOptions& options,
                             const SearchResult& result, bool daily = false);
