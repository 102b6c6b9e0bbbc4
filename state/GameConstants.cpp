#include "state/GameConstants.h"

#include "platform/core/RunStatics.h"

namespace {
const bool kReset = pf::RunStatics::Register([] {
    GameConstants::ResetRunFlags();
    GameConstants::ResetInstance();
});

std::unique_ptr<GameConstants>& Current() {
    static std::unique_ptr<GameConstants> record;
    return record;
}
}  // namespace

GameConstants& GameConstants::Instance() {
    auto& r = Current();
    if (!r) r = std::make_unique<GameConstants>();
    return *r;
}

void GameConstants::Instance(std::unique_ptr<GameConstants> record) {
    Current() = record ? std::move(record) : std::make_unique<GameConstants>();
}

void GameConstants::ResetInstance() {
    Current().reset();
}

void GameConstants::ResetRunFlags() {
    isMaxInitialized = false;
    isMaxInterstitialAdReady = false;
    isMaxRewardedAdReady = false;
    isAdmobInitialized = false;
    isAdmobInterstitialAdReady = false;
    isAdmobRewardedAdReady = false;
    canShowAppOpenAd = false;
    canShowMaxAds = true;
    canShowAdmobeAds = true;
    memorySizeForMax = 1024;
    versionNumber = "";
    LevelStarted = false;
    LevelComplete = false;
    UiOpen = false;
    unScrew = false;
    retry = false;
    next = false;
    retryLevelPart = false;
    currentLevelPart = 0;
    CompletionTime = 0;
    LastMoveTime = 0;
    isCageLevel = false;
    cagePanelShown = true;
    isDailyLevel = false;
    rewardItemIndex = 0;
    rewardPrice = 1;
}
