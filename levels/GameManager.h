// Runs the level flow on the gameplay screen: decides at screen start between the cage offer, a level
// start and the main menu; chooses and starts level parts; runs the countdown (GameTimer); decides the
// outcomes and moves between levels by reloading the screen. Single instance per screen load
// (Instance, set when created); what must outlive a reload lives in GameConstants. Main thread only.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "board/BoardHost.h"
#include "levels/LevelCatalog.h"
#include "levels/LevelLayout.h"
#include "levels/LevelScreen.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Routine.h"
#include "platform/ui/UiElements.h"

class LevelData;

class GameManager : public pf::Component, public BoardGame {
  public:
    static inline GameManager* Instance = nullptr;
    using Layout = LevelCatalog::Layout;

    int levelTime = 180;
    float timer = 0;
    pf::GameObject* currentPart = nullptr;
    LevelData* currentLevelData = nullptr;
    // The layout the running part was made from (the board's searches start from it).
    std::shared_ptr<const LevelLayout> currentLayout;
    std::vector<Layout> easyParts;
    std::vector<Layout> hardParts;
    std::vector<Layout> cageLevel;
    std::vector<Layout> dailyLevel;
    std::vector<std::string> screwSprites{"screw/0", "screw/1", "screw/2", "screw/3"};
    std::vector<std::string> boardSprites{"board/0", "board/1", "board/2", "board/3"};
    std::vector<std::string> screwDaily{"screw_daily/0", "screw_daily/1", "screw_daily/2",
                                        "screw_daily/3", "screw_daily/4", "screw_daily/5"};
    std::vector<std::string> screwInnerDaily{"screw_inner_daily/0", "screw_inner_daily/1",
                                             "screw_inner_daily/2", "screw_inner_daily/3",
                                             "screw_inner_daily/4", "screw_inner_daily/5"};
    std::vector<std::string> holeDaily{"hole_daily/0", "hole_daily/1", "hole_daily/2",
                                       "hole_daily/3", "hole_daily/4", "hole_daily/5"};
    std::vector<pf::GameObject*> gameBg;
    pf::Animator* dogAnimator = nullptr;
    int internetCheck = 0;
    // The screen above the level flow, wired by the gameplay screen; nullptr when there is none.
    LevelScreen* screen = nullptr;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // [SECTION] Level selection and start
    // currentLevel for currentLevelNo: its designed level, or past the last one a designed level at random.
    void PickCurrentLevel();
    void StartGame();
    void StartDailyChallenge(int day);
    void SpecialLevel();
    void FreeDog();
    void RefreshScene();
    void SelectBackgroud(int i);
    void LoadGARemote();
    void ShowBanner();

    // [SECTION] Level timer and outcomes
    pf::Routine GameTimer();
    // The per-second idle and danger check: the wait panel once the player has been idle for
    // IdleWaitTime ticks (with the mediation SDK up), except at a tick with no time left, where the part
    // fails and the fail panel comes alone; then the danger look against RedZone.
    void CheckMoveTime(float remainingTime);
    void FinishGame() override;
    void LevelWon();
    void LevelPartWon();
    void LevelFail();
    void AddMoreTime();
    void NextLevel();
    void RestartLevel();
    void ReTryLevelPart();
    bool IsGameStarted() const override;
    // "mm:ss" of a duration; whole hours are dropped.
    static std::string GetTimeFromSeconds(float seconds);
    // "It took ... seconds" of GameConstants::CompletionTime.
    std::string GetCompletionTime() const;
    void MediumHaptic() override;
    void RigidHaptic();

    // Makes a copy of `layout` the running part at once (the previous part is destroyed), hides the
    // panels and runs the board's Init, without the countdown. Used by the headless driver's `load`.
    void PlayLayout(const LevelLayout& layout);

    // The board's view of the level flow (BoardGame).
    LevelData* CurrentLevelData() const override { return currentLevelData; }
    const std::vector<std::string>& Sprites(SpriteTable table) const override;

  protected:
    // Destroys the running part and makes a copy of `layout` in its place (activated); `layout` is kept
    // as currentLayout.
    void MakePart(std::shared_ptr<const LevelLayout> layout);
    // The common tail of StartGame and StartDailyChallenge, after the HUD is up: the hard-part notice
    // for a second part, the copy of `layout`, the run flags of a started part and the countdown.
    void BeginPart(std::shared_ptr<const LevelLayout> layout);

  private:
    // The layout the next StartGame plays, or nullptr when the content has none for it (or its file no
    // longer loads).
    std::shared_ptr<const LevelLayout> ChooseLayout();
    void DestroyPart();
    void SetTimeText(const std::string& text);
    // Extra time earned: 60 more seconds and the countdown again.
    void ExtraTimeReward();

    // Tells this screen's manager from the one of a later load, for ad rewards that arrive late.
    static inline int screenSerial = 0;
    int serial_ = 0;
};
