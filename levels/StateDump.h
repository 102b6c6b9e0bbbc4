// A plain-data picture of the running game for the headless driver's `dump` and for tests: run-time
// flags, and the board (each screw's hole and whether it is lifted; each hole's screw, lock, trigger
// state and hinge joints; each plank's pose and whether it is below the board).
#pragma once
#include <nlohmann/json.hpp>

namespace pf {
class Engine;
}

nlohmann::ordered_json DumpState(pf::Engine& engine);
