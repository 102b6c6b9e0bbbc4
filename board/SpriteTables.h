// Access to the sprite tables of the board's game host (skins and daily colours: BoardGame::Sprites),
// tolerant of an index outside its table: a bad saved skin index falls back to element 0 with a log line,
// never a crash.
#pragma once
#include <optional>
#include <string>

#include "board/NutColor.h"

namespace SpriteTables {
std::optional<std::string> Screw(int selectedScrew);
std::optional<std::string> Board(int selectedBoard);
std::optional<std::string> ScrewDaily(NutColor c);
std::optional<std::string> ScrewInnerDaily(NutColor c);
std::optional<std::string> HoleDaily(NutColor c);
}  // namespace SpriteTables
