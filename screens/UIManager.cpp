// UIManager: creation, the shared helpers, and navigation (main menu, tabs, settings, pause, exit,
// internet blocker, calendar, level start entries).
#include "screens/UIManager.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "ads/MaxAdsManager.h"
#include "levels/GameEvents.h"
#include "levels/GameManager.h"
#include "platform/core/ParseInt.h"
#include "platform/scene/Engine.h"
#include "screens/SoundsManager.h"
#include "state/Challenge.h"
#include "state/GameConstants.h"

namespace {
// Beyond this the frame-rate text stops growing (a stopped clock drives the smoothed delta to zero).
constexpr float kMaxFpsShown = 9999;

void Rigid() {
    if (GameManager::Instance) GameManager::Instance->RigidHaptic();
}
}  // namespace

void UIManager::Awake() {
    Instance = this;
}

void UIManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void UIManager::ShowElement(pf::GameObject* e, bool on) {
    if (!e) return;
    if (e->activeSelf() != on)
        engine().services().trace->Emit(on ? "panel_shown" : "panel_hidden", {{"panel", e->name()}});
    e->SetActive(on);
}

void UIManager::SetText(pf::Text* t, const std::string& value) {
    if (!t) return;
    if (t->text != value)
        engine().services().trace->Emit("text", {{"element", t->gameObject().name()}, {"text", value}});
    t->text = value;
}

void UIManager::SetClockRate(float rate) {
    if (engine().clock().rate() != rate) engine().services().trace->Emit("clock_rate", {{"rate", rate}});
    engine().clock().SetRate(rate);
}

void UIManager::Update() {
    deltaTime += (engine().clock().deltaTime() - deltaTime) * 0.1f;
    if (fpsText) {
        float fps = deltaTime > 0 ? 1.0f / deltaTime : kMaxFpsShown;
        if (!std::isfinite(fps) || fps > kMaxFpsShown) fps = kMaxFpsShown;
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.0f fps", fps);
        fpsText->text = buf;  // every frame: not traced
    }
    if (engine().input().backKeyDown()) ShowExitPanel();
}

void UIManager::InitUI() {
    ShowMainPanel();
    UpdateCoins(0);
    UpdateCoinsCurrency(0);
    if (tutorialScrewPos) screwPos = tutorialScrewPos->position();
    if (tutorialHolePos) holePos = tutorialHolePos->position();
}

void UIManager::RefreshScene() {
    InitUI();
}

void UIManager::ShowMainPanel() {
    SetClockRate(1);
    HideAll();
    CheckInternet();
    ShowElement(mainPanel, true);
    ShowElement(mainBar, true);
    ShowHome();
}

void UIManager::HideAll() {
    for (pf::GameObject* p : {mainPanel, gamePanel, settingPanel, completePanel, failPanel, partCompletePanel,
                              hardLevelPanel, pausePanel, rewardPanel, unlockItemPanel, waitAdPanel,
                              exitPanel, specialPanel, shopPanel, skinPanel, mainBar, challengeTutorialPanel})
        ShowElement(p, false);
    HideCalender();
    if (gamePlayAnimator) gamePlayAnimator->SetEnabled(false);
}

void UIManager::CheckInternet() {
    if (!GameConstants::Instance().checkInternetConnection) return;
    if (engine().services().device->networkReachable()) {
        ShowElement(internetPanel, false);
        GameConstants::UiOpen = false;
        SetClockRate(1);
    } else {
        ShowElement(internetPanel, true);
        GameConstants::UiOpen = true;
        SetClockRate(0);
    }
}

void UIManager::ShowHome() {
    ShowElement(homeBtn, true);
    ShowElement(shopBtn, false);
    ShowElement(skinBtn, false);
    ShowElement(skinPanel, false);
    ShowElement(shopPanel, false);
}

void UIManager::ShowShop() {
    ShowElement(homeBtn, false);
    ShowElement(shopBtn, true);
    ShowElement(skinBtn, false);
    ShowElement(skinPanel, false);
    ShowElement(shopPanel, true);
    if (shopCloaseBtn) ShowElement(&shopCloaseBtn->gameObject(), false);
}

void UIManager::ShowSkin() {
    ShowElement(homeBtn, false);
    ShowElement(shopBtn, false);
    ShowElement(skinBtn, true);
    ShowElement(skinPanel, true);
    ShowElement(shopPanel, false);
}

void UIManager::ShowInGameShop() {
    MaxAdsManager::Instance().HideMrec();
    if (shopCloaseBtn) ShowElement(&shopCloaseBtn->gameObject(), true);
    ShowElement(shopPanel, true);
}

void UIManager::HideInGameShop() {
    // The reward-item panel refreshes its own ticket text once its store component exists.
    ShowElement(shopPanel, false);
}

void UIManager::ShowSettingPanel() {
    Rigid();
    ShowElement(settingPanel, true);
}

void UIManager::HideSettingPanel() {
    ShowElement(settingPanel, false);
}

void UIManager::PauseGame() {
    ShowElement(pausePanel, true);
    GameConstants::UiOpen = true;
    SetClockRate(0);
}

void UIManager::UnpauseGame() {
    ShowElement(pausePanel, false);
    GameConstants::UiOpen = false;
    SetClockRate(1);
}

void UIManager::ShowExitPanel() {
    ShowElement(exitPanel, true);
    SetClockRate(0);
    GameConstants::UiOpen = true;
}

void UIManager::HideExitPanel() {
    ShowElement(exitPanel, false);
    SetClockRate(1);
    GameConstants::UiOpen = false;
}

void UIManager::QuitApp() {
    std::string level = "Level_" + std::to_string(GameConstants::Instance().currentLevelNo);
    GameEvents::Event("Exit_Panel", "Exited", level);
    GameEvents::Design("Exit_Panel: Exited: " + level);
    engine().services().device->Quit();
}

void UIManager::ShowCalender() {
    if (calendarPanel) ShowElement(calendarPanel, true);
}

void UIManager::HideCalender() {
    if (calendarPanel) ShowElement(calendarPanel, false);
}

void UIManager::StartLevel() {
    Rigid();
    SoundsManager::Instance().PlayOneShot(SoundsManager::Instance().clickClip);
    GameConstants::isCageLevel = false;
    if (GameManager::Instance) GameManager::Instance->StartGame();
}

void UIManager::StartSpecificLevel() {
    auto value = pf::ParseInt32(levelNum ? levelNum->text : "");
    // Level numbers start at 1: a smaller one would index before the first level.
    if (value && *value >= 1) {
        GameConstants::Instance().currentLevelNo = *value;
        // The reload keeps currentLevel (retry): it must be the jumped-to level's, not the old one's.
        if (GameManager::Instance) GameManager::Instance->PickCurrentLevel();
    }
    GameConstants::isCageLevel = false;
    GameConstants::retry = true;
    if (GameManager::Instance) GameManager::Instance->RefreshScene();
}

void UIManager::StartDailyLevel() {
    Rigid();
    SoundsManager::Instance().PlayOneShot(SoundsManager::Instance().clickClip);
    GameConstants::isCageLevel = false;
    GameConstants::isDailyLevel = true;
    if (!GameConstants::Instance().dailyCompletedLevels.empty()) {
        if (GameManager::Instance)
            GameManager::Instance->StartDailyChallenge(currentChallenge ? currentChallenge->challengeDay : 0);
    } else {
        ShowDailyTutorial();
    }
}

void UIManager::ShowDailyTutorial() {
    ShowElement(challengeTutorialPanel, true);
}

void UIManager::CloseChallenegTutorial() {
    ShowElement(challengeTutorialPanel, false);
    if (GameManager::Instance)
        GameManager::Instance->StartDailyChallenge(currentChallenge ? currentChallenge->challengeDay : 0);
}

void UIManager::OpenPolicy() {
    engine().services().device->OpenURL(policyUrl);
}
