// The mediation client's side of the SDK's events: the set-up of each format subscribes its handlers;
// each handler runs on the main thread through the dispatcher.
#include "ads/AdmobAdsManager.h"
#include "ads/MaxAdsManager.h"
#include "platform/core/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/ThreadDispatcher.h"
#include "state/GameConstants.h"

using GC = GameConstants;
using AdAction = AdAnalytics::AdAction;
using AdType = AdAnalytics::AdType;
using pf::AdFormat;

namespace {
// Passed as the SDK name in the AdEvent reports below, so changing it changes the name those
// reports are filed under.
constexpr const char* kSdkName = "MaxAd";
}  // namespace

// Connects one SDK event to one member handler and stores the undo action that DestroySingleton
// runs. The template body is defined here, so keep the calls in this file: other source files
// can't instantiate it from the header.
template <class... A>
void MaxAdsManager::Subscribe(pf::SdkEvent<A...>& event, AdFormat format, const char* name,
                              void (MaxAdsManager::*handler)(A...)) {
    // Runs on the SDK's thread: the values are copied into the action, and the action finds the client
    // on the main thread; nothing of this object is touched here.
    const int id = event.Add([format, name, handler](A... args) {
        pf::ThreadDispatcher::Enqueue([format, name, handler, args...] {
            // Tested when the action runs, not when it is queued: DestroySingleton removes the
            // subscriptions, but an action already in the queue still comes through and must find
            // out that the client is gone.
            if (!Exists()) return;
            MaxAdsManager& self = Instance();
            // Written before the handler runs, so in the trace an "ad_event" line comes ahead of
            // the lines its handler causes, such as "reward_paid" or "ad_retry".
            self.engine().services().trace->Emit(
                "ad_event", {{"client", "max"}, {"format", pf::AdFormatName(format)}, {"event", name}});
            (self.*handler)(args...);
        });
    });
    // The event is held by reference, so the SDK's event object must still exist when
    // DestroySingleton runs this.
    unsubscribe_.push_back([&event, id] { event.Remove(id); });
}

// [SECTION] Format set-up

void MaxAdsManager::InitializeInterstitialAds() {
    // With no SDK nothing is subscribed or loaded. OnSdkInitialized lets this set-up run once; a
    // second run would add a second set of handlers, and one failed load would then raise
    // retryAttemptInterstitial by 2 instead of 1.
    pf::IMediationSdk* sdk = Sdk();
    if (!sdk) return;
    pf::AdEvents& e = sdk->Events(AdFormat::Interstitial);
    Subscribe(e.loaded, AdFormat::Interstitial, "loaded", &MaxAdsManager::OnInterstitialLoaded);
    Subscribe(e.loadFailed, AdFormat::Interstitial, "load_failed", &MaxAdsManager::OnInterstitialLoadFailed);
    Subscribe(e.displayed, AdFormat::Interstitial, "displayed", &MaxAdsManager::OnInterstitialDisplayed);
    Subscribe(e.clicked, AdFormat::Interstitial, "clicked", &MaxAdsManager::OnInterstitialClicked);
    Subscribe(e.hidden, AdFormat::Interstitial, "hidden", &MaxAdsManager::OnInterstitialHidden);
    Subscribe(e.displayFailed, AdFormat::Interstitial, "display_failed",
              &MaxAdsManager::OnInterstitialDisplayFailed);
    Subscribe(e.revenuePaid, AdFormat::Interstitial, "revenue_paid", &MaxAdsManager::OnRevenuePaid);
    // Comes after the subscriptions, so the answer to this first load finds its handlers in place.
    // A missed answer would leave the chain pending, and every later load would be skipped.
    LoadInterstitial();
}

// Sets up the rewarded cycle: a load answer sets the ready flag, the reward event pays the stored
// callback, and hiding or a failed display asks for the next ad.
void MaxAdsManager::InitializeRewardedAds() {
    pf::IMediationSdk* sdk = Sdk();
    if (!sdk) return;
    pf::AdEvents& e = sdk->Events(AdFormat::Rewarded);
    Subscribe(e.loaded, AdFormat::Rewarded, "loaded", &MaxAdsManager::OnRewardedLoaded);
    Subscribe(e.loadFailed, AdFormat::Rewarded, "load_failed", &MaxAdsManager::OnRewardedLoadFailed);
    Subscribe(e.displayed, AdFormat::Rewarded, "displayed", &MaxAdsManager::OnRewardedDisplayed);
    Subscribe(e.clicked, AdFormat::Rewarded, "clicked", &MaxAdsManager::OnRewardedClicked);
    Subscribe(e.revenuePaid, AdFormat::Rewarded, "revenue_paid", &MaxAdsManager::OnRevenuePaid);
    Subscribe(e.hidden, AdFormat::Rewarded, "hidden", &MaxAdsManager::OnRewardedHidden);
    Subscribe(e.displayFailed, AdFormat::Rewarded, "display_failed", &MaxAdsManager::OnRewardedDisplayFailed);
    Subscribe(e.rewardReceived, AdFormat::Rewarded, "reward_received", &MaxAdsManager::OnRewardReceived);
    LoadRewardedAd();
}

void MaxAdsManager::InitializeBannerAds() {
    pf::IMediationSdk* sdk = Sdk();
    if (!sdk) return;
    // The view loads and refreshes itself; it stays hidden until ShowBanner.
    sdk->CreateView(AdFormat::Banner, bannerAdUnitId, pf::AdViewPosition::BottomCenter);
    // The colour is set by unit id, on the view that the call above creates.
    sdk->SetViewBackgroundColor(bannerAdUnitId, bannerBG);
    // No loaded event is subscribed for the banner: unlike the MREC, it has no ready flag here to
    // keep up to date.
    pf::AdEvents& e = sdk->Events(AdFormat::Banner);
    Subscribe(e.revenuePaid, AdFormat::Banner, "revenue_paid", &MaxAdsManager::OnRevenuePaid);
    Subscribe(e.clicked, AdFormat::Banner, "clicked", &MaxAdsManager::OnBannerClicked);
    Subscribe(e.loadFailed, AdFormat::Banner, "load_failed", &MaxAdsManager::OnBannerLoadFailed);
}

void MaxAdsManager::InitializeMRecAds() {
    pf::IMediationSdk* sdk = Sdk();
    if (!sdk) return;
    pf::AdEvents& e = sdk->Events(AdFormat::MRec);
    Subscribe(e.loaded, AdFormat::MRec, "loaded", &MaxAdsManager::OnMRecLoaded);
    Subscribe(e.loadFailed, AdFormat::MRec, "load_failed", &MaxAdsManager::OnMRecLoadFailed);
    Subscribe(e.clicked, AdFormat::MRec, "clicked", &MaxAdsManager::OnMRecClicked);
    Subscribe(e.revenuePaid, AdFormat::MRec, "revenue_paid", &MaxAdsManager::OnRevenuePaid);
    // The view is created after the subscriptions, so its first loaded event can't slip past the
    // handler that sets isMRecReady.
    sdk->CreateView(AdFormat::MRec, MRecAdUnitId, pf::AdViewPosition::TopCenter);
    sdk->StartViewAutoRefresh(MRecAdUnitId);
}

void MaxAdsManager::InitializeAppOpenAds() {
    pf::IMediationSdk* sdk = Sdk();
    if (!sdk) return;
    pf::AdEvents& e = sdk->Events(AdFormat::AppOpen);
    Subscribe(e.hidden, AdFormat::AppOpen, "hidden", &MaxAdsManager::OnAppOpenHidden);
    Subscribe(e.revenuePaid, AdFormat::AppOpen, "revenue_paid", &MaxAdsManager::OnRevenuePaid);
    Subscribe(e.clicked, AdFormat::AppOpen, "clicked", &MaxAdsManager::OnAppOpenClicked);
    // Goes straight to the SDK: app-open ads have no LoadChain, so the pending and scheduled
    // checks of the other full-screen formats don't apply.
    sdk->Load(AdFormat::AppOpen, AppOpenAdUnitId);
}

// [SECTION] Interstitial

void MaxAdsManager::OnInterstitialLoaded(std::string, pf::AdInfo) {
    // Ends the chain's wait. While pending stays true, Load skips each new request for this
    // format.
    interChain_.pending = false;
    GC::isMaxInterstitialAdReady = true;
    // Back-off counts failures in a row, so after a success the next failure starts again at
    // attempt 1, a wait of 2 seconds.
    retryAttemptInterstitial = 0;
}

void MaxAdsManager::OnInterstitialLoadFailed(std::string, pf::AdError) {
    // Raised before it is passed on, so the first failure counts as 1: waits of 2, 4, 8, 16 and 32
    // seconds, then 64 from the sixth failure on. ScheduleRetry clears pending itself, which is
    // why this handler doesn't.
    retryAttemptInterstitial += 1;
    GC::isMaxInterstitialAdReady = false;
    ScheduleRetry(AdFormat::Interstitial, interChain_, retryAttemptInterstitial);
}

void MaxAdsManager::OnInterstitialDisplayed(std::string unit, pf::AdInfo) {
    // Holds app-open ads back while this ad is on screen; the hidden handler arranges the delayed
    // CanShowAppOpenAd call.
    GC::canShowAppOpenAd = false;
    if (analytics) analytics->AdEvent(AdAction::Show, AdType::Interstitial, kSdkName, unit);
    if (analytics) analytics->Event("Max_ads", "Interstitial_Ad_Id", unit);
}

void MaxAdsManager::OnInterstitialDisplayFailed(std::string unit, pf::AdError, pf::AdInfo) {
    if (analytics) analytics->AdEvent(AdAction::FailedShow, AdType::Interstitial, kSdkName, unit);
    // The ad that failed to display counts as used up: the flag drops first, then the network
    // client may fill the gap, and a fresh mediation ad is requested whether or not it does.
    GC::isMaxInterstitialAdReady = false;
    if (GC::canShowAdmobeAds) NetworkInterstitial("the mediation ad failed to display");
    LoadInterstitial();
}

void MaxAdsManager::OnInterstitialClicked(std::string unit, pf::AdInfo) {
    if (analytics) analytics->AdEvent(AdAction::Clicked, AdType::Interstitial, kSdkName, unit);
}

void MaxAdsManager::OnInterstitialHidden(std::string, pf::AdInfo) {
    Invoke("CanShowAppOpenAd", 3, [this] { CanShowAppOpenAd(); });
    // Cleared before the next load is requested, so it can't overwrite the true that a successful
    // answer sets.
    GC::isMaxInterstitialAdReady = false;
    LoadInterstitial();
}

// [SECTION] Rewarded

void MaxAdsManager::OnRewardedLoaded(std::string, pf::AdInfo) {
    rewardedChain_.pending = false;
    // Set before CallOnAdsLoaded, so a listener that reads the flag sees the new state. The other
    // rewarded handlers keep the same order.
    GC::isMaxRewardedAdReady = true;
    CallOnAdsLoaded();
    retryAttempt = 0;
}

void MaxAdsManager::OnRewardedLoadFailed(std::string, pf::AdError) {
    retryAttempt += 1;
    GC::isMaxRewardedAdReady = false;
    CallOnAdsLoaded();
    ScheduleRetry(AdFormat::Rewarded, rewardedChain_, retryAttempt);
}

void MaxAdsManager::OnRewardedDisplayed(std::string unit, pf::AdInfo) {
    GC::canShowAppOpenAd = false;
    if (analytics) analytics->AdEvent(AdAction::Show, AdType::RewardedVideo, kSdkName, unit);
    if (analytics) analytics->Event("Max_ads", "Rewarded_Ad_Id", unit);
}

// Empties the reward slot before anything else can use it, so a late reward event for the failed
// ad ends as "reward_ignored" and can't pay on top of the network client's ad.
void MaxAdsManager::OnRewardedDisplayFailed(std::string unit, pf::AdError, pf::AdInfo) {
    if (analytics) analytics->AdEvent(AdAction::FailedShow, AdType::RewardedVideo, kSdkName, unit);
    GC::isMaxRewardedAdReady = false;
    CallOnAdsLoaded();
    // The reward goes with the ad that may still pay it: to the network client, or nowhere.
    std::function<void()> reward = std::exchange(OnRewardRecieved, nullptr);
    // When either flag is false, or the network client isn't running, the callback is destroyed
    // unrun at the end of this method.
    if (GC::canShowAdmobeAds && GC::isAdmobRewardedAdReady) {
        if (admobeInstance)
            admobeInstance->ShowRewardedAd(std::move(reward));
        else
            pf::Log::Warning(
                "Rewarded ad not shown: the mediation ad failed to display and the network client "
                "is not running");
    }
    LoadRewardedAd();
}

void MaxAdsManager::OnRewardedClicked(std::string unit, pf::AdInfo) {
    if (analytics) analytics->AdEvent(AdAction::Clicked, AdType::RewardedVideo, kSdkName, unit);
}

// Leaves OnRewardRecieved alone, so a reward event that arrives after the hidden event still pays.
void MaxAdsManager::OnRewardedHidden(std::string, pf::AdInfo) {
    Invoke("CanShowAppOpenAd", 3, [this] { CanShowAppOpenAd(); });
    GC::isMaxRewardedAdReady = false;
    CallOnAdsLoaded();
    LoadRewardedAd();
}

void MaxAdsManager::OnRewardReceived(std::string unit, pf::AdReward reward, pf::AdInfo) {
    // Sent before the slot is checked, so analytics also receives events that the trace marks as
    // "reward_ignored".
    if (analytics) analytics->AdEvent(AdAction::RewardReceived, AdType::RewardedVideo, kSdkName, unit);
    // One reward per shown ad: the callback leaves the slot before it runs, so a second event finds none.
    std::function<void()> pay = std::exchange(OnRewardRecieved, nullptr);
    if (!pay) {
        engine().services().trace->Emit("reward_ignored", {{"client", "max"}, {"unit", unit}});
        return;
    }
    engine().services().trace->Emit("reward_paid", {{"client", "max"}, {"unit", unit}});
    // Runs from a local copy with the slot already empty, so the callback may itself ask for
    // another rewarded ad without the newly stored callback being wiped afterwards.
    pay();
    pf::Log::Info("Rewarded user: " + std::to_string(reward.amount) + " " + reward.label);
}

// [SECTION] Banner, MREC, app-open

void MaxAdsManager::OnBannerLoadFailed(std::string unit, pf::AdError) {
    if (analytics) analytics->AdEvent(AdAction::FailedShow, AdType::Banner, kSdkName, unit);
}

void MaxAdsManager::OnBannerClicked(std::string unit, pf::AdInfo) {
    if (analytics) analytics->AdEvent(AdAction::Clicked, AdType::Banner, kSdkName, unit);
}

// isMRecReady follows the latest load answer. No retry is scheduled on failure, as the view has
// auto-refresh started and a later loaded event sets the flag again.
void MaxAdsManager::OnMRecLoaded(std::string, pf::AdInfo) {
    isMRecReady = true;
}

void MaxAdsManager::OnMRecLoadFailed(std::string unit, pf::AdError) {
    // MREC reports use the OfferWall type, here and for clicks, so both land under the same type
    // in the analytics.
    if (analytics) analytics->AdEvent(AdAction::FailedShow, AdType::OfferWall, kSdkName, unit);
    isMRecReady = false;
}

void MaxAdsManager::OnMRecClicked(std::string unit, pf::AdInfo) {
    if (analytics) analytics->AdEvent(AdAction::Clicked, AdType::OfferWall, kSdkName, unit);
}

// The ad just closed is spent, so the next one is requested at once.
void MaxAdsManager::OnAppOpenHidden(std::string, pf::AdInfo) {
    if (pf::IMediationSdk* sdk = Sdk()) sdk->Load(AdFormat::AppOpen, AppOpenAdUnitId);
}

void MaxAdsManager::OnAppOpenClicked(std::string unit, pf::AdInfo) {
    if (analytics) analytics->AdEvent(AdAction::Clicked, AdType::AppOpen, kSdkName, unit);
}

// Shared by all five formats. The remote switch for AdMob impressions ends only the first report
// early; the attribution record is sent either way.
void MaxAdsManager::OnRevenuePaid(std::string, pf::AdInfo info) {
    FirebaseMaxRevenue(info);
    TrackAdjustEvent(info);
}
