// UIManager: the outcome panels (part won, won, failed) and the ways out of them, the level reward
// offer and its flying payout, the special (cage) level offer, the reward item offer and the rating
// prompt.
#include <algorithm>

#include "ads/MaxAdsManager.h"
#include "levels/GameEvents.h"
#include "levels/GameManager.h"
#include "platform/core/Log.h"
#include "platform/scene/Engine.h"
#include "screens/UIManager.h"
#include "startup/SoundsManager.h"
#include "state/Challenge.h"
#include "state/GameConstants.h"

namespace {
std::string LevelNo() {
    return "Level_" + std::to_string(GameConstants::Instance().currentLevelNo);
}
std::string PartNo() {
    return "Part_" + std::to_string(GameConstants::currentLevelPart);
}

void Rigid() {
    if (GameManager::Instance) GameManager::Instance->RigidHaptic();
}

// Moves an object from the origin to the target and then runs `landed`. With no object, `landed`
// runs before this returns, so the callers' clean-up still happens. With no target the object
// stays at the origin, and `landed` still waits for the tween to end.
void FlyTo(pf::GameObject* obj, pf::GameObject* target, std::function<void()> landed) {
    if (!obj) {
        if (landed) landed();
        return;
    }
    obj->SetPosition({0, 0, 0});
    pf::Vec3 to = target ? target->position() : pf::Vec3{0, 0, 0};
    // Real time: the clock is stopped while the reward panel is open.
    pf::TweenDef def = pf::TweenDef::MoveTo(to, 0.5f, true);
    def.onComplete = std::move(landed);
    obj->engine().tweens().Add(*obj, std::move(def));
}
}  // namespace

void UIManager::ShowPartCompletePanel() {
    // Reported before the part number goes up, so finishing the first part is sent as Part_0. The
    // delayed StartLevel then sees part 1.
    GameEvents::Event("Level_Complete", LevelNo(), PartNo());
    GameEvents::Progression(pf::ProgressionStatus::Complete, LevelNo() + "_" + PartNo());
    HideTutorial();
    Open(partCompletePanel);
    GameConstants::currentLevelPart += 1;
    Invoke("StartLevel", 3, [this] { StartLevel(); });
}

void UIManager::HidePartCompletePanel() {
    Close(partCompletePanel);
}

// A win has two steps: the part-complete panel opens first with the play time, and ShowWinPanel
// follows after a delay. The cash offer is armed again here for the next level that qualifies.
void UIManager::ShowCompletePanel() {
    Open(partCompletePanel);
    if (GameManager::Instance) SetText(playTime, GameManager::Instance->GetCompletionTime());
    Invoke("ShowWinPanel", 1, [this] { ShowWinPanel(); });
    GameConstants::Instance().showCashReward = true;
}

void UIManager::ShowWinPanel() {
    auto& gc = GameConstants::Instance();
    if (GameConstants::isDailyLevel) {
        // Read before the day is added below; taken afterwards, the number would be one higher
        // than the one reported at the start.
        std::string n = "Levels_" + std::to_string(gc.dailyCompletedLevels.size() + 1);
        GameEvents::Event("Daily_Level", "Completed", n);
        GameEvents::Design("Daily_Level: Completed: " + n);
        auto& chosen = GameConstants::currentChallenge;
        if (chosen) {
            // Set before the push_back, so the copy stored in the list is marked completed too.
            chosen->completed = true;
            // Recorded once: a day already in the list is not added again.
            const bool known = std::any_of(gc.dailyCompletedLevels.begin(), gc.dailyCompletedLevels.end(),
                                           [&](const Challenge& c) {
                                               return c.challengeDay == chosen->challengeDay &&
                                                      c.challengeMonth == chosen->challengeMonth;
                                           });
            if (!known) gc.dailyCompletedLevels.push_back(*chosen);
            // The stored day counts from 0, so the trace adds one: a stored 0 is reported as day
            // 1. The month goes out as stored.
            engine().services().trace->Emit(
                "daily_won",
                {{"day", chosen->challengeDay + 1}, {"month", chosen->challengeMonth}, {"recorded", !known}});
        } else {
            pf::Log::Warning("Daily level won with no calendar day chosen; nothing recorded");
        }
    } else {
        GameEvents::Event("Level_Complete", LevelNo(), PartNo());
        GameEvents::Progression(pf::ProgressionStatus::Complete, LevelNo() + "_" + PartNo());
    }
    Open(completePanel);
}

void UIManager::ShowFailPanel() {
    GameEvents::Event("Level_Fail", LevelNo(), PartNo());
    GameEvents::Progression(pf::ProgressionStatus::Fail, LevelNo() + "_" + PartNo());
    Open(failPanel);
}

void UIManager::HideFailPanel() {
    Close(failPanel);
}

void UIManager::NextLevel() {
    if (!GameManager::Instance) return;
    // A daily win goes through the manager's restart, so it does not take the normal step to the
    // next level.
    if (GameConstants::isDailyLevel)
        GameManager::Instance->RestartLevel();
    else
        GameManager::Instance->NextLevel();
}

void UIManager::RestartLevel() {
    RunClock();
    if (GameManager::Instance) GameManager::Instance->RestartLevel();
}

// Differs from RestartLevel only in the retry flag, which lives in GameConstants and so outlasts a
// reload. It is set before the manager is called, so it already holds when the restart begins.
void UIManager::ReTryLevel() {
    RunClock();
    GameConstants::retry = true;
    if (GameManager::Instance) GameManager::Instance->RestartLevel();
}

void UIManager::ReTryLevelPart() {
    RunClock();
    GameConstants::retry = true;
    if (GameManager::Instance) GameManager::Instance->ReTryLevelPart();
}

void UIManager::ShowRewardPanel() {
    SoundsManager::Instance().PlayOneShot(SoundsManager::Instance().clickClip);
    Open(rewardPanel);
    // Cleared on showing, not on collecting, so leaving the panel unclaimed does not bring the
    // offer back on a replay.
    GameConstants::Instance().showCashReward = false;
}

void UIManager::HideRewardPanel() {
    Close(rewardPanel);
}

void UIManager::CollectReward() {
    // Out of sight while the payout flies, yet closed only when it lands.
    if (rewardPanel) rewardPanel->StepAside();
    Open(cashObj);
    // The panel closes in the landing callback, half a second later in real time. Without a cash
    // object both closes happen at once.
    FlyTo(ObjectOf(cashObj), endCashPoint, [this] {
        Close(cashObj);
        HideRewardPanel();
    });
    // Credited while the cash is still flying, so the balance does not depend on the animation
    // finishing.
    UpdateCoins(1);
    SoundsManager::Instance().PlayOneShot(SoundsManager::Instance().rewardCollect);
    GameEvents::Event("Cash", "Claimed", LevelNo());
    GameEvents::Design("Cash: Claimed: " + LevelNo());
}

// Pays `val` at once and lets the cash fly for show. The caller must add the claimed tier to
// rewardsClaimed first, because the last entry names the tier in the report.
void UIManager::ChallengeReward(int val) {
    Open(cashObj);
    FlyTo(ObjectOf(cashObj), endCashPoint, [this] { Close(cashObj); });
    UpdateCoins(val);
    const auto& claimed = GameConstants::Instance().rewardsClaimed;
    if (claimed.empty()) return;  // no tier recorded: nothing to report
    std::string tier = "Reward_" + std::to_string(claimed.back());
    GameEvents::Event("Challenge", "Completed", tier);
    GameEvents::Design("Challenge: Conplete: " + tier);
}

void UIManager::ShowSpecialPanel() {
    Open(specialPanel);
}

void UIManager::StartSpecial() {
    // The action is static and captures nothing, so the one made first also serves later loads of
    // the screen.
    if (!specialAction)
        // Reaches the screen through Instance: the ad may pay out after this screen was reloaded.
        specialAction = [] {
            if (!GameManager::Instance) return;
            GameManager::Instance->SpecialLevel();
            GameEvents::Event("Special_Level", "Claimed", LevelNo());
            GameEvents::Design("Special_Level: Claimed: " + LevelNo());
        };
    MaxAdsManager::Instance().ShowRewardedAd(specialAction);
}

// Turning the offer down moves the game on: the cage flag is dropped and `next` is raised before
// the refresh, so both are in place when it starts.
void UIManager::HideSpecialPanel() {
    Close(specialPanel);
    GameConstants::isCageLevel = false;
    GameConstants::next = true;
    if (GameManager::Instance) GameManager::Instance->RefreshScene();
}

void UIManager::ShowUnlockItemPanel(int _index) {
    if (!GameConstants::LevelStarted) return;
    // Stored before the panel opens, so the choice is known while the offer is on screen.
    GameConstants::rewardItemIndex = _index;
    Rigid();
    // Appended rather than "x" + to_string(...): GCC 12 at -O3 sees an impossible length in the inlined
    // insert at the front and warns (-Wstringop-overflow).
    std::string price = "x";
    price += std::to_string(GameConstants::rewardPrice);
    SetText(itemPriceText, price);
    Open(unlockItemPanel);
    MaxAdsManager::Instance().ShowMrec();
}

void UIManager::HideunlockItemPanel() {
    // Undoes ShowUnlockItemPanel in reverse order: the ad comes down first, then the panel.
    MaxAdsManager::Instance().HideMrec();
    Close(unlockItemPanel);
}

void UIManager::ShowRateUsPanel() {
    Open(rateUsPanel);
}

void UIManager::HideRateUspanel() {
    Close(rateUsPanel);
    // Stops ShowGamePanel from opening the prompt again, also when it is closed without a rating.
    GameConstants::Instance().showRateUs = false;
}

// The prompt stays visible for one more second but gives up the clock at once. The review request
// and the delayed close run side by side, so a slow store does not keep the prompt open.
void UIManager::RateNow(int rateVal) {
    if (rateUsPanel)
        rateUsPanel->LetClockRun();
    else
        RunClock();
    // Ratings of 4 and up lead to the store review; 3 and below are only reported.
    if (rateVal > 3) StartCoroutine(RequestAppReview());
    GameEvents::Event("App_Store_Rating", "Rating", static_cast<long long>(rateVal));
    GameEvents::Design("App_Store_Rating: Rating: " + std::to_string(rateVal));
    GameConstants::Instance().showRateUs = false;
    StartCoroutine(HideRateUspanelAfter(1));
}

pf::Routine UIManager::HideRateUspanelAfter(double seconds) {
    co_await pf::WaitRealSeconds(seconds);
    HideRateUspanel();
}

pf::Routine UIManager::RequestAppReview() {
    // Coming back from the store's review sheet must not show an app-open ad.
    GameConstants::canShowAppOpenAd = false;
    engine().services().trace->Emit("review_requested");
    pf::IReviewService* review = engine().services().review;
    if (!review) co_return;
    // Kept in a member while the loop below checks it once per frame; it is released after the
    // ticket has been taken out.
    reviewRequest = review->RequestReviewFlow();
    while (!reviewRequest->IsDone()) co_await pf::NextFrame();
    // A failed request ends here: nothing is shown and nothing is reported.
    auto ticket = reviewRequest->ticket();
    reviewRequest.reset();
    if (!ticket) co_return;
    // The ticket stays in the member until the launched flow is done, and only then is it dropped.
    reviewTicket = std::move(ticket);
    auto flow = review->LaunchReviewFlow(*reviewTicket);
    while (!flow->IsDone()) co_await pf::NextFrame();
    // The flow's outcome is not examined.
    reviewTicket.reset();
}

void UIManager::UpdateDailyChallenge(int) {}
