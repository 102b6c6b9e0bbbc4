/*
 * Looks up sprite names in the tables of the running controller's game. Skins go through Pick,
 * which falls back to entry 0, and daily colours through PickColor, which gives none instead.
 * Without a controller or game the result is none too, and LevelData, Screw and Hole then keep the
 * sprite they have.
 */
#include "board/SpriteTables.h"

#include <vector>

#include "board/Controller.h"
#include "platform/core/Log.h"

namespace SpriteTables {
namespace {
// In a table of 4, index 4 or -1 is logged and gives entry 0. The empty table is ruled out first,
// as it has no entry 0.
std::optional<std::string> Pick(const std::vector<std::string>& table, int index, const char* what) {
    if (table.empty()) return std::nullopt;
    if (index < 0 || index >= static_cast<int>(table.size())) {
        pf::Log::Error(std::string("Saved ") + what + " index " + std::to_string(index) +
                       " is outside its table of " + std::to_string(table.size()) + "; using 0");
        index = 0;
    }
    return table[index];
}
// Indexes by the colour's element, not its enum value: White is element 5, so a table of five
// entries gives none for it.
std::optional<std::string> PickColor(const std::vector<std::string>& table, NutColor c) {
    auto i = DailySpriteIndex(c);
    if (!i || *i >= static_cast<int>(table.size())) return std::nullopt;
    return table[*i];
}
}  // namespace

std::optional<std::string> Screw(int i) {
    BoardGame* game = Controller::Game();
    return game ? Pick(game->Sprites(SpriteTable::Screw), i, "screw skin") : std::nullopt;
}
std::optional<std::string> Board(int i) {
    BoardGame* game = Controller::Game();
    return game ? Pick(game->Sprites(SpriteTable::Board), i, "board skin") : std::nullopt;
}
std::optional<std::string> ScrewDaily(NutColor c) {
    BoardGame* game = Controller::Game();
    return game ? PickColor(game->Sprites(SpriteTable::ScrewDaily), c) : std::nullopt;
}
std::optional<std::string> ScrewInnerDaily(NutColor c) {
    BoardGame* game = Controller::Game();
    return game ? PickColor(game->Sprites(SpriteTable::ScrewInnerDaily), c) : std::nullopt;
}
std::optional<std::string> HoleDaily(NutColor c) {
    BoardGame* game = Controller::Game();
    return game ? PickColor(game->Sprites(SpriteTable::HoleDaily), c) : std::nullopt;
}
}  // namespace SpriteTables
