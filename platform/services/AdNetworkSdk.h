// The second ad network's SDK as the game's network client sees it: start-up, ad objects for the
// rewarded, interstitial and app-open formats that are loaded per unit id, and a banner view.
// Operations are called on the main thread. Completions, events and reward callbacks may come on any
// thread: a subscriber hands its work to the main thread before touching game state. The ad objects are
// shared with the SDK while it still has events to raise for them; after Destroy they raise none.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/services/MediationSdk.h"

namespace pf {

// What a paid impression earned: micros of the currency (1,000,000 micros make one unit) and its ISO code.
struct AdValue {
    int64_t valueMicros = 0;
    std::string currencyCode;
};

struct AdNetworkError {
    int code = 0;
    std::string message;
};

struct NetworkReward {
    std::string type;
    double amount = 0;
};

// The network's request object; empty: the game sets no targeting.
struct AdRequest {};

// What the SDK tells about a loaded ad: the ad source whose adapter delivered it.
struct ResponseInfo {
    std::string loadedAdSourceName;
};

enum class NetworkAdFormat { Rewarded, Interstitial, AppOpen, Banner };
// "rewarded", "interstitial", "app_open", "banner": the names used in traces and settings.
const char* NetworkAdFormatName(NetworkAdFormat format);

// The events every ad object raises.
struct NetworkAdEvents {
    SdkEvent<AdValue> paid;
    SdkEvent<> impressionRecorded;
    SdkEvent<> clicked;
    SdkEvent<> fullScreenOpened;
    SdkEvent<> fullScreenClosed;
};

// A loaded full-screen ad (rewarded, interstitial, app-open). Shown at most once.
class NetworkFullScreenAd {
  public:
    virtual ~NetworkFullScreenAd() = default;
    virtual bool CanShowAd() const = 0;
    // Releases the ad; it raises no event afterwards.
    virtual void Destroy() = 0;
    virtual ResponseInfo GetResponseInfo() const = 0;
    NetworkAdEvents events;
    SdkEvent<AdNetworkError> fullScreenFailed;
};

class NetworkInterstitialAd : public NetworkFullScreenAd {
  public:
    virtual void Show() = 0;
};

class NetworkAppOpenAd : public NetworkFullScreenAd {
  public:
    virtual void Show() = 0;
};

class NetworkRewardedAd : public NetworkFullScreenAd {
  public:
    // `onReward` runs when the player has earned the reward (on any thread).
    virtual void Show(std::function<void(NetworkReward)> onReward) = 0;
};

enum class BannerPosition { Bottom, Top };

// A banner view: made for one unit with the network's standard size (320 x 50), at its position.
class NetworkBannerView {
  public:
    virtual ~NetworkBannerView() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void Destroy() = 0;
    virtual ResponseInfo GetResponseInfo() const = 0;
    NetworkAdEvents events;
    SdkEvent<> loaded;
    SdkEvent<AdNetworkError> loadFailed;
};

class IAdNetworkSdk {
  public:
    template <class Ad>
    using LoadCompletion = std::function<void(std::shared_ptr<Ad> ad, std::optional<AdNetworkError> error)>;

    virtual ~IAdNetworkSdk() = default;
    // Starts the SDK; `onInitComplete` runs once when it reports its initialisation complete (never, when
    // it cannot start).
    virtual void Initialize(std::function<void()> onInitComplete) = 0;

    // Each completion brings the ad and no error, or no ad and the error.
    virtual void LoadRewardedAd(const std::string& unit, const AdRequest& request,
                                LoadCompletion<NetworkRewardedAd> completion) = 0;
    virtual void LoadInterstitialAd(const std::string& unit, const AdRequest& request,
                                    LoadCompletion<NetworkInterstitialAd> completion) = 0;
    virtual void LoadAppOpenAd(const std::string& unit, const AdRequest& request,
                               LoadCompletion<NetworkAppOpenAd> completion) = 0;
    virtual std::shared_ptr<NetworkBannerView> CreateBannerView(const std::string& unit,
                                                                BannerPosition position) = 0;
};

}  // namespace pf
