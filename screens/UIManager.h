// The screen controller of the gameplay screen: owns its panels, decides which are visible, stops and
// restarts the game clock for modal panels and keeps GameConstants::UiOpen. Element fields are wired by
// the screen layout. Single instance per screen load (Instance, set when created).
#pragma once
#include "platform/core/Math.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiElements.h"

class UIManager : public pf::Component {
public:
    static inline UIManager* Instance = nullptr;

    pf::GameObject* unlockItemPanel = nullptr;
    pf::Button* undoBtn = nullptr;
    pf::Text* itemPriceText = nullptr;
    pf::GameObject* tutorialHand = nullptr;
    pf::GameObject* tutorialScrewPos = nullptr;
    pf::GameObject* tutorialHolePos = nullptr;
    std::string undoNormal = "icon_undo", undoBlack = "icon_undo_off";

    void Awake() override;
    void OnDestroy() override;

    void ShowTutorial(bool onScrew);
    void HideTutorial();
    void ShowUnlockItemPanel(int _index);
    void ActiveUndoBtn();
    void DeActiveUndoBtn();

private:
    bool showTutorial = true;
    pf::Vec3 screwPos, holePos;
    void ShowElement(pf::GameObject* e, bool on);
};
