// Replays the checker's solutions through the game's own screens, as a player reaches the parts: the
// menu's Play control for a numbered level's easy part, its hard part after the part-won panel, the
// cage level started by the cage offer's reward, the daily level from the calendar (through its
// tutorial the first time). The gameplay screen runs in a fresh engine with the parts in its catalog;
// the taps are the driver's `tapw` at the solution's times. Panels that open on the way (the level
// reward, the rating prompt) are closed as a player would. One engine at a time per process.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "levels/LevelLayout.h"
#include "tools/LevelSearch.h"

struct ReplayPart {
    std::shared_ptr<const LevelLayout> layout;
    std::vector<MoveStep> moves;
    int finishFrames = 0;
};

struct MenuOutcome {
    bool easyFinished = false;  // the first part played (the easy part, or the cage level)
    bool hardFinished = false;  // the hard part after it (numbered and cage roads)
    std::string failure;        // what went wrong, naming the part; empty when every part given finished
};

// Numbered level `levelNo`: Play, the easy part, the part-won panel, the hard part (if given).
MenuOutcome ReplayLevelThroughMenu(int levelNo, const ReplayPart& easy, const ReplayPart* hard);
// A cage level accepted at the offer of level `levelNo`, then the hard part (if given).
MenuOutcome ReplayCageThroughMenu(int levelNo, const ReplayPart& cage, const ReplayPart* hard);
// The daily level after `completed` finished daily challenges (0: the tutorial opens first).
MenuOutcome ReplayDailyThroughMenu(int completed, const ReplayPart& daily);
