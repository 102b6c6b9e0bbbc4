// The network client's side of the SDK's answers: load completions and the events of each ad object it
// holds, every one handled on the main thread through the dispatcher.
#include <utility>

#include "ads/AdmobAdsManager.h"
#include "ads/MaxAdsManager.h"
#include "platform/core/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/ThreadDispatcher.h"
#include "state/GameConstants.h"

using GC = GameConstants;
using AdAction = AdAnalytics::AdAction;
using AdType = AdAnalytics::AdType;
using pf::NetworkAdFormat;

namespace {
constexpr const char* kSdkName = "admob";

// The helpers below test this for null, so an event that comes while nothing is wired goes
// unreported and does not fail.
AdAnalytics* Reports() {
    return MaxAdsManager::analytics;
}

void AdEvent(AdAction action, AdType type, const char* placement) {
    if (auto* analytics = Reports()) analytics->AdEvent(action, type, kSdkName, placement);
}

void UnitEvent(const char* parameter, const std::string& unit) {
    if (auto* analytics = Reports()) analytics->Event("Admob_ads", parameter, unit);
}

void Design(const char* text) {
    if (auto* analytics = Reports()) analytics->DesignEvent(text);
}

// Handler for events that need no action beyond the trace entry On writes.
void Nothing(AdmobAdsManager&) {}
}  // namespace

// Ties an SDK event to a handler: the trace entry is written first, then the handler gets the
// current client by reference, which need not be the one that subscribed. The handler is copied
// into both closures and runs later, so it must not refer to locals of the subscribing method.
template <class... A, class F>
void AdmobAdsManager::On(pf::SdkEvent<A...>& event, NetworkAdFormat format, const char* name, F handler) {
    // Runs on the SDK's thread: the values are copied into the action, which finds the client on the main
    // thread; nothing of the client is touched here.
    event.Add([format, name, handler](A... args) {
        // The arguments are captured by copy, since the ones the SDK passed may be gone when the
        // action runs.
        pf::ThreadDispatcher::Enqueue([format, name, handler, args...] {
            if (!Exists()) return;
            AdmobAdsManager& self = Instance();
            self.Emit("ad_event", format, {{"event", name}});
            handler(self, args...);
        });
    });
}

template <class Ad>
void AdmobAdsManager::OnPaid(const std::shared_ptr<Ad>& ad, NetworkAdFormat format, const char* adFormat,
                             std::string unit) {
    // The unit is the one that delivered this ad; the ad source is read from the ad's own response
    // information as the event arrives, so a later load cannot change what this impression reports.
    std::weak_ptr<Ad> weak = ad;
    // The closure is stored in the ad's own event, so a shared pointer here would make the ad keep
    // itself alive. If the ad is already gone, the source name stays empty and the record is still
    // sent.
    ad->events.paid.Add([format, adFormat, unit, weak](pf::AdValue value) {
        std::string adSource;
        if (auto paid = weak.lock()) adSource = paid->GetResponseInfo().loadedAdSourceName;
        pf::ThreadDispatcher::Enqueue([format, adFormat, unit, value] {
            if (!Exists()) return;
            Instance().Emit("ad_event", format,
                            {{"event", "paid"},
                             {"unit", unit},
                             {"valueMicros", value.valueMicros},
                             {"currency", value.currencyCode}});
            AdmobRevenueEvents(adFormat, unit, value);
        });
        pf::ThreadDispatcher::Enqueue([adSource, value] {
            if (Exists()) AdmobRevenueRecord(adSource, value);
        });
    });
}

// [SECTION] Rewarded

void AdmobAdsManager::OnRewardedLoadResult(std::shared_ptr<pf::NetworkRewardedAd> ad,
                                           std::optional<pf::AdNetworkError> error) {
    // Read before BackOffStep moves the index. A pending chain lets no second load start, so this
    // is still the unit that was asked for.
    const std::string unit = rewardedUnits[RewardedAdIndex];
    if (!ad || error) {
        // An ad that comes together with an error is not kept, so it is destroyed here.
        if (ad) ad->Destroy();
        Emit("ad_event", NetworkAdFormat::Rewarded, {{"event", "load_failed"}, {"unit", unit}});
        // Written directly and not through SetRewardedReady, so the listener is called once, at
        // the end. By then the retry is scheduled, and a load the listener asks for is skipped and
        // does not jump the back-off.
        GC::isAdmobRewardedAdReady = false;
        BackOffStep(NetworkAdFormat::Rewarded, retryRewardedAttempt, RewardedAdIndex);
        CallOnAdsLoaded();
        return;
    }
    // Closes the chain; while pending stays set, BeginLoad refuses each further rewarded load.
    chains_[static_cast<int>(NetworkAdFormat::Rewarded)].pending = false;
    Emit("ad_event", NetworkAdFormat::Rewarded, {{"event", "loaded"}, {"unit", unit}});
    rewardedAd = std::move(ad);
    // Must be set before SubscribeRewarded, which copies it into the paid handler.
    loadedRewardedId = unit;
    // The index stays: the next load starts from the unit that delivered. The count starts again.
    retryRewardedAttempt = 0;
    SetRewardedReady(true);
    SubscribeRewarded(rewardedAd);
}

// Keeps the rewarded cycle going: opening marks the ad as used, and closing or failing to show
// asks for the next one. The paid handler keeps its own copy of the unit, while the opened handler
// reads loadedRewardedId when it runs.
void AdmobAdsManager::SubscribeRewarded(const std::shared_ptr<pf::NetworkRewardedAd>& ad) {
    constexpr auto f = NetworkAdFormat::Rewarded;
    OnPaid(ad, f, "Admob_Rewarded", loadedRewardedId);
    On(ad->events.impressionRecorded, f, "impression_recorded", Nothing);
    On(ad->events.clicked, f, "clicked", Nothing);
    On(ad->events.fullScreenOpened, f, "opened", [](AdmobAdsManager& self) {
        GC::canShowAppOpenAd = false;
        self.SetRewardedReady(false);  // shown: nothing to show until the next load
        UnitEvent("Rewarded_Ad_Id", self.loadedRewardedId);
    });
    On(ad->events.fullScreenClosed, f, "closed", [](AdmobAdsManager& self) {
        // The show is counted at closing for this format; interstitial and app-open ads count it
        // at opening.
        AdEvent(AdAction::Show, AdType::RewardedVideo, "Rewarded");
        // The gate shut at opening is opened again only after a delay, not at the moment of
        // closing.
        self.Invoke("CanShowAppOpenAd", 3, [&self] { self.CanShowAppOpenAd(); });
        self.SetRewardedReady(false);
        self.LoadRewardedAd();
    });
    On(ad->fullScreenFailed, f, "failed_to_show", [](AdmobAdsManager& self, pf::AdNetworkError) {
        AdEvent(AdAction::FailedShow, AdType::RewardedVideo, "Rewarded");
        // A failed show may come without an opened event, so the flag can still be up.
        // LoadRewardedAd would lower it through DestroyAd, but not when BeginLoad skips the load.
        self.SetRewardedReady(false);
        self.LoadRewardedAd();
    });
}

// Runs on the main thread, queued by ShowRewardedAd. The amount and type in the reward only reach
// the log; the stored callback takes no arguments and decides by itself what to pay.
void AdmobAdsManager::OnRewardEarned(pf::NetworkReward reward) {
    Emit("ad_event", NetworkAdFormat::Rewarded, {{"event", "reward_earned"}});
    GC::canShowAppOpenAd = false;
    AdEvent(AdAction::RewardReceived, AdType::RewardedVideo, "Rewarded");
    // One reward per shown ad: the callback leaves the slot before it runs, so a second call finds none.
    std::function<void()> pay = std::exchange(OnRewardRecieved, nullptr);
    auto& trace = *engine().services().trace;
    if (pay) {
        // Traced before the call, so this entry precedes whatever the callback emits.
        trace.Emit("reward_paid", {{"client", kSdkName}, {"unit", loadedRewardedId}});
        pay();
        pf::Log::Info("Rewarded user: " + std::to_string(static_cast<int>(reward.amount)) + " " +
                      reward.type);
    } else {
        // Reached when the slot is empty, as on a second reward event for the same ad.
        trace.Emit("reward_ignored", {{"client", kSdkName}, {"unit", loadedRewardedId}});
    }
    Invoke("CanShowAppOpenAd", 3, [this] { CanShowAppOpenAd(); });
}

// [SECTION] Interstitial

void AdmobAdsManager::OnInterstitialLoadResult(std::shared_ptr<pf::NetworkInterstitialAd> ad,
                                               std::optional<pf::AdNetworkError> error) {
    // Taken before the index changes on either path: BackOffStep moves it on after a failure, and
    // success sets it to 0.
    const std::string unit = interstitialUnits[InterstitialAdIndex];
    if (!ad || error) {
        if (ad) ad->Destroy();
        Emit("ad_event", NetworkAdFormat::Interstitial, {{"event", "load_failed"}, {"unit", unit}});
        BackOffStep(NetworkAdFormat::Interstitial, retryInterstitialAttempt, InterstitialAdIndex);
        GC::isAdmobInterstitialAdReady = false;
        // MaxAdsManager shuts the app-open gate when a show is requested, before it knows whether
        // an ad will appear. With no ad there is no closed event to open it again, so a failed
        // load does so too.
        Invoke("CanShowAppOpenAd", 5, [this] { CanShowAppOpenAd(); });
        return;
    }
    chains_[static_cast<int>(NetworkAdFormat::Interstitial)].pending = false;
    Emit("ad_event", NetworkAdFormat::Interstitial, {{"event", "loaded"}, {"unit", unit}});
    GC::isAdmobInterstitialAdReady = true;
    interstitial = std::move(ad);
    loadedInterstitialId = unit;
    // Unlike the rewarded format, each success goes back to the first unit. If units 0 and 1 fail
    // and unit 2 delivers, loadedInterstitialId names unit 2 and the next load asks for unit 0.
    InterstitialAdIndex = 0;
    retryInterstitialAttempt = 0;
    SubscribeInterstitial(interstitial);
}

// Same cycle as the rewarded format but without a listener call: the ready flag is written
// directly, and closing or a failed show starts the next load.
void AdmobAdsManager::SubscribeInterstitial(const std::shared_ptr<pf::NetworkInterstitialAd>& ad) {
    constexpr auto f = NetworkAdFormat::Interstitial;
    OnPaid(ad, f, "Admob_Interstitial", loadedInterstitialId);
    On(ad->events.impressionRecorded, f, "impression_recorded", Nothing);
    On(ad->events.clicked, f, "clicked", Nothing);
    On(ad->events.fullScreenOpened, f, "opened", [](AdmobAdsManager& self) {
        AdEvent(AdAction::Show, AdType::Interstitial, "Inter");
        GC::isAdmobInterstitialAdReady = false;
        GC::canShowAppOpenAd = false;
        UnitEvent("Interstitial_Ad_Id", self.loadedInterstitialId);
    });
    On(ad->events.fullScreenClosed, f, "closed", [](AdmobAdsManager& self) {
        Design("MyAdEvent: AdWatched: Interstitial");
        GC::isAdmobInterstitialAdReady = false;
        self.Invoke("CanShowAppOpenAd", 5, [&self] { self.CanShowAppOpenAd(); });
        // Destroys the ad just watched before asking for another, unless BeginLoad skips the call.
        self.LoadInterstitialAd();
    });
    On(ad->fullScreenFailed, f, "failed_to_show", [](AdmobAdsManager& self, pf::AdNetworkError) {
        GC::isAdmobInterstitialAdReady = false;
        self.LoadInterstitialAd();
    });
}

// [SECTION] App-open

void AdmobAdsManager::OnAppOpenLoadResult(std::shared_ptr<pf::NetworkAppOpenAd> ad,
                                          std::optional<pf::AdNetworkError> error) {
    const std::string unit = appOpenUnits[AppOpenIndex];
    if (!ad || error) {
        if (ad) ad->Destroy();
        Emit("ad_event", NetworkAdFormat::AppOpen, {{"event", "load_failed"}, {"unit", unit}});
        // The list holds the same id at 1 and 2, so after a failure at index 1 the retry asks for
        // that unit again, and a further failure wraps to index 0.
        BackOffStep(NetworkAdFormat::AppOpen, retryAppOpenAttempt, AppOpenIndex);
        return;
    }
    chains_[static_cast<int>(NetworkAdFormat::AppOpen)].pending = false;
    Emit("ad_event", NetworkAdFormat::AppOpen, {{"event", "loaded"}, {"unit", unit}});
    // This format has no ready flag; ShowAppOpenAd asks the held ad itself.
    appOpenAd = std::move(ad);
    loadedAppOpenId = unit;
    AppOpenIndex = 0;
    retryAppOpenAttempt = 0;
    SubscribeAppOpen(appOpenAd);
}

void AdmobAdsManager::SubscribeAppOpen(const std::shared_ptr<pf::NetworkAppOpenAd>& ad) {
    constexpr auto f = NetworkAdFormat::AppOpen;
    OnPaid(ad, f, "Admob_AppOpen", loadedAppOpenId);
    On(ad->events.impressionRecorded, f, "impression_recorded", Nothing);
    On(ad->events.clicked, f, "clicked", Nothing);
    On(ad->events.fullScreenOpened, f, "opened", [](AdmobAdsManager& self) {
        // App-open ads are filed under OfferWall here and in ShowAppOpenAd, so shows and failed
        // shows stay under one type.
        AdEvent(AdAction::Show, AdType::OfferWall, "AppOpen");
        UnitEvent("AppOpen_Ad_Id", self.loadedAppOpenId);
    });
    On(ad->events.fullScreenClosed, f, "closed", [](AdmobAdsManager& self) {
        Design("MyAdEvent: AdWatched: AppOpen");
        self.LoadAppOpenAd();
    });
    On(ad->fullScreenFailed, f, "failed_to_show",
       [](AdmobAdsManager& self, pf::AdNetworkError) { self.LoadAppOpenAd(); });
}

// [SECTION] Banner

void AdmobAdsManager::SubscribeBanner(const std::shared_ptr<pf::NetworkBannerView>& view) {
    constexpr auto f = NetworkAdFormat::Banner;
    // The unit is fixed for the life of the view; a retry builds a new view, which subscribes with
    // its own unit.
    OnPaid(view, f, "Admob_Banner", loadedBannerId);
    On(view->loaded, f, "loaded", [](AdmobAdsManager& self) {
        // Only affects the next view created. The current one keeps its unit, still named by
        // loadedBannerId.
        self.bannerAdIndex = 0;
        self.retryBannerAttempt = 0;
        UnitEvent("Banner_Ad_id", self.loadedBannerId);
    });
    On(view->loadFailed, f, "load_failed", [](AdmobAdsManager& self, pf::AdNetworkError) {
        // One view can be asked to load more than once, so failures may come while a retry waits;
        // BackOffStep then counts them without adding another retry.
        self.BackOffStep(NetworkAdFormat::Banner, self.retryBannerAttempt, self.bannerAdIndex);
        AdEvent(AdAction::FailedShow, AdType::Banner, "Banner");
    });
    On(view->events.impressionRecorded, f, "impression_recorded", Nothing);
    On(view->events.clicked, f, "clicked", Nothing);
    On(view->events.fullScreenOpened, f, "opened", Nothing);
    On(view->events.fullScreenClosed, f, "closed", Nothing);
}
