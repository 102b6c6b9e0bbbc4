// Start-up of the network client, its show requests, the loads of each format with their back-off, and
// the banner and app-open operations.
#include "ads/AdmobAdsManager.h"

#include <algorithm>
#include <cmath>

#include "ads/MaxAdsManager.h"
#include "platform/core/Log.h"
#include "platform/core/RunStatics.h"
#include "platform/scene/Engine.h"
#include "platform/scene/ThreadDispatcher.h"
#include "state/GameConstants.h"

using GC = GameConstants;
using AdAction = AdAnalytics::AdAction;
using AdType = AdAnalytics::AdType;
using pf::NetworkAdFormat;

namespace {
// The slot is static, so destroying the client leaves the listener in it; this registered handler
// is what empties it.
const bool kReset = pf::RunStatics::Register([] { AdmobAdsManager::OnAdsLoaded = nullptr; });
constexpr const char* kSdkName = "admob";

// Drops the report when no analytics object is wired, so callers need no check of their own.
void AdEvent(AdAction action, AdType type, const char* placement) {
    if (auto* analytics = MaxAdsManager::analytics) analytics->AdEvent(action, type, kSdkName, placement);
}

// Hands a load's completion to the main thread, where `handle` runs on the current client.
template <class Ad>
pf::IAdNetworkSdk::LoadCompletion<Ad> ToMainThread(
    void (AdmobAdsManager::*handle)(std::shared_ptr<Ad>, std::optional<pf::AdNetworkError>)) {
    // Both closures hold the ad by shared pointer, so it stays alive while the action waits in the
    // queue. The client is looked up only when the action runs, which lets an answer outlive the
    // client that asked for it.
    return [handle](std::shared_ptr<Ad> ad, std::optional<pf::AdNetworkError> error) {
        pf::ThreadDispatcher::Enqueue([handle, ad, error] {
            if (AdmobAdsManager::Exists())
                (AdmobAdsManager::Instance().*handle)(ad, error);
            else if (ad)
                ad->Destroy();  // nobody to hold it
        });
    };
}
}  // namespace

double AdmobAdsManager::BackOffSeconds(int failures) {
    // One failure gives 2 seconds, three give 8, and six or more stay at 64. A count below zero is
    // treated as 0 and gives 1 second.
    return std::pow(2.0, std::clamp(failures, 0, 6));
}

pf::IAdNetworkSdk* AdmobAdsManager::Sdk() const {
    return engine().services().adNetwork;
}

void AdmobAdsManager::Emit(const char* event, NetworkAdFormat format, nlohmann::json fields) const {
    fields["client"] = kSdkName;
    fields["format"] = pf::NetworkAdFormatName(format);
    engine().services().trace->Emit(event, std::move(fields));
}

void AdmobAdsManager::CallOnAdsLoaded() {
    // A copy: the listener may replace the slot while it runs.
    if (auto listener = OnAdsLoaded) listener();
}

void AdmobAdsManager::SetRewardedReady(bool ready) {
    // The flag is written before the listener is called, so a listener that reads it sees the new
    // state.
    GC::isAdmobRewardedAdReady = ready;
    CallOnAdsLoaded();
}

// [SECTION] Start-up and show requests

void AdmobAdsManager::InitializeAdmobAds() {
    pf::Log::Info("Admob init");
    // The SDK starts seconds after the gameplay screen: a rewarded-ad button made since then keeps its
    // readiness check, or it would never hear that an ad loaded or was used up.
    if (!OnAdsLoaded) OnAdsLoaded = InitAction;
    engine().services().trace->Emit("boot", {{"step", "InitializeAdmobAds"}});
    // Registered before the loads start, so the mediation client can reach this one while they are
    // still under way.
    MaxAdsManager::Instance().SetAdmobInstance(this);
    LoadRewardedAd();
    LoadInterstitialAd();
}

void AdmobAdsManager::DestroySingleton() {
    // Clears the link only if it still points here; another instance registered since then keeps
    // its place.
    if (MaxAdsManager::Exists() && MaxAdsManager::Instance().admobeInstance == this)
        MaxAdsManager::Instance().SetAdmobInstance(nullptr);
    // The three pointers have different types, so each is cast to the common base to fit one list.
    // Formats with no ad held give null and are skipped.
    for (auto* ad : {static_cast<pf::NetworkFullScreenAd*>(rewardedAd.get()),
                     static_cast<pf::NetworkFullScreenAd*>(interstitial.get()),
                     static_cast<pf::NetworkFullScreenAd*>(appOpenAd.get())})
        if (ad) ad->Destroy();
    if (_bannerView) _bannerView->Destroy();
}

// When nothing can be shown the callback is dropped without being called, and the slot keeps what
// it held.
void AdmobAdsManager::ShowRewardedAd(std::function<void()> callback) {
    const bool shown = rewardedAd && rewardedAd->CanShowAd();
    Emit("ad_show", NetworkAdFormat::Rewarded, {{"shown", shown}});
    if (!shown) return;
    // Stored before Show, so the reward action finds it however soon the reward arrives.
    OnRewardRecieved = std::move(callback);
    rewardedAd->Show([](pf::NetworkReward reward) {
        pf::ThreadDispatcher::Enqueue([reward] {
            if (Exists()) Instance().OnRewardEarned(reward);
        });
    });
}

void AdmobAdsManager::ShowInterstitialAd() {
    // A missing ad and a held one that can no longer be shown take the same path: a failed show is
    // reported and no load is started here.
    const bool shown = interstitial && interstitial->CanShowAd();
    Emit("ad_show", NetworkAdFormat::Interstitial, {{"shown", shown}});
    if (shown)
        interstitial->Show();
    else
        AdEvent(AdAction::FailedShow, AdType::Interstitial, "Inter");
}

// [SECTION] Loads and back-off

bool AdmobAdsManager::BeginLoad(NetworkAdFormat format) {
    // The enum value is the index into the four chains, so a new format needs a larger array as
    // well as its own case in RetryAfter.
    LoadChain& c = chains_[static_cast<int>(format)];
    if (c.pending || c.scheduled) {
        Emit("ad_load_skipped", format, {{"reason", c.pending ? "pending" : "scheduled"}});
        return false;
    }
    // Leaves pending unset, because no answer would ever come to clear it and later loads of the
    // format would be skipped for good.
    if (!Sdk()) return false;
    c.pending = true;
    return true;
}

// The two references are the format's own counters. With attempt 2 and index 2, a failure gives
// attempt 3, index 0 and a wait of 8 seconds.
void AdmobAdsManager::BackOffStep(NetworkAdFormat format, int& attempt, int& index) {
    LoadChain& c = chains_[static_cast<int>(format)];
    c.pending = false;
    attempt += 1;
    index = (index + 1) % 3;
    // A failure that arrives while a retry is waiting still moves the counters, but starts no
    // second coroutine; the waiting one reads the index when it wakes.
    if (c.scheduled) return;
    c.scheduled = true;
    const double seconds = BackOffSeconds(attempt);
    Emit("ad_retry", format, {{"attempt", attempt}, {"seconds", seconds}, {"index", index}});
    StartCoroutine(RetryAfter(format, seconds));
}

pf::Routine AdmobAdsManager::RetryAfter(NetworkAdFormat format, double seconds) {
    // Real time: a retry still comes while a panel holds the game clock at 0.
    co_await pf::WaitRealSeconds(seconds);
    // Cleared before the load is asked for, or BeginLoad would take this retry for one still
    // waiting and skip it, ending the chain.
    chains_[static_cast<int>(format)].scheduled = false;
    switch (format) {
        case NetworkAdFormat::Rewarded:
            LoadRewardedAd();
            break;
        case NetworkAdFormat::Interstitial:
            LoadInterstitialAd();
            break;
        case NetworkAdFormat::AppOpen:
            LoadAppOpenAd();
            break;
        case NetworkAdFormat::Banner:
            RetryBanner();
            break;
    }
}

void AdmobAdsManager::DestroyAd() {
    // With no ad held nothing has changed, so the listener is not called.
    if (!rewardedAd) return;
    rewardedAd->Destroy();
    rewardedAd = nullptr;
    SetRewardedReady(false);
}

void AdmobAdsManager::LoadRewardedAd() {
    // Comes before DestroyAd so that a skipped call leaves the held ad alone. The chain is pending
    // by then, so a listener that asks for a load from within DestroyAd is skipped too.
    if (!BeginLoad(NetworkAdFormat::Rewarded)) return;
    DestroyAd();
    Sdk()->LoadRewardedAd(rewardedUnits[RewardedAdIndex], pf::AdRequest{},
                          ToMainThread(&AdmobAdsManager::OnRewardedLoadResult));
}

void AdmobAdsManager::LoadInterstitialAd() {
    if (!BeginLoad(NetworkAdFormat::Interstitial)) return;
    if (interstitial) interstitial->Destroy();
    interstitial = nullptr;
    Sdk()->LoadInterstitialAd(interstitialUnits[InterstitialAdIndex], pf::AdRequest{},
                              ToMainThread(&AdmobAdsManager::OnInterstitialLoadResult));
}

void AdmobAdsManager::LoadAppOpenAd() {
    if (!BeginLoad(NetworkAdFormat::AppOpen)) return;
    if (appOpenAd) appOpenAd->Destroy();
    appOpenAd = nullptr;
    Sdk()->LoadAppOpenAd(appOpenUnits[AppOpenIndex], pf::AdRequest{},
                         ToMainThread(&AdmobAdsManager::OnAppOpenLoadResult));
}

// [SECTION] Banner

void AdmobAdsManager::CreateBannerView() {
    pf::IAdNetworkSdk* sdk = Sdk();
    if (!sdk) return;
    DestroyBannerView();
    // Set before SubscribeBanner, which copies it as the unit named in this view's paid reports.
    loadedBannerId = bannerUnits[bannerAdIndex];
    _bannerView = sdk->CreateBannerView(loadedBannerId, pf::BannerPosition::Bottom);
    if (_bannerView) SubscribeBanner(_bannerView);
}

void AdmobAdsManager::LoadBannerAd() {
    // An existing view is reused, whatever bannerAdIndex says by now. Banner loads do not pass
    // through BeginLoad, so their chain only ever records a waiting retry.
    if (!_bannerView) CreateBannerView();
    if (_bannerView) _bannerView->LoadAd(pf::AdRequest{});
}

void AdmobAdsManager::ShowBanner() {
    if (_bannerView)
        _bannerView->Show();
    else
        LoadBannerAd();
}

void AdmobAdsManager::HideBannerAd() {
    if (!_bannerView) return;
    _bannerView->Hide();
    DestroyBannerView();
    LoadBannerAd();
}

void AdmobAdsManager::DestroyBannerView() {
    if (!_bannerView) return;
    _bannerView->Destroy();
    _bannerView = nullptr;
}

void AdmobAdsManager::RetryBanner() {
    // A fresh view for the unit at the new index.
    DestroyBannerView();
    // Reads bannerAdIndex, which BackOffStep has already moved on. If no view comes back,
    // LoadBannerAd tries to create one once more.
    CreateBannerView();
    LoadBannerAd();
}

// [SECTION] App-open

void AdmobAdsManager::ShowAppOpenAd() {
    const bool shown = appOpenAd && appOpenAd->CanShowAd();
    Emit("ad_show", NetworkAdFormat::AppOpen, {{"shown", shown}});
    if (shown)
        appOpenAd->Show();
    else
        AdEvent(AdAction::FailedShow, AdType::OfferWall, "AppOpen");
}

void AdmobAdsManager::CanShowAppOpenAd() {
    GC::canShowAppOpenAd = true;
}

void AdmobAdsManager::StartShowingAppOpen() {
    Invoke("CanShowAppOpenAd", 15, [this] { CanShowAppOpenAd(); });
}
