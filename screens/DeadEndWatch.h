// The dead-end notice: watches the running part's board, and each time it comes to rest in a new state
// asks the part search (PartSearch, the level checker's proof) whether a line of moves still finishes the
// part; when none is left it shows "No way out from here" above the booster row, with rings on the undo
// and replay boosters. A search is worked a few boards per frame; a board that changes before its answer
// drops it. The notice changes nothing of the level flow (no clock, no UiOpen, no panel in the way) and
// goes when the board changes or the part ends. One per gameplay screen, on the HUD; main thread only.
#pragma once
#include <memory>
#include <string>

#include "levels/LevelLayout.h"
#include "levels/PartSearch.h"
#include "platform/scene/Component.h"

class LevelData;
class Panel;

class DeadEndWatch : public pf::Component {
  public:
    // Boards a search makes and plays per frame.
    static constexpr int kBoardsPerFrame = 3;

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
    std::unique_ptr<PartSearch> search_;
    int frames_ = 0;  // frames the running search has been worked on
    bool answered_ = false;
    PartAnswer answer_;
};
