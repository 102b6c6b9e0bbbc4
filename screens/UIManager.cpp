#include "screens/UIManager.h"

#include "levels/GameManager.h"
#include "platform/scene/Engine.h"
#include "state/GameConstants.h"

void UIManager::Awake() { Instance = this; }

void UIManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void UIManager::ShowElement(pf::GameObject* e, bool on) {
    if (!e) return;
    if (e->activeSelf() != on) engine().services().trace->Emit(on ? "panel_shown" : "panel_hidden", {{"panel", e->name()}});
    e->SetActive(on);
}

void UIManager::ShowTutorial(bool onScrew) {
    auto& gc = GameConstants::Instance();
    if (gc.currentLevelNo <= 1 && GameConstants::currentLevelPart == 0 && showTutorial &&
        !GameConstants::isDailyLevel && !GameConstants::isCageLevel) {
        if (tutorialScrewPos) screwPos = tutorialScrewPos->position();
        if (tutorialHolePos) holePos = tutorialHolePos->position();
        if (tutorialHand) tutorialHand->SetPosition(onScrew ? screwPos : holePos);
        if (gc.currentLevelNo == 1) {
            ShowElement(tutorialHand, true);
            return;
        }
    }
    HideTutorial();
}

void UIManager::HideTutorial() {
    ShowElement(tutorialHand, false);
    showTutorial = false;
}

void UIManager::ShowUnlockItemPanel(int _index) {
    if (!GameConstants::LevelStarted) return;
    engine().clock().SetRate(0);
    GameConstants::UiOpen = true;
    GameConstants::rewardItemIndex = _index;
    if (GameManager::Instance) GameManager::Instance->RigidHaptic();
    if (itemPriceText) itemPriceText->text = "x" + std::to_string(GameConstants::rewardPrice);
    ShowElement(unlockItemPanel, true);
}

void UIManager::ActiveUndoBtn() {
    if (!undoBtn) return;
    undoBtn->interactable = true;
    if (auto* img = undoBtn->gameObject().GetComponent<pf::Image>()) img->sprite = undoNormal;
    if (auto* c = undoBtn->gameObject().GetChild(0)) c->SetActive(true);
    if (auto* c = undoBtn->gameObject().GetChild(1)) c->SetActive(false);
}

void UIManager::DeActiveUndoBtn() {
    if (!undoBtn) return;
    undoBtn->interactable = false;
    if (auto* img = undoBtn->gameObject().GetComponent<pf::Image>()) img->sprite = undoBlack;
    if (auto* c = undoBtn->gameObject().GetChild(0)) c->SetActive(false);
    if (auto* c = undoBtn->gameObject().GetChild(1)) c->SetActive(true);
}
