// The ad network client: serves interstitial and rewarded ads when the mediation client cannot. Started by
// the boot sequence once the ad network SDK reports its initialisation complete; from then on it keeps a
// rewarded ad and an interstitial loaded, walking its three unit ids per format with the back-off after
// each failure, and the mediation client reaches it for its fallback. Banner and app-open handling are
// here too, though no rule of the game calls them.
// Single instance that survives screen loads; main thread only. SDK completions, events and reward
// callbacks arrive on the SDK's threads: each copies its values and hands them to the main-thread
// dispatcher, and the work runs there on whichever client instance is current (none: it is dropped).
// Owns every ad object it loads and destroys the previous one of a format before loading the next.
// Runs the stored reward callback at most once per shown ad.
#pragma once
#include <array>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/services/AdNetworkSdk.h"
#include "platform/time/Routine.h"
#include "state/GenericSingletonClass.h"

class AdmobAdsManager : public GenericSingletonClass<AdmobAdsManager> {
  public:
    static const char* ClassName() { return "AdmobAdsManager"; }
    using Units = std::array<std::string, 3>;

    // Reward callback of the rewarded ad being shown; taken out when it runs.
    std::function<void()> OnRewardRecieved;
    // Listener slot: one parameterless callback, replaced on assignment; called after every rewarded load
    // result and whenever the held rewarded ad stops being showable.
    static inline std::function<void()> OnAdsLoaded;
    std::shared_ptr<pf::NetworkInterstitialAd> interstitial;
    std::shared_ptr<pf::NetworkRewardedAd> rewardedAd;
    std::shared_ptr<pf::NetworkBannerView> _bannerView;
    int RewardedAdIndex = 0;
    int AppOpenIndex = 0;
    int InterstitialAdIndex = 0;
    int bannerAdIndex = 0;
    int retryInterstitialAttempt = 0;
    int retryRewardedAttempt = 0;
    int retryAppOpenAttempt = 0;
    int retryBannerAttempt = 0;
    std::string loadedRewardedId;
    std::string loadedInterstitialId;
    std::string loadedBannerId;
    std::string loadedAppOpenId;
    std::shared_ptr<pf::NetworkAppOpenAd> appOpenAd;

    // Build settings: the network's unit ids per format, tried in this order. The app-open list names its
    // second unit twice.
    Units rewardedUnits = {"ca-app-pub-7302915846120357/4172630958", "ca-app-pub-7302915846120357/8390517264",
                           "ca-app-pub-7302915846120357/2619084735"};
    Units interstitialUnits = {"ca-app-pub-7302915846120357/5847302196",
                               "ca-app-pub-7302915846120357/1063958472",
                               "ca-app-pub-7302915846120357/7735190628"};
    Units bannerUnits = {"ca-app-pub-7302915846120357/3208571946", "ca-app-pub-7302915846120357/9541726083",
                         "ca-app-pub-7302915846120357/6482093517"};
    Units appOpenUnits = {"ca-app-pub-7302915846120357/2957480361", "ca-app-pub-7302915846120357/8016247539",
                          "ca-app-pub-7302915846120357/8016247539"};

    // Seconds of real time before the next load after the n-th failure in a row: 2^min(n, 6).
    static double BackOffSeconds(int failures);

    // Sets up the rewarded and interstitial formats and makes the client the mediation client's fallback.
    void InitializeAdmobAds();
    static void InitAction() {}

    // Shows the held rewarded ad when it can be shown (the callback runs once, when its reward is earned);
    // otherwise nothing happens.
    void ShowRewardedAd(std::function<void()> callback);
    // Shows the held interstitial when it can be shown; otherwise reports the failed show.
    void ShowInterstitialAd();

    // Loads the unit at the format's current index, after destroying the held ad of the format. A load
    // already asked for, or a retry already waiting, is the one (the call is skipped).
    void LoadRewardedAd();
    void LoadInterstitialAd();
    void LoadAppOpenAd();
    void DestroyAd();

    // Banner: a view for the unit at bannerAdIndex, bottom of the screen, standard size.
    void CreateBannerView();
    void LoadBannerAd();
    void ShowBanner();
    void HideBannerAd();
    void DestroyBannerView();

    // App-open.
    void ShowAppOpenAd();
    void CanShowAppOpenAd();
    void StartShowingAppOpen();

    // Load chains, for the dump and tests: a load asked of the SDK and not answered, and a retry waiting
    // its back-off. At most one of the two per format at any time.
    struct LoadChain {
        bool pending = false;
        bool scheduled = false;
    };
    const LoadChain& chain(pf::NetworkAdFormat format) const { return chains_[static_cast<int>(format)]; }
    bool rewardPending() const { return static_cast<bool>(OnRewardRecieved); }

  protected:
    void DestroySingleton() override;

  private:
    pf::IAdNetworkSdk* Sdk() const;
    void Emit(const char* event, pf::NetworkAdFormat format,
              nlohmann::json fields = nlohmann::json::object()) const;
    void CallOnAdsLoaded();
    void SetRewardedReady(bool ready);
    bool BeginLoad(pf::NetworkAdFormat format);
    // A failed load: the counter goes up, the index moves on; the retry waits the back-off.
    void BackOffStep(pf::NetworkAdFormat format, int& attempt, int& index);
    pf::Routine RetryAfter(pf::NetworkAdFormat format, double seconds);
    void RetryBanner();

    // Handlers of one ad object's events, subscribed when it is held: each runs on the main thread.
    template <class... A, class F>
    static void On(pf::SdkEvent<A...>& event, pf::NetworkAdFormat format, const char* name, F handler);
    // The paid event: unit, ad source and value are taken as it arrives; the two revenue events and the
    // attribution record go out as separate steps, so one failing report leaves the other.
    template <class Ad>
    static void OnPaid(const std::shared_ptr<Ad>& ad, pf::NetworkAdFormat format, const char* adFormat,
                       std::string unit);
    void SubscribeRewarded(const std::shared_ptr<pf::NetworkRewardedAd>& ad);
    void SubscribeInterstitial(const std::shared_ptr<pf::NetworkInterstitialAd>& ad);
    void SubscribeAppOpen(const std::shared_ptr<pf::NetworkAppOpenAd>& ad);
    void SubscribeBanner(const std::shared_ptr<pf::NetworkBannerView>& view);

    void OnRewardedLoadResult(std::shared_ptr<pf::NetworkRewardedAd> ad,
                              std::optional<pf::AdNetworkError> error);
    void OnInterstitialLoadResult(std::shared_ptr<pf::NetworkInterstitialAd> ad,
                                  std::optional<pf::AdNetworkError> error);
    void OnAppOpenLoadResult(std::shared_ptr<pf::NetworkAppOpenAd> ad,
                             std::optional<pf::AdNetworkError> error);
    void OnRewardEarned(pf::NetworkReward reward);

    // Revenue reports (AdmobAdsRevenue.cpp).
    static void AdmobRevenueEvents(const std::string& adFormat, const std::string& unit, pf::AdValue value);
    static void AdmobRevenueRecord(const std::string& adSource, pf::AdValue value);

    LoadChain chains_[4];
};
