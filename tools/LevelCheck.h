// The level checker: loads a layout with the game's own loader, checks the rules a layout must keep
// (screws, hinges and hole markers, colours, the trigger area, room on the board, the cage and daily
// extras), then searches for a solution with the real controller and physics and checks the part's
// time against it. One report per part.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "levels/LevelLayout.h"
#include "tools/BoardSim.h"
#include "tools/LevelSearch.h"

struct PartReport {
    std::string path;  // as given on the command line or found in a folder
    PartKind kind = PartKind::Normal;
    bool loaded = false;
    std::vector<std::string> errors;    // each names the place in the layout and the reason
    std::vector<std::string> warnings;  // content advice; does not fail the part
    bool searched = false;
    SearchResult search;
    std::vector<std::array<std::string, 3>> solution;  // per move: screw, from hole, to hole (ids)
    int levelTime = 0;
    // The solution played through the game's screens (Play, the part-won panel, the cage offer, the
    // calendar): -1 not played, 0 refused or unfinished there, 1 finished.
    int menu = -1;
    double seconds = 0;  // time taken by the whole check of this part

    bool ok() const { return errors.empty(); }
};

struct CheckOptions {
    SearchOptions search;
    bool runSearch = true;
    bool menuReplay = true;  // play each solution through the menu flow too (CheckParts)
};

// Daily layouts live in a folder named "daily", cage layouts in one named "cage".
PartKind KindOfPath(const std::string& path);

// The rules that need no search; appends to `errors` and `warnings`.
void CheckLayoutRules(const LevelLayout& layout, PartKind kind, std::vector<std::string>& errors,
                      std::vector<std::string>& warnings);

// The highest a hole may sit: a screw lifted from it (it rises by the controller's lift) stays below the
// HUD's badges and counters.
float HighestHoleY();

// Seconds a part must allow for a solution of `moves` moves (4 s a move, twice over).
int LevelTimeNeeded(int moves);

PartReport CheckLayout(const LevelLayout& layout, const std::string& path, PartKind kind,
                       const CheckOptions& options = {});
PartReport CheckPart(const std::string& path, const CheckOptions& options = {});

// For the commands that work on one layout file: loads it, or names the file and the reason on standard
// error and returns false.
bool LoadLayoutOrReport(const std::string& path, LevelLayout& layout);

// The layout files under each argument (a file, or a folder searched recursively), in name order.
std::vector<std::string> CollectLevelFiles(const std::vector<std::string>& args,
                                           std::vector<std::string>& missing);
