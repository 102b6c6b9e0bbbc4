// One level part played headless in a fresh engine, the way the game's headless driver plays a script:
// the gameplay screen, `load` (PlayLayout and one frame), taps at world points and whole frames of
// 1/60 s. Reads the board back as plain indices (layout order) for the checker.
// The game keeps its single instances and run-time flags in statics: one BoardSim at a time per process.
#pragma once
#include <memory>
#include <vector>

#include "levels/LevelLayout.h"
#include "platform/core/Math.h"

namespace pf {
class Engine;
class GameObject;
class Rigidbody2D;
}  // namespace pf
class Hole;
class Screw;

// How a part is played: numbered levels and cage levels finish when every plank has fallen, daily levels
// when every screw sits in a hole of its own colour.
enum class PartKind { Normal, Cage, Daily };

const char* PartKindName(PartKind kind);

// Where a BoardSim plays: in the whole gameplay screen, as the headless driver plays a part (the checker),
// or aside from a running game (its own searches): the level's pieces and the controller alone, in an
// engine of their own that does not become the current one, on a worker or between two of the game's
// frames. What the pieces keep in statics of their thread (the controller, the run-time flags) is kept
// aside while such a board lives and put back when it is gone: on the main thread a board must be made and
// dropped with no frame of the game in between. An aside board makes no sound and no haptic.
enum class SimHost { GamePlayScreen, Aside };

// A plank's outline in its own frame: its polygon, else its box.
std::vector<pf::Vec2> PlankCorners(const PlankDef& p);

class BoardSim {
  public:
    BoardSim(const LevelLayout& layout, PartKind kind, SimHost host = SimHost::GamePlayScreen);
    ~BoardSim();
    BoardSim(const BoardSim&) = delete;
    BoardSim& operator=(const BoardSim&) = delete;

    // Whole frames of 1/60 s.
    void Frames(int count);
    // Taps the screw where it rests, then the hole (one frame each). True when the screw sits in the
    // hole afterwards and nothing is left lifted.
    bool Move(int screw, int hole);
    // Where the driver taps: a screw resting in `hole` (hole + zOffset) and a hole.
    static pf::Vec2 ScrewTapPoint(const LevelLayout& layout, int screw, int hole);
    static pf::Vec2 HoleTapPoint(const LevelLayout& layout, int hole);

    int screwCount() const { return static_cast<int>(screws_.size()); }
    int holeCount() const { return static_cast<int>(holes_.size()); }
    int plankCount() const { return static_cast<int>(planks_.size()); }

    // The hole a screw sits in (-1 if it has none).
    int ScrewHole(int screw) const;
    // The hole's screw (-1 when empty).
    int HoleScrew(int hole) const;
    bool Locked(int hole) const;
    // The game's own test: whether a screw may go into the hole now.
    bool HoleOpen(int hole) const;
    // The planks the hole knows to lie over it (barToAttach) and the planks its hinge joints pin.
    std::vector<int> Over(int hole) const;
    std::vector<int> Pins(int hole) const;
    // Whether one of the plank's hole markers lies on the hole now (within the game's 0.05).
    bool MarkerOn(int plank, int hole) const;
    pf::Vec2 PlankPosition(int plank) const;
    float PlankRotation(int plank) const;
    // No hinge joint holds the plank any more.
    bool Loose(int plank) const;
    // The plank has fallen so far below the board that it can never again lie over a hole.
    bool Gone(int plank) const;
    // Every plank still on the board hangs still (its body asleep) and every loose plank is gone.
    bool AtRest() const;
    // Runs frames until the board is at rest, at most `maxFrames`; the frames run, or -1 when the board
    // did not come to rest in time.
    int Settle(int maxFrames);
    // The board as it stands, as a layout that makes it again: planks at their poses (gone planks left
    // out), each screw in its hole, each hole pinning what its hinge joints pin. Only meaningful at rest.
    LevelLayout RestLayout() const;
    // The part is finished (GameConstants::LevelComplete).
    bool Finished() const;
    int frame() const { return frame_; }
    pf::Engine& engine() { return *engine_; }

  private:
    struct Aside;
    int PlankIndex(const pf::Rigidbody2D* body) const;
    void MakeAside(const LevelLayout& layout);
    // Reads what the rest test needs of each plank, once: its body and its reach from its centre.
    void ReadPlanks();

    const LevelLayout& layout_;
    std::unique_ptr<Aside> aside_;
    std::unique_ptr<pf::Engine> engine_;
    std::vector<pf::GameObject*> planks_;
    std::vector<Hole*> holes_;
    std::vector<Screw*> screws_;
    std::vector<pf::Rigidbody2D*> bodies_;
    std::vector<float> reach_;
    mutable std::vector<char> pinnedScratch_;
    int frame_ = 0;
};
