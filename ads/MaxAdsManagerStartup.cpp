// Start-up of the mediation client, the set-up of each format and the load chains with their back-off.
#include "ads/MaxAdsManager.h"
#include "platform/core/Log.h"
#include "platform/core/ParseInt.h"
#include "platform/scene/Engine.h"
#include "platform/scene/ThreadDispatcher.h"
#include "state/GameConstants.h"

using GC = GameConstants;
using pf::AdFormat;

void MaxAdsManager::InitializeMaxAds() {
    OnAdsLoaded = InitAction;
    auto& services = engine().services();
    services.trace->Emit("boot", {{"step", "InitializeMaxAds"}});
    if (services.device->systemMemoryMB() < GC::memorySizeForMax || GC::isMaxInitialized || initPending_)
        return;
    pf::IMediationSdk* sdk = Sdk();
    if (!sdk) {
        pf::Log::Error("MaxAdsManager: no mediation SDK; the mediation client stays off");
        return;
    }
    // The SDK's answers come back through the dispatcher: it must be running before the first one.
    pf::ThreadDispatcher::Initialize();
    initPending_ = true;
    const int id = sdk->initialized.Add([](pf::SdkConfiguration) {
        pf::ThreadDispatcher::Enqueue([] {
            if (Exists()) Instance().OnSdkInitialized();
        });
    });
    unsubscribe_.push_back([sdk, id] { sdk->initialized.Remove(id); });
    sdk->SetSdkKey(MaxSDK_Key);
    sdk->SetUserId("USER_ID");
    sdk->InitializeSdk();
}

void MaxAdsManager::OnSdkInitialized() {
    if (GC::isMaxInitialized) return;  // an SDK that reports twice is set up once
    initPending_ = false;
    InitializeInterstitialAds();
    InitializeBannerAds();
    InitializeMRecAds();
    InitializeAppOpenAds();
    InitializeRewardedAds();
    GC::isMaxInitialized = true;
    GC::canShowAppOpenAd = true;
    pf::Log::Info("Max init");
    pf::IPreferences* prefs = engine().services().prefs;
    std::string stored =
        prefs && prefs->HasKey("MaxAdmob_Impression") ? prefs->GetString("MaxAdmob_Impression") : "";
    auto value = pf::ParseInt32(stored);
    maxAdmobImpression = value ? *value : 1;
}

void MaxAdsManager::DestroySingleton() {
    for (auto& undo : unsubscribe_) undo();
    unsubscribe_.clear();
}

// [SECTION] Load chains

void MaxAdsManager::Load(AdFormat format, LoadChain& chain, const std::string& unit) {
    // One chain per format: a load already asked for, or a retry already waiting, is the one.
    if (chain.pending || chain.scheduled) {
        engine().services().trace->Emit(
            "ad_load_skipped",
            {{"format", pf::AdFormatName(format)}, {"reason", chain.pending ? "pending" : "scheduled"}});
        return;
    }
    pf::IMediationSdk* sdk = Sdk();
    if (!sdk) return;
    chain.pending = true;
    sdk->Load(format, unit);
}

void MaxAdsManager::LoadInterstitial() {
    Load(AdFormat::Interstitial, interChain_, InterstitialadUnitId);
}

void MaxAdsManager::LoadRewardedAd() {
    Load(AdFormat::Rewarded, rewardedChain_, adUnitId);
}

void MaxAdsManager::ScheduleRetry(AdFormat format, LoadChain& chain, int failures) {
    chain.pending = false;
    if (chain.scheduled) return;
    chain.scheduled = true;
    const double seconds = BackOffSeconds(failures);
    engine().services().trace->Emit(
        "ad_retry", {{"format", pf::AdFormatName(format)}, {"attempt", failures}, {"seconds", seconds}});
    StartCoroutine(RetryAfter(format, seconds));
}

pf::Routine MaxAdsManager::RetryAfter(AdFormat format, double seconds) {
    // Real time: a retry still comes while a panel holds the game clock at 0.
    co_await pf::WaitRealSeconds(seconds);
    if (format == AdFormat::Interstitial) {
        interChain_.scheduled = false;
        LoadInterstitial();
    } else {
        rewardedChain_.scheduled = false;
        LoadRewardedAd();
    }
}
