// The mediation ad client. Its front door takes every ad request of the game (interstitial, rewarded,
// banner, MREC, app-open) and routes it to the mediation SDK, or to the network client as fallback, by
// the ad flags of GameConstants; each request is reported to the trace as "ad_request". Behind it: the
// SDK's start-up, the loads of each format with their back-off, the SDK's events, reward delivery and the
// revenue reports.
// Single instance that survives screen loads; main thread only. SDK events arrive on the SDK's threads:
// each handler copies the event's values and hands them to the main-thread dispatcher, and the work runs
// there on whichever client instance is current (none: the work is dropped).
// Owns the stored reward callback, which it runs at most once: a second reward event for the same ad,
// or one with no reward pending, pays nothing.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "ads/AdAnalytics.h"
#include "platform/services/MediationSdk.h"
#include "platform/time/Routine.h"
#include "state/GenericSingletonClass.h"

class AdmobAdsManager;

class MaxAdsManager : public GenericSingletonClass<MaxAdsManager> {
  public:
    static const char* ClassName() { return "MaxAdsManager"; }

    // Reward callback of the rewarded ad most recently handed to the mediation SDK; taken out when it
    // runs or is passed on to the network client.
    std::function<void()> OnRewardRecieved;
    // Listener slot: one parameterless callback, replaced on assignment.
    static inline std::function<void()> OnAdsLoaded;
    // The game's analytics, wired once at program start; nullptr sends no report.
    static inline AdAnalytics* analytics = nullptr;
    pf::Color bannerBG{0.17f, 0.11f, 0.06f, 1};
    // The network client; set when that client starts. Empty while it has not.
    AdmobAdsManager* admobeInstance = nullptr;
    int maxAdmobImpression = 1;

    // Build settings.
    std::string MaxSDK_Key =
        "pLnKfAlL-sAmPlE_kEy-0123456789-abcdefghijklmnopqrstuvwxyz-ABCDEFGHIJKLMNOPQRSTUV_wxyz0";
    std::string targetPlateForm = "android";
    std::string bannerUid = "a1b2c3d4e5f60001", interUid = "a1b2c3d4e5f60002",
                rewardedUid = "a1b2c3d4e5f60003", mrecUid = "a1b2c3d4e5f60004",
                appOpenUid = "a1b2c3d4e5f60005";
    std::string iosBannerUid = "f6e5d4c3b2a10001", iosInterUid = "f6e5d4c3b2a10002",
                iosRewardedUid = "f6e5d4c3b2a10003", iosMrecUid = "f6e5d4c3b2a10004",
                iosAppOpenUid = "f6e5d4c3b2a10005";

    // Working unit ids and load state.
    std::string InterstitialadUnitId;
    int retryAttemptInterstitial = 0;
    std::string bannerAdUnitId;
    std::string adUnitId;
    int retryAttempt = 0;
    std::string MRecAdUnitId;
    bool isMRecShowing = false;
    bool isMRecReady = false;
    static inline std::string AppOpenAdUnitId;

    // Seconds of real time before the next load after the n-th failure in a row: 2^min(n, 6).
    static double BackOffSeconds(int failures);

    void Start() override;

    // [SECTION] Start-up (MaxAdsManagerStartup.cpp)
    // Starts the mediation SDK (boot sequence and every level advance, while not initialised).
    void InitializeMaxAds();
    void SetAdmobInstance(AdmobAdsManager* client) { admobeInstance = client; }
    static void InitAction() {}
    void InitializeInterstitialAds();
    void InitializeBannerAds();
    void InitializeRewardedAds();
    void InitializeAppOpenAds();

    // [SECTION] Front door (MaxAdsManager.cpp)
    void ShowInterstitial();
    // The callback runs only when the player earns the reward; with no ad to show it is dropped.
    void ShowRewardedAd(std::function<void()> callback);
    void ShowBanner();
    void HideBanner();
    void ShowMrec();
    void HideMrec();
    static void ShowAdIfReady();
    bool Is_InterstitialReady() const;
    bool Is_RewardedReady() const;
    bool Is_MRecReady() const { return isMRecReady; }
    void CanShowAppOpenAd();
    void StartShowingAppOpen();

    // [SECTION] Load chains, for the dump and tests: a load asked of the SDK and not answered, and a
    // retry waiting its back-off. At most one of the two per format at any time.
    struct LoadChain {
        bool pending = false;
        bool scheduled = false;
    };
    const LoadChain& interstitialChain() const { return interChain_; }
    const LoadChain& rewardedChain() const { return rewardedChain_; }
    bool rewardPending() const { return static_cast<bool>(OnRewardRecieved); }

    // [SECTION] Revenue (MaxAdsRevenue.cpp)
    void TrackAdjustEvent(const pf::AdInfo& info);

  protected:
    void DestroySingleton() override;

  private:
    friend struct MaxAdsHandlers;
    pf::IMediationSdk* Sdk() const;
    void ToggleMRecVisibility();
    void InitializeMRecAds();
    void LoadInterstitial();
    void LoadRewardedAd();
    void Load(pf::AdFormat format, LoadChain& chain, const std::string& unit);
    void ScheduleRetry(pf::AdFormat format, LoadChain& chain, int failures);
    pf::Routine RetryAfter(pf::AdFormat format, double seconds);
    void OnSdkInitialized();
    void CallOnAdsLoaded();
    void NetworkInterstitial(const char* why);
    void Report(const char* format, const char* route) const;
    void FirebaseMaxRevenue(const pf::AdInfo& info);

    // Subscribes a handler of this client to an SDK event: the event's values are copied on the SDK's
    // thread and the handler runs on the main thread (MaxAdsManagerEvents.cpp).
    template <class... A>
    void Subscribe(pf::SdkEvent<A...>& event, pf::AdFormat format, const char* name,
                   void (MaxAdsManager::*handler)(A...));

    // [SECTION] Event handlers (main thread; MaxAdsManagerEvents.cpp)
    void OnInterstitialLoaded(std::string unit, pf::AdInfo info);
    void OnInterstitialLoadFailed(std::string unit, pf::AdError error);
    void OnInterstitialDisplayed(std::string unit, pf::AdInfo info);
    void OnInterstitialDisplayFailed(std::string unit, pf::AdError error, pf::AdInfo info);
    void OnInterstitialClicked(std::string unit, pf::AdInfo info);
    void OnInterstitialHidden(std::string unit, pf::AdInfo info);
    void OnRewardedLoaded(std::string unit, pf::AdInfo info);
    void OnRewardedLoadFailed(std::string unit, pf::AdError error);
    void OnRewardedDisplayed(std::string unit, pf::AdInfo info);
    void OnRewardedDisplayFailed(std::string unit, pf::AdError error, pf::AdInfo info);
    void OnRewardedClicked(std::string unit, pf::AdInfo info);
    void OnRewardedHidden(std::string unit, pf::AdInfo info);
    void OnRewardReceived(std::string unit, pf::AdReward reward, pf::AdInfo info);
    void OnBannerLoadFailed(std::string unit, pf::AdError error);
    void OnBannerClicked(std::string unit, pf::AdInfo info);
    void OnMRecLoaded(std::string unit, pf::AdInfo info);
    void OnMRecLoadFailed(std::string unit, pf::AdError error);
    void OnMRecClicked(std::string unit, pf::AdInfo info);
    void OnAppOpenHidden(std::string unit, pf::AdInfo info);
    void OnAppOpenClicked(std::string unit, pf::AdInfo info);
    void OnRevenuePaid(std::string unit, pf::AdInfo info);

    LoadChain interChain_, rewardedChain_;
    bool initPending_ = false;
    std::vector<std::function<void()>> unsubscribe_;
};
