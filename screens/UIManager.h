// The screen controller of the gameplay screen: owns its panels, decides which are visible, stops and
// restarts the game clock for modal panels and keeps GameConstants::UiOpen. Element fields are wired by
// the screen layout (GamePlayScreen) and never created here. Single instance per screen load
// (Instance, set when created); what must outlive a reload lives in GameConstants.
//
// Split by concern: UIManager.cpp navigation, UIManagerHud.cpp the level HUD, UIManagerResults.cpp the
// result and reward panels. Every panel shown or hidden and every text changed is reported to the trace.
#pragma once
#include <functional>
#include <string>

#include "platform/core/Math.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiElements.h"

struct Challenge;

class UIManager : public pf::Component {
  public:
    static inline UIManager* Instance = nullptr;

    pf::GameObject* mainPanel = nullptr;
    pf::GameObject* gamePanel = nullptr;
    pf::GameObject* settingPanel = nullptr;
    pf::GameObject* completePanel = nullptr;
    pf::GameObject* partCompletePanel = nullptr;
    pf::GameObject* failPanel = nullptr;
    pf::GameObject* hardLevelPanel = nullptr;
    pf::GameObject* pausePanel = nullptr;
    pf::GameObject* rewardPanel = nullptr;
    pf::GameObject* unlockItemPanel = nullptr;
    pf::GameObject* waitAdPanel = nullptr;
    pf::GameObject* exitPanel = nullptr;
    pf::GameObject* specialPanel = nullptr;
    pf::GameObject* calendarPanel = nullptr;  // optional
    pf::GameObject* internetPanel = nullptr;
    pf::GameObject* challengeTutorialPanel = nullptr;
    pf::GameObject* rateUsPanel = nullptr;
    pf::GameObject* shopPanel = nullptr;
    pf::GameObject* skinPanel = nullptr;
    pf::GameObject* levelPart = nullptr;
    pf::GameObject* cashObj = nullptr;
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
    pf::GameObject* tutorialHand = nullptr;
    pf::GameObject* tutorialScrewPos = nullptr;
    pf::GameObject* tutorialHolePos = nullptr;
    pf::Animator* gamePlayAnimator = nullptr;  // optional
    pf::Button* dailyChallenegBtn = nullptr;
    pf::Text* fpsText = nullptr;
    Challenge* currentChallenge = nullptr;  // the calendar day being played; owned by the calendar
    pf::TextInput* levelNum = nullptr;
    pf::GameObject* homeBtn = nullptr;
    pf::GameObject* shopBtn = nullptr;
    pf::GameObject* skinBtn = nullptr;
    pf::GameObject* mainBar = nullptr;
    pf::Button* shopCloaseBtn = nullptr;
    // The privacy-policy page, opened in the device browser.
    std::string policyUrl = "https://plankfall.example/privacy";

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    // [SECTION] Navigation (UIManager.cpp)
    // The main menu at screen start: main panel, both counters, the tutorial anchors read.
    void InitUI();
    void RefreshScene();
    void ShowMainPanel();
    void HideAll();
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
    void StartDailyLevel();
    void CloseChallenegTutorial();
    void OpenPolicy();

    // [SECTION] Level HUD (UIManagerHud.cpp)
    void ShowGamePanel();
    void UpdateTimer(const std::string& timeString);
    void ActivateDanger();
    void DeactivateDanger();
    void UpdateCoins(int x);
    void UpdateCoinsCurrency(int x);
    void UnScrewNut();
    void UndoMove();
    void UnlockHole();
    void AddExtraTime();
    void ActiveUndoBtn();
    void DeActiveUndoBtn();
    void ActiveUnScrewBtn();
    void DeActiveUnscrewBtn();
    void ShowTutorial(bool onScrew);
    void HideTutorial();
    void ShowHardPanel();
    void HideHardPanel();
    void ShowWaitPanel();
    void HideWaitPanel();
    bool isDangerActive() const { return isZoneActive; }

    // [SECTION] Results and rewards (UIManagerResults.cpp)
    void ShowPartCompletePanel();
    void HidePartCompletePanel();
    void ShowCompletePanel();
    void ShowWinPanel();
    void ShowFailPanel();
    void HideFailPanel();
    void NextLevel();
    void RestartLevel();
    void ReTryLevel();
    void ReTryLevelPart();
    void ShowRewardPanel();
    void HideRewardPanel();
    void CollectReward();
    void ChallengeReward(int val);
    void ShowSpecialPanel();
    void StartSpecial();
    void HideSpecialPanel();
    void ShowUnlockItemPanel(int _index);
    void HideunlockItemPanel();
    void ShowRateUsPanel();
    void HideRateUspanel();
    void RateNow(int rateVal);
    void UpdateDailyChallenge(int day);
    // The reward item panel's "Use" control until the reward-item store takes it over: gives the help
    // of rewardItemIndex, then closes the panel. Nothing is charged.
    void UseRewardItem();

    // Shows or hides an element, reporting a change to the trace (panel_shown / panel_hidden).
    void ShowElement(pf::GameObject* e, bool on);
    // Sets a text, reporting a change to the trace.
    void SetText(pf::Text* t, const std::string& value);
    // Sets the game clock's rate, reporting a change to the trace.
    void SetClockRate(float rate);

  private:
    void ShowDailyTutorial();
    void StartAnim();
    void RequestAppReview();
    void SetBoosterLook(pf::Button* btn, bool usable, const std::string& normal, const std::string& black);

    bool showTutorial = true;
    pf::Vec3 screwPos, holePos;
    float deltaTime = 0;
    bool isZoneActive = false;
    // The special offer's reward action: made on first use and reused.
    static inline std::function<void()> specialAction;
};
