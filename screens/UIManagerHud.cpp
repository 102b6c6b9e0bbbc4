// UIManager: the level HUD (game panel, level badge, counters, booster buttons, danger look, tutorial
// hand, hard-part notice, wait panel).
#include "ads/MaxAdsManager.h"
#include "board/Controller.h"
#include "board/LevelData.h"
#include "board/Screw.h"
#include "board/TutorialTargets.h"
#include "levels/GameEvents.h"
#include "levels/GameManager.h"
#include "platform/scene/Engine.h"
#include "screens/UIManager.h"
#include "state/GameConstants.h"

namespace {
// Skips the haptic when no game manager exists, so the coin counters and the hard-part notice
// still work on a screen without one.
void Medium() {
    if (GameManager::Instance) GameManager::Instance->MediumHaptic();
}
// The results code builds the same text from LevelNo() and PartNo(), so a part's start and its
// outcome are reported under one name. The part counts from 0: level 12 in its first part gives
// "Level_12_Part_0". Change both places together.
std::string LevelPartText() {
    return "Level_" + std::to_string(GameConstants::Instance().currentLevelNo) + "_Part_" +
           std::to_string(GameConstants::currentLevelPart);
}
}  // namespace

void UIManager::ShowGamePanel() {
    auto& gc = GameConstants::Instance();
    HideAll();
    // Cleared directly, without touching the animator, so the next ActivateDanger passes its guard
    // on the new level.
    isZoneActive = false;
    GameConstants::UiOpen = false;
    RunClock();
    CheckInternet();

    if (GameConstants::isDailyLevel) {
        // Counts the day being played as one more than those recorded: with 4 days in the list
        // this is "Levels_5". ShowWinPanel builds the same number before it adds the day, so a
        // first win reports the number its start did.
        std::string n = "Levels_" + std::to_string(gc.dailyCompletedLevels.size() + 1);
        GameEvents::Event("Daily_Level", "Started", n);
        GameEvents::Design("Daily_Level: Started: " + n);
    } else {
        GameEvents::Event("Level_Start", "Level_" + std::to_string(gc.currentLevelNo),
                          "Part_" + std::to_string(GameConstants::currentLevelPart));
        GameEvents::Progression(pf::ProgressionStatus::Start, LevelPartText());
    }

    pf::GameObject* badge = levelText ? levelText->gameObject().parent() : nullptr;
    if (!GameConstants::isDailyLevel) {
        SetText(levelText, "Level " + std::to_string(gc.currentLevelNo));
        ShowElement(badge, true);
        ShowElement(allPowers, true);
    } else {
        ShowElement(badge, false);
        ShowElement(allPowers, false);
    }

    // Later parts show the part sign first and start the animation after a delay; the first part
    // has no sign and starts it at once.
    if (GameConstants::currentLevelPart != 0) {
        Open(levelPart);
        Invoke("StartAnim", 2, [this] { StartAnim(); });
    } else {
        Close(levelPart);
        StartAnim();
    }

    Open(gamePanel);

    // The flag must be raised before the call, because ShowTutorial checks it and HideTutorial
    // leaves it false. A daily or cage level that gets here is still turned away inside
    // ShowTutorial.
    if (gc.currentLevelNo == 1 && GameConstants::currentLevelPart == 0) {
        showTutorial = true;
        ShowTutorial(true);
    }
    // With CashAfterLevel at 5 the offer comes at levels 5, 10, 15 and so on. The zero test must
    // stay first, as it guards the remainder. ShowRewardPanel clears showCashReward and
    // ShowCompletePanel sets it again, so replaying the same level does not repeat the offer.
    if (gc.CashAfterLevel != 0 && gc.currentLevelNo % gc.CashAfterLevel == 0 && gc.showCashReward &&
        !GameConstants::isDailyLevel)
        ShowRewardPanel();
    if (gc.currentLevelNo == gc.showRateUsAt && gc.showRateUs) ShowRateUsPanel();
}

void UIManager::StartAnim() {
    if (gamePlayAnimator) gamePlayAnimator->SetEnabled(true);
}

void UIManager::UpdateTimer(const std::string& timeString) {
    SetText(timeText, timeString);
}

// The guard makes repeated calls harmless: the trace gets one entry per change. Without an
// animator the flag stays false as well.
void UIManager::ActivateDanger() {
    if (!gamePlayAnimator || isZoneActive) return;
    gamePlayAnimator->SetBool("Danger", true);
    isZoneActive = true;
    engine().services().trace->Emit("danger", {{"on", true}});
}

void UIManager::DeactivateDanger() {
    // Done even when the flag is already false, since ShowGamePanel resets the flag but not the
    // animator.
    if (gamePlayAnimator) gamePlayAnimator->SetBool("Danger", false);
    if (isZoneActive) engine().services().trace->Emit("danger", {{"on", false}});
    isZoneActive = false;
}

// Changes Coins and its cashText label; CoinsCurrency with coinText is a separate balance. Reward
// payouts come through here.
void UIManager::UpdateCoins(int x) {
    auto& gc = GameConstants::Instance();
    gc.Coins = pf::AddSaturated(gc.Coins, x);
    SetText(cashText, std::to_string(gc.Coins));
    Medium();
}

void UIManager::UpdateCoinsCurrency(int x) {
    auto& gc = GameConstants::Instance();
    gc.CoinsCurrency = pf::AddSaturated(gc.CoinsCurrency, x);
    SetText(coinText, std::to_string(gc.CoinsCurrency));
    Medium();
}

// Arms the booster instead of removing a screw itself: the held screw is let go first, then the
// mode flag is raised and the screws are highlighted.
void UIManager::UnScrewNut() {
    if (!GameConstants::LevelStarted) return;
    Controller* ctl = Controller::Instance;
    if (ctl && ctl->selectedScrew) ctl->selectedScrew->Disselect();
    GameConstants::unScrew = true;
    if (ctl) ctl->HighlightAllScrews();
}

void UIManager::UndoMove() {
    if (GameConstants::LevelStarted && Controller::Instance) Controller::Instance->UndoMove();
}

void UIManager::UnlockHole() {
    if (GameConstants::LevelStarted && Controller::Instance) Controller::Instance->UnlockHole();
}

void UIManager::AddExtraTime() {
    if (GameManager::Instance) GameManager::Instance->AddMoreTime();
}

void UIManager::SetBoosterLook(pf::Button* btn, bool usable, const std::string& normal,
                               const std::string& black) {
    if (!btn) return;
    btn->interactable = usable;
    if (auto* img = btn->gameObject().GetComponent<pf::Image>()) {
        img->sprite = usable ? normal : black;
        // Greyed and faded as well as a different sprite, so it reads as out of use at a glance.
        img->color = usable ? pf::Color{1, 1, 1, 1} : pf::Color{0.55f, 0.55f, 0.58f, 0.8f};
    }
    // The order of the button's children matters: the first shows while the booster is usable, the
    // second while it is not. A missing child is skipped.
    if (auto* c = btn->gameObject().GetChild(0)) c->SetActive(usable);
    if (auto* c = btn->gameObject().GetChild(1)) c->SetActive(!usable);
}

void UIManager::ActiveUndoBtn() {
    SetBoosterLook(undoBtn, true, undoNormal, undoBlack);
}
void UIManager::DeActiveUndoBtn() {
    SetBoosterLook(undoBtn, false, undoNormal, undoBlack);
}
void UIManager::ActiveUnScrewBtn() {
    SetBoosterLook(unscrewBtn, true, unscrewNormal, unscrewBlack);
}
void UIManager::DeActiveUnscrewBtn() {
    SetBoosterLook(unscrewBtn, false, unscrewNormal, unscrewBlack);
}

// Shows the hand on the screw or the hole, or ends the tutorial when a condition fails. Level 0
// passes the first test and gets its anchors placed, but only level 1 returns early with the hand
// open; the rest fall through to HideTutorial.
void UIManager::ShowTutorial(bool onScrew) {
    auto& gc = GameConstants::Instance();
    if (gc.currentLevelNo <= 1 && GameConstants::currentLevelPart == 0 && showTutorial &&
        !GameConstants::isDailyLevel && !GameConstants::isCageLevel) {
        // Must come before the positions are read, or the hand would start at the anchors' old
        // places.
        AimTutorialAnchors();
        tutorialOnScrew = onScrew;
        if (tutorialScrewPos) screwPos = tutorialScrewPos->position();
        if (tutorialHolePos) holePos = tutorialHolePos->position();
        if (tutorialHand) tutorialHand->gameObject().SetPosition(onScrew ? screwPos : holePos);
        if (gc.currentLevelNo == 1) {
            Open(tutorialHand);
            return;
        }
    }
    HideTutorial();
}

void UIManager::AimTutorialAnchors() {
    LevelData* level = GameManager::Instance ? GameManager::Instance->currentLevelData : nullptr;
    // With no level loaded yet the anchors stay where they are; FollowTutorialAnchor tries again
    // later.
    if (!level) return;
    Screw* lifted = Controller::Instance ? Controller::Instance->selectedScrew : nullptr;
    TutorialTargets at = FindTutorialTargets(*level, lifted);
    auto place = [](pf::GameObject* anchor, const std::optional<pf::Vec3>& p) {
        if (!anchor || !p) return;
        // Only x and y follow the target and the anchor keeps its own depth: a target at (2, 3, 5)
        // and an anchor at z -1 give (2, 3, -1).
        pf::Vec3 to{p->x, p->y, anchor->position().z};
        if (anchor->position() != to) anchor->SetPosition(to);
    };
    place(tutorialScrewPos, at.screw);
    place(tutorialHolePos, at.hole);
}

void UIManager::FollowTutorialAnchor() {
    if (!showTutorial || !tutorialHand || !tutorialHand->gameObject().activeSelf()) return;
    AimTutorialAnchors();
    pf::GameObject* anchor = tutorialOnScrew ? tutorialScrewPos : tutorialHolePos;
    pf::GameObject& hand = tutorialHand->gameObject();
    if (anchor && hand.position() != anchor->position()) hand.SetPosition(anchor->position());
}

void UIManager::HideTutorial() {
    Close(tutorialHand);
    // Ends the tutorial for this level: later ShowTutorial calls only hide the hand until
    // ShowGamePanel raises the flag again.
    showTutorial = false;
}

void UIManager::ShowHardPanel() {
    Medium();
    Open(hardLevelPanel);
    Invoke("HideHardPanel", 2, [this] { HideHardPanel(); });
}

void UIManager::HideHardPanel() {
    Close(hardLevelPanel);
}

// The ad goes up with the panel and HideWaitPanel takes it down, so close the panel through that
// method. The unlock-item panel uses the same ad calls.
void UIManager::ShowWaitPanel() {
    Open(waitAdPanel);
    MaxAdsManager::Instance().ShowMrec();
    std::string level = "Level_" + std::to_string(GameConstants::Instance().currentLevelNo);
    GameEvents::Event("Wait_Panel", "Shown", level);
    GameEvents::Design("Wait_Panel: Shown: " + level);
}

void UIManager::HideWaitPanel() {
    MaxAdsManager::Instance().HideMrec();
    Close(waitAdPanel);
    GameConstants::LastMoveTime = 0;
}
