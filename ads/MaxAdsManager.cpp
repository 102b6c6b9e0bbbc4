/*
 * Routes show requests to the mediation SDK or, for interstitial and rewarded ads, to the network
 * client in admobeInstance, judging by the switches and ready flags in GameConstants. Start copies
 * the configured unit ids into the fields the show methods pass on, so it has to run before them.
 * Interstitial and rewarded requests first clear canShowAppOpenAd, and CanShowAppOpenAd sets it
 * again, directly or after the delay of StartShowingAppOpen.
 */
#include "ads/MaxAdsManager.h"

#include <algorithm>
#include <cmath>

#include "ads/AdmobAdsManager.h"
#include "platform/core/Log.h"
#include "platform/core/RunStatics.h"
#include "state/GameConstants.h"

using GC = GameConstants;
using pf::AdFormat;

namespace {
// Both members are static and outlive the instance. The app-open id stays empty until Start fills
// it again.
const bool kReset = pf::RunStatics::Register([] {
    MaxAdsManager::OnAdsLoaded = nullptr;
    MaxAdsManager::AppOpenAdUnitId.clear();
});
}  // namespace

double MaxAdsManager::BackOffSeconds(int failures) {
    // Two failures give 4 seconds, and six or more stay at 64.
    return std::pow(2.0, std::clamp(failures, 0, 6));
}

pf::IMediationSdk* MaxAdsManager::Sdk() const {
    return engine().services().mediation;
}

void MaxAdsManager::Report(const char* format, const char* route) const {
    engine().services().trace->Emit("ad_request", {{"format", format}, {"route", route}});
}

void MaxAdsManager::Start() {
    InterstitialadUnitId = interUid;
    bannerAdUnitId = bannerUid;
    adUnitId = rewardedUid;
    MRecAdUnitId = mrecUid;
    AppOpenAdUnitId = appOpenUid;
}

// The reason given is used only in the warning, when there is no network client to ask.
void MaxAdsManager::NetworkInterstitial(const char* why) {
    if (!admobeInstance) {
        pf::Log::Warning(std::string("Interstitial not shown: ") + why +
                         " and the network client is not running");
        return;
    }
    admobeInstance->ShowInterstitialAd();
}

void MaxAdsManager::ShowInterstitial() {
    GC::canShowAppOpenAd = false;
    if (GC::isMaxInitialized && GC::canShowMaxAds && Sdk()) {
        // Readiness is not tested: a failed display falls back to the network client from the SDK event.
        Report("interstitial", "max");
        Sdk()->Show(AdFormat::Interstitial, InterstitialadUnitId, "", "");
    } else if (GC::canShowAdmobeAds) {
        Report("interstitial", "admob");
        NetworkInterstitial("no mediation client");
    } else {
        Report("interstitial", "none");
    }
}

void MaxAdsManager::ShowRewardedAd(std::function<void()> callback) {
    GC::canShowAppOpenAd = false;
    // Here readiness is tested, unlike for interstitials: with mediation running but no ad ready,
    // the request can still go to the network client. If neither can serve it, the callback is
    // dropped uncalled.
    if (GC::isMaxInitialized && GC::canShowMaxAds && GC::isMaxRewardedAdReady && Sdk()) {
        // Stored on this client for the mediation route only; the network client keeps the
        // callback in a slot of its own.
        OnRewardRecieved = std::move(callback);
        Report("rewarded", "max");
        Sdk()->Show(AdFormat::Rewarded, adUnitId, "", "");
    } else if (GC::canShowAdmobeAds && GC::isAdmobRewardedAdReady) {
        Report("rewarded", "admob");
        // The ready flag alone does not prove the client is there: its DestroySingleton clears
        // this pointer but leaves the flag as it was.
        if (admobeInstance)
            admobeInstance->ShowRewardedAd(std::move(callback));
        else
            pf::Log::Warning("Rewarded ad not shown: the network client is not running");
    } else {
        Report("rewarded", "none");
    }
}

void MaxAdsManager::ShowBanner() {
    Report("banner", GC::canShowMaxAds ? "max" : "none");
    if (GC::canShowMaxAds && Sdk()) Sdk()->ShowView(bannerAdUnitId);
    if (analytics) analytics->Event("Max_ads", "Banner_Ad_Id", bannerAdUnitId);
}

void MaxAdsManager::HideBanner() {
    if (Sdk()) Sdk()->HideView(bannerAdUnitId);
}

void MaxAdsManager::ToggleMRecVisibility() {
    if (Sdk()) {
        if (isMRecShowing)
            Sdk()->HideView(MRecAdUnitId);
        else
            Sdk()->ShowView(MRecAdUnitId);
    }
    // Flipped after the branch above has read it. It records what was last asked for, so it
    // changes even without an SDK.
    isMRecShowing = !isMRecShowing;
}

void MaxAdsManager::ShowMrec() {
    // The switch of the mediation client is not consulted here: the MREC follows the wait and item panels.
    if (!GC::isMaxInitialized || isMRecShowing) return;
    Report("mrec", "max");
    ToggleMRecVisibility();
    if (analytics) analytics->Event("Max_ads", "Mrec_Ad_Id", MRecAdUnitId);
}

void MaxAdsManager::HideMrec() {
    // Needed because the toggle would otherwise show an MREC that was not on screen.
    if (!isMRecShowing) return;
    ToggleMRecVisibility();
    engine().services().trace->Emit("ad_hidden", {{"format", "mrec"}});
}

void MaxAdsManager::ShowAdIfReady() {
    MaxAdsManager& self = Instance();
    pf::IMediationSdk* sdk = self.Sdk();
    if (!sdk) return;
    // An ad that is ready while canShowMaxAds is off is neither shown nor reported.
    if (!sdk->IsReady(AdFormat::AppOpen, AppOpenAdUnitId)) {
        // Nothing held yet: ask for one and show nothing this time.
        self.Report("app_open", "load");
        sdk->Load(AdFormat::AppOpen, AppOpenAdUnitId);
    } else if (GC::canShowMaxAds) {
        self.Report("app_open", "max");
        sdk->Show(AdFormat::AppOpen, AppOpenAdUnitId, "", "");
    }
}

bool MaxAdsManager::Is_InterstitialReady() const {
    pf::IMediationSdk* sdk = Sdk();
    // Asks the SDK itself and not the GameConstants flags; a missing or uninitialised SDK counts
    // as not ready.
    return sdk && sdk->IsInitialized() && sdk->IsReady(AdFormat::Interstitial, InterstitialadUnitId);
}

bool MaxAdsManager::Is_RewardedReady() const {
    pf::IMediationSdk* sdk = Sdk();
    return sdk && sdk->IsInitialized() && sdk->IsReady(AdFormat::Rewarded, adUnitId);
}

void MaxAdsManager::CanShowAppOpenAd() {
    GC::canShowAppOpenAd = true;
}

void MaxAdsManager::StartShowingAppOpen() {
    Invoke("CanShowAppOpenAd", 3, [this] { CanShowAppOpenAd(); });
}

void MaxAdsManager::CallOnAdsLoaded() {
    // A copy: the listener may replace the slot while it runs.
    if (auto listener = OnAdsLoaded) listener();
}
