// Random play of a part, as a casual player would: lift a screw that still pins something (on daily
// levels, one in a hole of another colour) and put it into any hole that is open at the time (of its
// colour if one is). The share of such plays that run out of holes, or of moves, measures how much a
// layout punishes careless moves; the generator uses it for its difficulty ramp.
#pragma once
#include <cstdint>

#include "levels/LevelLayout.h"
#include "tools/BoardSim.h"

// Plays `plays` random games (seeded) of at most `maxMoves` moves each; returns the share that fail.
double StuckRate(const LevelLayout& layout, PartKind kind, int plays, int maxMoves, uint64_t seed);
