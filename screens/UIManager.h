// The screen controller of the gameplay screen: owns its panels and decides which are visible; each
// panel (Panel) stops and restarts the game clock and keeps GameConstants::UiOpen as its kind says.
// Element fields are wired by the screen layout (GamePlayScreen) and never created here. Single instance per
// screen load (Instance, set when created); what must outlive a reload lives in GameConstants.
//
// Split by concern: UIManager.cpp navigation, UIManagerHud.cpp the level HUD, UIManagerResults.cpp the
// result and reward panels. Every panel shown or hidden and every text changed is reported to the trace.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/BoardHost.h"
#include "daily/DailyScreen.h"
#include "levels/LevelScreen.h"
#include "platform/core/Math.h"
#include "platform/device/Browser.h"
#include "platform/scene/GameObject.h"
#include "platform/services/ReviewService.h"
#include "platform/time/Routine.h"
#include "platform/ui/UiElements.h"
#include "screens/Panel.h"

class UIManager : public pf::Component, public BoardScreen, public LevelScreen, public DailyScreen {
  public:
    static inline UIManager* Instance = nullptr;

    Panel* mainPanel = nullptr;
    Panel* gamePanel = nullptr;
    Panel* settingPanel = nullptr;
    Panel* completePanel = nullptr;
    Panel* partCompletePanel = nullptr;
    Panel* failPanel = nullptr;
    Panel* hardLevelPanel = nullptr;
    Panel* pausePanel = nullptr;
    Panel* rewardPanel = nullptr;
    Panel* unlockItemPanel = nullptr;
    Panel* waitAdPanel = nullptr;
    Panel* exitPanel = nullptr;
    Panel* specialPanel = nullptr;
    Panel* calendarPanel = nullptr;  // optional
    Panel* internetPanel = nullptr;
    Panel* challengeTutorialPanel = nullptr;
    Panel* rateUsPanel = nullptr;
    Panel* shopPanel = nullptr;
    Panel* skinPanel = nullptr;
    Panel* levelPart = nullptr;
    Panel* cashObj = nullptr;
    pf::GameObject* endCashPoint = nullptr;
    pf::Text* timeText = nullptr;
    pf::Text* levelText = nullptr;
    pf::Text* playTime = nullptr;
    pf::Text* cashText = nullptr;
    pf::Text* itemPriceText = nullptr;
    pf::Text* coinText = nullptr;
    pf::GameObject* allPowers = nullptr;
    pf::Button* undoBtn = nullptr;
    pf::Button* unscrewBtn = nullptr;
    pf::Button* retryPartBtn = nullptr;
    std::string undoNormal = "button_green", undoBlack = "button_blue";
    std::string unscrewNormal = "button_green", unscrewBlack = "button_blue";
    Panel* tutorialHand = nullptr;
    pf::GameObject* tutorialScrewPos = nullptr;
    pf::GameObject* tutorialHolePos = nullptr;
    pf::Animator* gamePlayAnimator = nullptr;  // optional
    pf::Button* dailyChallenegBtn = nullptr;
    pf::Text* fpsText = nullptr;
    pf::TextInput* levelNum = nullptr;
    pf::GameObject* homeBtn = nullptr;
    pf::GameObject* shopBtn = nullptr;
    pf::GameObject* skinBtn = nullptr;
    Panel* mainBar = nullptr;
    pf::Button* shopCloaseBtn = nullptr;
    // The privacy-policy page (a build setting), opened in the device browser.
    std::string policyUrl = pf::PrivacyPolicyUrl();

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    // [SECTION] Navigation (UIManager.cpp)
    // The main menu at screen start: main panel, both counters, the tutorial anchors read.
    void InitUI() override;
    void RefreshScene();
    void ShowMainPanel();
    void HideAll() override;
    void CheckInternet();
    void ShowHome();
    void ShowShop();
    void ShowSkin();
    void ShowInGameShop();
    void HideInGameShop();
    void ShowSettingPanel();
    void HideSettingPanel();
    void PauseGame();
    void UnpauseGame();
    void ShowExitPanel();
    void HideExitPanel();
    void QuitApp();
    void ShowCalender();
    void HideCalender();
    void StartLevel();
    void StartSpecificLevel();
    void StartDailyLevel() override;
    void CloseChallenegTutorial();
    void OpenPolicy();

    // [SECTION] Level HUD (UIManagerHud.cpp)
    void ShowGamePanel() override;
    void UpdateTimer(const std::string& timeString) override;
    void ActivateDanger() override;
    void DeactivateDanger() override;
    void UpdateCoins(int x);
    void UpdateCoinsCurrency(int x);
    void UnScrewNut();
    void UndoMove();
    void UnlockHole();
    void AddExtraTime();
    void ActiveUndoBtn() override;
    void DeActiveUndoBtn() override;
    void ActiveUnScrewBtn();
    void DeActiveUnscrewBtn();
    void ShowTutorial(bool onScrew) override;
    void HideTutorial() override;
    void ShowHardPanel() override;
    void HideHardPanel();
    void ShowWaitPanel() override;
    void HideWaitPanel();
    bool isDangerActive() const { return isZoneActive; }
    // Where the first level's hand points while it is shown: the screw (else the hole).
    bool tutorialHandOnScrew() const { return tutorialOnScrew; }

    // [SECTION] Results and rewards (UIManagerResults.cpp)
    void ShowPartCompletePanel() override;
    void HidePartCompletePanel();
    void ShowCompletePanel() override;
    void ShowWinPanel();
    void ShowFailPanel() override;
    void HideFailPanel() override;
    void NextLevel();
    void RestartLevel();
    void ReTryLevel();
    void ReTryLevelPart();
    void ShowRewardPanel();
    void HideRewardPanel();
    void CollectReward();
    void ChallengeReward(int val) override;
    void ShowSpecialPanel() override;
    void StartSpecial();
    void HideSpecialPanel();
    void ShowUnlockItemPanel(int _index) override;
    void HideunlockItemPanel();
    void ShowRateUsPanel();
    void HideRateUspanel();
    void RateNow(int rateVal);
    void UpdateDailyChallenge(int day) override;

    // Every panel of the screen, once, in the order of the state dump; HideAll walks the same list.
    std::vector<Panel*> Panels() const {
        return {mainPanel,
                mainBar,
                gamePanel,
                levelPart,
                tutorialHand,
                hardLevelPanel,
                settingPanel,
                partCompletePanel,
                completePanel,
                failPanel,
                pausePanel,
                rewardPanel,
                unlockItemPanel,
                waitAdPanel,
                exitPanel,
                specialPanel,
                calendarPanel,
                internetPanel,
                challengeTutorialPanel,
                rateUsPanel,
                shopPanel,
                skinPanel,
                cashObj};
    }

    // Shows or hides an element, reporting a change to the trace (panel_shown / panel_hidden).
    void ShowElement(pf::GameObject* e, bool on);
    // Sets a text, reporting a change to the trace.
    void SetText(pf::Text* t, const std::string& value);
    // Lets the game clock run unless a modal panel still holds it (SettleClock).
    void RunClock();

  private:
    // A panel that the layout may leave out (tests build the manager bare): opened, closed, or just shown
    // or hidden (Panel).
    static void Open(Panel* p) {
        if (p) p->Show();
    }
    static void Close(Panel* p) {
        if (p) p->Hide();
    }
    static void SetShown(Panel* p, bool on) {
        if (p) p->SetShown(on);
    }
    static pf::GameObject* ObjectOf(Panel* p) { return p ? &p->gameObject() : nullptr; }

    void ShowDailyTutorial();
    void StartAnim();
    // The in-app review in its steps, on the main thread, waiting on the store without holding the frame.
    pf::Routine RequestAppReview();
    // Closes the answered rating prompt after `seconds` of real time: it no longer holds the clock, so
    // its close must not wait for a clock that another panel may hold.
    pf::Routine HideRateUspanelAfter(double seconds);
    void SetBoosterLook(pf::Button* btn, bool usable, const std::string& normal, const std::string& black);
    // Puts the two tutorial anchors on the running layout's screw to lift and the hole that takes it.
    void AimTutorialAnchors();
    // While the hand is shown: keeps it on its anchor (the layout is made after the HUD is shown).
    void FollowTutorialAnchor();

    bool showTutorial = true;
    bool tutorialOnScrew = true;  // the hand points at the screw (else at the hole)
    // The review service's handles: the running ticket request and the ticket it gave.
    std::shared_ptr<pf::ReviewOperation> reviewRequest;
    std::optional<pf::ReviewTicket> reviewTicket;
    pf::Vec3 screwPos, holePos;
    float deltaTime = 0;
    bool isZoneActive = false;
    // The special offer's reward action: made on first use and reused.
    static inline std::function<void()> specialAction;
};
