// Turns taps into moves: hit-tests the tap each frame and hands it to the tapped screw's or hole's tap
// target, keeps the one lifted screw, moves screws between holes, pins the planks under the new hole,
// keeps the undo history, runs the two board boosters and the colour rule, and detects a solved part.
// Single instance on the gameplay screen (Instance, set when created). Its object carries the trigger
// area through which falling planks pass. The level flow and the screen above the board are reached
// through `game` and `screen` (BoardHost.h), wired by the screen that builds the board.
#pragma once
#include <vector>

#include "board/BoardHost.h"
#include "board/MoveData.h"
#include "board/NutColor.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Component.h"

class Screw;
class Hole;
class LevelData;

class Controller : public pf::Component {
  public:
    // One per thread: a board played on a worker beside the game's has a controller of its own.
    static inline thread_local Controller* Instance = nullptr;
    // The hosts of the running controller, or nullptr when there is none.
    static BoardGame* Game() { return Instance ? Instance->game : nullptr; }
    static BoardScreen* Screen() { return Instance ? Instance->screen : nullptr; }

    BoardGame* game = nullptr;
    BoardScreen* screen = nullptr;

    pf::ParticleSystem* hitParticle = nullptr;
    Screw* selectedScrew = nullptr;
    pf::Vec3 screwOpenPos{0, 2, 0};
    std::vector<pf::GameObject*> wrongScrews;
    std::vector<GameData> m_moveBuffer;  // newest at the back
    GameData moveData;
    ItemData tempItem;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void OnTriggerEnter2D(pf::Collider2D& other) override;

    void Init();
    void OtherInputs();
    void ShowHitParticle();
    void SetectScrew(Screw* _screw);
    void PutScrewInHole(Hole* _hole);
    void CheckGameCompletion();

    // Move history.
    ItemData GetData(pf::GameObject* _obj);
    void SaveMoveData(Hole* _hole);
    void UndoMove();
    void EmptyMoveStack();
    void UpdateUndoBtn();

    // Boosters and colours.
    void HighlightAllScrews();
    void NormalizeAllScrews();
    void RemoveScrew(pf::GameObject* _screw);
    void UnlockHole();
    void InitScrewColors();
    void CheckScrewColor(Screw* _screw, Hole* _hole);

    // The trigger area through which falling planks pass (world centre and size).
    void SetTriggerArea(pf::Vec2 center, pf::Vec2 size);

  private:
    LevelData* Level() const;
    void PlayClip(const char* clip);
};
