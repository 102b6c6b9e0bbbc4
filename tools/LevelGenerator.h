// Our level generator. Planks are laid between points of a grid (0.7 apart, inside the board, low enough
// that a screw lifted from any hole stays below the HUD) with their
// hole markers on grid points; every marker gets a hole and, but for decoys, a screw that pins the planks
// with a marker there; spare, covered and locked holes fill other grid points. Placements that would
// leave a hole half under a plank (neither clearly over it nor clearly clear) are refused, so which
// planks lie over which holes never hangs on a rounding. The same parameters and seed give the same
// layout. Whether the layout can be solved is for the checker to say.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "levels/LevelLayout.h"
#include "tools/BoardSim.h"

struct GenParams {
    PartKind kind = PartKind::Normal;
    int planks = 2;
    int threeMarker = 0;    // planks with a third marker between their ends
    int shared = 0;         // holes where two planks' markers meet, so one screw pins both
    int parking = 2;        // empty holes with nothing over them
    int covered = 0;        // empty holes under planks without a marker there: usable once those fall
    int decoys = 0;         // empty middle markers of three-marker planks: open, but a screw there pins
    int lockedEmpty = 0;    // locked holes without a screw
    int lockedScrewed = 0;  // locked holes with a screw: it can leave, nothing can go back
    int hanging = 0;        // upright planks hanging from one screw at their top end, no hole at the bottom
    int colours = 0;        // daily: how many colours
    int wrong = 0;          // daily: at least this many screws start in a hole of another colour
};

// Null when the parameters do not fit on the board with this seed (try another seed).
std::optional<LevelLayout> GenerateLayout(const GenParams& params, uint64_t seed);

// The board of generated layouts: centre and size.
inline constexpr float kGenBoardY = -0.65f, kGenBoardWidth = 5.4f, kGenBoardHeight = 5.5f;
