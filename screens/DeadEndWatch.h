// The dead-end notice: watches the running part's board, and each time it comes to rest in a new state
// asks the part search (PartSearch, the level checker's proof) whether a line of moves still finishes the
// part; when none is left it shows "No way out from here" above the booster row, with rings on the undo
// and replay boosters. The search runs beside the frames (pf::Background(): on a worker natively, in
// slices between frames without threads). Its answer is told at a frame that depends on the search alone,
// so a script gets the same trace every run and on every build: kAnswerFrames after it started, or later
// for a long search, at kStepsPerFrame steps a frame. A window's frame never waits for it: a worker runs
// far ahead of that pace, and without threads the frame runs only its share of steps; only a script's
// frames, which do not wait for real time, may wait for a worker.
// A board that changes before the answer drops the search. The notice changes nothing of the level flow
// (no clock, no UiOpen, no panel in the way) and goes when the board changes or the part ends.
// The same answer gives the hint (reward item 4): the first move of a shortest winning line, marked on the
// board by rings on its screw and its hole until the board changes; from a dead end the hint control offers
// the undo (or, with nothing to undo, the replay) instead. One per gameplay screen (Instance); main thread
// only.
#pragma once
#include <condition_variable>
#include <memory>
#include <mutex>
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
    // Frames from a board's rest to its answer (1 s), at the least.
    static constexpr int kAnswerFrames = 60;
    // The search's pace: steps of kBoardsPerSlice boards a frame (about 3 ms of a frame here where the
    // steps run on the main thread). A search of more steps than kAnswerFrames frames take at this pace is
    // told once its last step is due.
    static constexpr int kStepsPerFrame = 3;

    static inline DeadEndWatch* Instance = nullptr;

    Panel* notice = nullptr;  // wired by the screen layout
    // The rings of the hint's move, world objects wired by the screen layout.
    pf::GameObject* screwMark = nullptr;
    pf::GameObject* holeMark = nullptr;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    // The answer for the board as it stands now: the one already taken, else the running search's (waited
    // for), else a search started and waited for here. nullptr when no part runs.
    const PartAnswer* AnswerNow();
    // The hint control: the offer of the hint (reward item 4), or from a dead end the undo's (2), or with
    // nothing to undo the replay's (3).
    void OfferHint();
    // Whether the hint can be given now: the board has a way out.
    bool CanShowHint();
    // Marks the first move of a shortest winning line (hint_shown); false when there is none.
    bool ShowHint();
    // Drops a search under way, waiting for its slice on a worker: a program killed on purpose (the
    // driver's `kill`) leaves no worker of its own behind.
    void StopSearch();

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
    void StartSearch();
    void Take();
    bool Pace();  // brings the search to this frame's share of steps; whether it is done
    bool Due();
    int Steps();
    void ShowMarks(bool on);

    // How far the search has got, in steps: written by whoever runs the steps (a worker or this thread).
    struct Progress {
        std::mutex m;
        std::condition_variable moved;
        int steps = 0;
        bool done = false;
    };

    std::string state_;
    pf::Pending<PartAnswer> search_;    // the search on a worker
    std::shared_ptr<PartSearch> here_;  // or the search stepped on this thread, without threads
    std::shared_ptr<Progress> progress_;
    int frames_ = 0;      // frames since the running search started
    bool taken_ = false;  // the search's answer is in answer_, not yet told
    bool answered_ = false;
    PartAnswer answer_;
};
