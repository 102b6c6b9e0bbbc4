// `plankfall-levels curve`: the difficulty curve of the numbered levels. For each easy and hard part:
// the fewest moves, the size of the searched space (distinct boards the search reached) and how many
// of the legal first moves still lead to a win. Printed as a Markdown table and drawn as an SVG plot.
#pragma once
#include <string>
#include <vector>

struct CurvePoint {
    int level = 0;
    bool hard = false;
    bool solved = false;
    int moves = 0;
    int seen = 0;
    int firstMoves = 0;
    int winningFirstMoves = 0;
    int settleFrames = 0;
};

// The Markdown table, one row per level number (easy and hard side by side).
std::string CurveTable(const std::vector<CurvePoint>& points);
// The SVG plot: three panels over the level numbers (fewest moves, searched space, winning first moves).
std::string CurveSvg(const std::vector<CurvePoint>& points);

int CurveCommand(int argc, char** argv, int first);
