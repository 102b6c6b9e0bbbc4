// `plankfall-levels generate`: makes layouts for level numbers with our generator, following the
// difficulty ramp of each set (easy, hard, cage, daily), keeps the first seed whose layout passes the
// checker, gives it a levelTime from its solution and writes it as readable JSON.
#pragma once
#include <string>
#include <vector>

#include "tools/LevelGenerator.h"
#include "tools/LevelSearch.h"

struct LevelPlan {
    GenParams params;
    int minMoves = 1;  // a layout whose best solution is shorter is too easy for its place
    int maxMoves = 99;
    double minStuck = 0;  // share of random plays that must be lost (see Playout.h)
    double maxStuck = 1;
};

// A kind of piece or situation, brought in at a level number of the easy and hard sets.
struct Idea {
    int level;
    const char* what;
};
// The ideas in the order the levels bring them in, one at a time.
const std::vector<Idea>& Ideas();

// The plan of level `level` (1-based) of a set: "easy", "hard", "cage" or "daily".
LevelPlan PlanFor(const std::string& set, int level);

// What the measures of a part (MeasurePart) must show at its place on the curve.
struct Band {
    bool gentle = false;           // no first move may lose
    double minDeadShare = 0;       // at least this share of the reachable boards are dead ends
    bool losingFirstMove = false;  // at least one first move loses
    double minRandomWin = 0;       // the random player's wins stay in [minRandomWin, maxRandomWin]
    double maxRandomWin = 1;
    double maxDropperWin = 1;  // the plank-dropping player's wins at most
};

// The band of part `level` of a set: "easy", "hard", "cage" or "daily".
Band BandFor(const std::string& set, int level);
// Why the measures miss the band, or an empty string.
std::string BandMiss(const Band& band, const Difficulty& d);

// Seconds allowed for a part whose solution takes `moves` moves.
int LevelTimeFor(const std::string& set, int moves);

int GenerateCommand(int argc, char** argv, int first);
