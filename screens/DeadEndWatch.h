// The dead-end notice: watches the running part's board, and each time it comes to rest in a new state
// asks the part search (PartSearch, the level checker's proof) whether a line of moves still finishes the
// part; when none is left it shows "No way out from here" above the booster row, with rings on the undo
// and replay boosters. The search runs beside the frames (pf::Background(): on a worker natively, in
// slices between frames without threads); its answer is taken kAnswerFrames after it started, so a script
// gets the same trace every run. A second is many times the longest search of the shipped content, so no
// frame of a window waits for it; only a script's frames, which do not wait for real time, may.
// A board that changes before the answer drops the search. The notice changes nothing of the level flow
// (no clock, no UiOpen, no panel in the way) and goes when the board changes or the part ends. One per
// gameplay screen; main thread only.
#pragma once
#include <memory>
#include <string>

#include "levels/LevelLayout.h"
#include "levels/PartSearch.h"
#include "platform/core/Background.h"
#include "platform/scene/Component.h"

class LevelData;
class Panel;

class DeadEndWatch : public pf::Component {
  public:
    // Boards a search makes and plays per slice.
    static constexpr int kBoardsPerSlice = 3;
    // Frames from a board's rest to its answer (1 s).
    static constexpr int kAnswerFrames = 60;

    Panel* notice = nullptr;  // wired by the screen layout

    void Update() override;

    // The board of the running part as the search sees it: for each hole in order, whether it holds a
    // screw, whether it is locked, and the planks its hinge joints pin ("" when no part runs).
    static std::string BoardState(const LevelData& level);
    // The running part's board as a layout that makes it again: the planks still pinned where they hang,
    // each screw in its hole, each hole pinning what it pins now, locks as they are now.
    static LevelLayout BoardLayout(const LevelLayout& part, const LevelData& level);
    // Every pinned plank hangs still.
    static bool AtRest(const LevelData& level);

    const std::string& state() const { return state_; }
    // The answer for the current board, once there is one.
    const PartAnswer* answer() const { return answered_ ? &answer_ : nullptr; }

  private:
    void Forget();
    void Answered();
    void ShowNotice(bool on);

    std::string state_;
    pf::Pending<PartAnswer> search_;
    int frames_ = 0;  // frames since the running search started
    bool answered_ = false;
    PartAnswer answer_;
};
