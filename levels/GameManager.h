// Runs the level flow on the gameplay screen: chooses and starts level parts, runs the countdown,
// decides the outcomes and moves between levels. Single instance per screen load (Instance, set when
// created); what must outlive a reload lives in GameConstants.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "levels/LevelLayout.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiElements.h"

class LevelData;

class GameManager : public pf::Component {
public:
    static inline GameManager* Instance = nullptr;
    using Layout = std::shared_ptr<const LevelLayout>;

    int levelTime = 180;
    float timer = 0;
    pf::GameObject* currentPart = nullptr;
    LevelData* currentLevelData = nullptr;
    std::vector<Layout> easyParts;
    std::vector<Layout> hardParts;
    std::vector<Layout> cageLevel;
    std::vector<Layout> dailyLevel;
    std::vector<std::string> screwSprites{"screw/0", "screw/1", "screw/2", "screw/3"};
    std::vector<std::string> boardSprites{"board/0", "board/1", "board/2", "board/3"};
    std::vector<std::string> screwDaily{"screw_daily/0", "screw_daily/1", "screw_daily/2",
                                        "screw_daily/3", "screw_daily/4", "screw_daily/5"};
    std::vector<std::string> screwInnerDaily{"screw_inner_daily/0", "screw_inner_daily/1", "screw_inner_daily/2",
                                             "screw_inner_daily/3", "screw_inner_daily/4", "screw_inner_daily/5"};
    std::vector<std::string> holeDaily{"hole_daily/0", "hole_daily/1", "hole_daily/2",
                                       "hole_daily/3", "hole_daily/4", "hole_daily/5"};
    std::vector<pf::GameObject*> gameBg;
    pf::Animator* dogAnimator = nullptr;
    int internetCheck = 0;

    void Awake() override;
    void OnDestroy() override;

    static bool IsGameStarted();
    void FinishGame();
    void FreeDog();
    void MediumHaptic();
    void RigidHaptic();

    // Makes a copy of `layout` the running part at once (the previous part is destroyed) and runs the
    // board's Init. Used by the headless driver's `load` and by tests.
    void PlayLayout(const LevelLayout& layout);

protected:
    // Destroys the running part and makes a copy of `layout` in its place (activated).
    void MakePart(const LevelLayout& layout);
};
