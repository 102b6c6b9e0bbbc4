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
#include "platform/core/RunStatics.h"
#include "platform/scene/Engine.h"
#include "startup/SoundsManager.h"
#include "state/Challenge.h"
#include "state/GameConstants.h"
#include "store/UnlockItem.h"

namespace {
// The bool exists only so that the registration runs during static initialization; the callback
// clears Instance, so one run's screen pointer is not carried into the next.
const bool kReset = pf::RunStatics::Register([] { UIManager::Instance = nullptr; });

// Beyond this the frame-rate text stops growing (a stopped clock drives the smoothed delta to zero).
constexpr float kMaxFpsShown = 9999;

// The chosen calendar day's index (the 1st when none was chosen).
int DailyDay() {
    // The index is zero-based: 0 is the 1st, and ShowWinPanel adds one when it reports the day.
    return GameConstants::currentChallenge ? GameConstants::currentChallenge->challengeDay : 0;
}

void Rigid() {
    if (GameManager::Instance) GameManager::Instance->RigidHaptic();
}
}  // namespace

void UIManager::Awake() {
    Instance = this;
}

void UIManager::OnDestroy() {
    // Cleared only while it still points here. If a new screen's Awake has already run, an
    // unconditional reset would wipe the new screen's pointer.
    if (Instance == this) Instance = nullptr;
}

void UIManager::ShowElement(pf::GameObject* e, bool on) {
    ShowTraced(e, on);
}

void UIManager::SetText(pf::Text* t, const std::string& value) {
    if (!t) return;
    // The comparison limits the trace to real changes, so callers may set the same text repeatedly
    // without filling it.
    if (t->text != value)
        engine().services().trace->Emit("text", {{"element", t->gameObject().name()}, {"text", value}});
    t->text = value;
}

void UIManager::RunClock() {
    SettleClock(engine());
}

void UIManager::Update() {
    // Exponential smoothing: each frame moves the average a tenth of the way to the latest delta.
    // It starts at 0, so with steady 0.02 s frames it goes 0.002, 0.0038 and so on, and the text
    // falls from 500 fps through 263 towards 50.
    deltaTime += (engine().clock().deltaTime() - deltaTime) * 0.1f;
    if (fpsText) {
        float fps = deltaTime > 0 ? 1.0f / deltaTime : kMaxFpsShown;
        // A tiny positive delta can still divide to infinity, so the result is checked as well as
        // the divisor.
        if (!std::isfinite(fps) || fps > kMaxFpsShown) fps = kMaxFpsShown;
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.0f fps", fps);
        fpsText->text = buf;  // every frame: not traced
    }
    FollowTutorialAnchor();
    if (engine().input().backKeyDown()) ShowExitPanel();
}

void UIManager::InitUI() {
    ShowMainPanel();
    // Adding zero leaves both balances as they are and only writes them into their texts, though
    // the haptic in those methods still fires.
    UpdateCoins(0);
    UpdateCoinsCurrency(0);
    if (tutorialScrewPos) screwPos = tutorialScrewPos->position();
    if (tutorialHolePos) holePos = tutorialHolePos->position();
}

void UIManager::RefreshScene() {
    InitUI();
}

void UIManager::ShowMainPanel() {
    // After HideAll: a panel it closes holds the clock no more, one it keeps still does.
    HideAll();
    RunClock();
    CheckInternet();
    SetShown(mainPanel, true);
    SetShown(mainBar, true);
    ShowHome();
}

void UIManager::HideAll() {
    for (Panel* p : Panels())
        if (p && !p->kind.keptByHideAll) p->SetShown(false);
    // The animator stays off until StartAnim enables it for the next level.
    if (gamePlayAnimator) gamePlayAnimator->SetEnabled(false);
}

void UIManager::CheckInternet() {
    // With the check switched off the internet panel is left in whatever state it has.
    if (!GameConstants::Instance().checkInternetConnection) return;
    if (engine().services().device->networkReachable())
        Close(internetPanel);
    else
        Open(internetPanel);
}

void UIManager::ShowHome() {
    ShowElement(homeBtn, true);
    ShowElement(shopBtn, false);
    ShowElement(skinBtn, false);
    SetShown(skinPanel, false);
    SetShown(shopPanel, false);
}

void UIManager::ShowShop() {
    ShowElement(homeBtn, false);
    ShowElement(shopBtn, true);
    ShowElement(skinBtn, false);
    SetShown(skinPanel, false);
    SetShown(shopPanel, true);
    // As a menu tab the shop is left through the other tabs, so its close button is hidden;
    // ShowInGameShop turns the button back on.
    if (shopCloaseBtn) ShowElement(&shopCloaseBtn->gameObject(), false);
}

void UIManager::ShowSkin() {
    ShowElement(homeBtn, false);
    ShowElement(shopBtn, false);
    ShowElement(skinBtn, true);
    SetShown(skinPanel, true);
    SetShown(shopPanel, false);
}

void UIManager::ShowInGameShop() {
    MaxAdsManager::Instance().HideMrec();
    if (shopCloaseBtn) ShowElement(&shopCloaseBtn->gameObject(), true);
    SetShown(shopPanel, true);
}

void UIManager::HideInGameShop() {
    Close(shopPanel);
    // The reward item panel under the shop shows the tickets bought there.
    if (UnlockItem::Instance) UnlockItem::Instance->UpdateCoin();
}

void UIManager::ShowSettingPanel() {
    Rigid();
    Open(settingPanel);
}

void UIManager::HideSettingPanel() {
    Close(settingPanel);
}

void UIManager::PauseGame() {
    Open(pausePanel);
}

void UIManager::UnpauseGame() {
    Close(pausePanel);
}

void UIManager::ShowExitPanel() {
    Open(exitPanel);
}

void UIManager::HideExitPanel() {
    Close(exitPanel);
}

void UIManager::QuitApp() {
    std::string level = "Level_" + std::to_string(GameConstants::Instance().currentLevelNo);
    // Both reports go out before Quit, since nothing after that call can be relied on to run.
    GameEvents::Event("Exit_Panel", "Exited", level);
    GameEvents::Design("Exit_Panel: Exited: " + level);
    engine().services().device->Quit();
}

void UIManager::ShowCalender() {
    Open(calendarPanel);
}

void UIManager::HideCalender() {
    Close(calendarPanel);
}

void UIManager::StartLevel() {
    Rigid();
    SoundsManager::Instance().PlayOneShot(SoundsManager::Instance().clickClip);
    GameConstants::isCageLevel = false;
    if (GameManager::Instance) GameManager::Instance->StartGame();
}

// Jumps to the level typed into levelNum. Typing 12 makes 12 the current level and reloads; typing
// 0, or text that does not parse, leaves currentLevelNo alone and reloads the level already
// current.
void UIManager::StartSpecificLevel() {
    auto value = pf::ParseInt32(levelNum ? levelNum->text : "");
    // Level numbers start at 1: a smaller one would index before the first level.
    if (value && *value >= 1) {
        // Set before PickCurrentLevel, so that the pick is made for the new number.
        GameConstants::Instance().currentLevelNo = *value;
        // The reload keeps currentLevel (retry): it must be the jumped-to level's, not the old one's.
        if (GameManager::Instance) GameManager::Instance->PickCurrentLevel();
    }
    GameConstants::isCageLevel = false;
    // The player asked for a numbered level: a daily level played before must not take its place.
    GameConstants::isDailyLevel = false;
    // The flag has to be up before RefreshScene starts the reload that relies on it.
    GameConstants::retry = true;
    if (GameManager::Instance) GameManager::Instance->RefreshScene();
}

void UIManager::StartDailyLevel() {
    Rigid();
    SoundsManager::Instance().PlayOneShot(SoundsManager::Instance().clickClip);
    GameConstants::isCageLevel = false;
    GameConstants::isDailyLevel = true;
    // With no daily level completed yet the tutorial comes first, and CloseChallenegTutorial then
    // starts the challenge. isDailyLevel is already set by then, so both routes start in the same
    // state.
    if (!GameConstants::Instance().dailyCompletedLevels.empty()) {
        if (GameManager::Instance) GameManager::Instance->StartDailyChallenge(DailyDay());
    } else {
        ShowDailyTutorial();
    }
}

void UIManager::ShowDailyTutorial() {
    Open(challengeTutorialPanel);
}

void UIManager::CloseChallenegTutorial() {
    Close(challengeTutorialPanel);
    if (GameManager::Instance) GameManager::Instance->StartDailyChallenge(DailyDay());
}

void UIManager::OpenPolicy() {
    engine().services().device->OpenURL(policyUrl);
}
