// `plankfall-levels curve`: the difficulty curve of the shipped parts. For each easy, hard, cage and daily
// part the measures of its graph of boards at rest (MeasurePart): the boards reachable, the fewest moves,
// the share of dead ends, the first moves that lose and the simulated players' win rates. Printed as
// Markdown tables and drawn as an SVG plot; every part is held to its band (BandFor) and the command fails
// when one misses it.
#pragma once
#include <string>
#include <vector>

struct CurvePoint {
    std::string set;  // "easy", "hard", "cage" or "daily"
    int level = 0;    // the part's number in its set
    bool measured = false;
    bool complete = false;
    int moves = -1;  // fewest moves to a win, -1 when none was found
    int boards = 0;
    double deadShare = 0;
    int firstMoves = 0;
    int losingFirstMoves = 0;
    double randomWin = 0;
    double dropperWin = 0;
    std::string miss;  // why the part misses its band (empty when it keeps it)
};

// The level number a part's difficulty is drawn at: a cage layout n follows the hard ramp at 4n, a daily
// layout n at 3n.
int CurveLevel(const CurvePoint& p);

// The Markdown tables: the numbered levels (easy and hard side by side), then the cage and daily layouts.
std::string CurveTable(const std::vector<CurvePoint>& points);
// The SVG plot: one panel per measure over the level numbers.
std::string CurveSvg(const std::vector<CurvePoint>& points);

int CurveCommand(int argc, char** argv, int first);
