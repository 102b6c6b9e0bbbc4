// What the board asks of the level flow and of the screen above it. The board sits below both, so it
// calls them through these two interfaces: GameManager implements BoardGame, UIManager BoardScreen, and
// the gameplay screen wires both into the Controller (Controller::game, Controller::screen). Each
// operation keeps the name it has in the class that implements it.
#pragma once
#include <string>
#include <vector>

class LevelData;

// The sprite tables of the skins and of the daily colours (SpriteTables).
enum class SpriteTable { Screw, Board, ScrewDaily, ScrewInnerDaily, HoleDaily };

class BoardGame {
  public:
    virtual ~BoardGame() = default;
    // A part is being played and is not finished yet: taps count.
    virtual bool IsGameStarted() const = 0;
    // The running part is solved.
    virtual void FinishGame() = 0;
    virtual void MediumHaptic() = 0;
    // Whether the board's moves are heard (false for a board played aside, in a search).
    virtual bool Audible() const { return true; }
    // The registry of the running part, or nullptr.
    virtual LevelData* CurrentLevelData() const = 0;
    virtual const std::vector<std::string>& Sprites(SpriteTable table) const = 0;
};

class BoardScreen {
  public:
    virtual ~BoardScreen() = default;
    // The tutorial hand over the tutorial screw (onScrew) or the tutorial hole.
    virtual void ShowTutorial(bool onScrew) = 0;
    virtual void HideTutorial() = 0;
    // The offer of reward item `index` (0: unlock a hole).
    virtual void ShowUnlockItemPanel(int index) = 0;
    // The undo control's look: usable or not.
    virtual void ActiveUndoBtn() = 0;
    virtual void DeActiveUndoBtn() = 0;
};
