// A plain-data picture of the running game for the headless driver's `dump` and for tests: the clock
// rate, the run-time flags, the parts of the record the flow moves, the UI (visible panels, HUD texts,
// undo button, danger look), the level (time, timer, layout), the move history size, and the board (each
// screw's hole and whether it is lifted; each hole's screw, lock, trigger state and hinge joints; each
// plank's pose and whether it is below the board).
#pragma once
#include <nlohmann/json.hpp>

namespace pf {
class Engine;
}

nlohmann::ordered_json DumpState(pf::Engine& engine);
