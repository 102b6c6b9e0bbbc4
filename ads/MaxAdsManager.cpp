#include "ads/MaxAdsManager.h"

#include "platform/core/RunStatics.h"
#include "state/GameConstants.h"

namespace {
const bool kReset = pf::RunStatics::Register([] {
    MaxAdsManager::OnAdsLoaded = nullptr;
    MaxAdsManager::AppOpenAdUnitId.clear();
});

void Trace(const char* format, const char* route) {
    if (auto* e = pf::Engine::Current())
        e->services().trace->Emit("ad_request", {{"format", format}, {"route", route}});
}
}  // namespace

void MaxAdsManager::Report(const char* format, const char* route) {
    Trace(format, route);
}

void MaxAdsManager::Start() {
    InterstitialadUnitId = interUid;
    bannerAdUnitId = bannerUid;
    adUnitId = rewardedUid;
    MRecAdUnitId = mrecUid;
    AppOpenAdUnitId = appOpenUid;
}

void MaxAdsManager::ShowInterstitial() {
    GameConstants::canShowAppOpenAd = false;
    if (GameConstants::isMaxInitialized && GameConstants::canShowMaxAds) {
        // Readiness is not tested: a failed display falls back to the network client from the SDK event.
        Report("interstitial", "max");
    } else if (GameConstants::canShowAdmobeAds) {
        Report("interstitial", "admob");
    } else {
        Report("interstitial", "none");
    }
}

void MaxAdsManager::ShowRewardedAd(std::function<void()> callback) {
    GameConstants::canShowAppOpenAd = false;
    if (GameConstants::isMaxInitialized && GameConstants::canShowMaxAds &&
        GameConstants::isMaxRewardedAdReady) {
        OnRewardRecieved = std::move(callback);
        Report("rewarded", "max");
    } else if (GameConstants::canShowAdmobeAds && GameConstants::isAdmobRewardedAdReady) {
        Report("rewarded", "admob");
    } else {
        Report("rewarded", "none");
    }
}

void MaxAdsManager::ShowBanner() {
    Report("banner", GameConstants::canShowMaxAds ? "max" : "none");
    if (analytics) analytics->Event("Max_ads", "Banner_Ad_Id", bannerAdUnitId);
}

void MaxAdsManager::ShowMrec() {
    if (!GameConstants::isMaxInitialized || isMRecShowing) return;
    Report("mrec", "max");
    isMRecShowing = true;
    if (analytics) analytics->Event("Max_ads", "Mrec_Ad_Id", MRecAdUnitId);
}

void MaxAdsManager::HideMrec() {
    if (!isMRecShowing) return;
    isMRecShowing = false;
    if (auto* e = pf::Engine::Current()) e->services().trace->Emit("ad_hidden", {{"format", "mrec"}});
}

void MaxAdsManager::ShowAdIfReady() {
    // No app-open ad is held until the mediation SDK has loaded one: ask for a load, show nothing now.
    Trace("app_open", "load");
}

void MaxAdsManager::RewardReceived() {
    if (OnRewardRecieved) OnRewardRecieved();
}
