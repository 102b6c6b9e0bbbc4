// The mediation ad client's front door: every ad request of the game comes here (interstitial,
// rewarded, banner, MREC, app-open) and is routed to the mediation SDK, or to the network client as
// fallback, by the ad flags of GameConstants. Each request is reported to the trace as "ad_request".
// Single instance that survives screen loads; main thread only (SDK events reach it through the
// main-thread dispatcher). Owns the stored reward callback.
#pragma once
#include <functional>
#include <string>

#include "ads/AdAnalytics.h"
#include "state/GenericSingletonClass.h"

class MaxAdsManager : public GenericSingletonClass<MaxAdsManager> {
  public:
    static const char* ClassName() { return "MaxAdsManager"; }

    // Reward callback of the rewarded ad most recently handed to the mediation SDK.
    std::function<void()> OnRewardRecieved;
    // Listener slot: one parameterless callback, replaced on assignment.
    static inline std::function<void()> OnAdsLoaded;
    // The game's analytics, wired once at program start; nullptr sends no report.
    static inline AdAnalytics* analytics = nullptr;

    std::string bannerUid = "max-banner", interUid = "max-interstitial", rewardedUid = "max-rewarded",
                mrecUid = "max-mrec", appOpenUid = "max-app-open";
    std::string InterstitialadUnitId, bannerAdUnitId, adUnitId, MRecAdUnitId;
    static inline std::string AppOpenAdUnitId;
    bool isMRecShowing = false;

    void Start() override;
    // Starts the mediation SDK (boot sequence and every level advance, while not initialised).
    void InitializeMaxAds();

    void ShowInterstitial();
    // The callback runs only when the player earns the reward; with no ad to show it is dropped.
    void ShowRewardedAd(std::function<void()> callback);
    void ShowBanner();
    void ShowMrec();
    void HideMrec();
    static void ShowAdIfReady();

    // The reward-received event of the mediation SDK, on the main thread: runs the stored callback,
    // which stays stored until the next rewarded request replaces it.
    void RewardReceived();

  private:
    void Report(const char* format, const char* route);
};
