// Ad network SDK stand-in. It behaves as the real SDK does, on a script: the initialisation completes
// from a thread of its own before Initialize returns (or never); each load of a format is answered after
// its latency with the outcome the script gives for that unit ("ok" or "fail", one per load of the unit,
// the last entry repeating); a loaded ad can be shown once, and a show may fail by script; a shown ad is
// a card on the ad overlay (close control after a few seconds; a rewarded ad pays only when watched to
// its end); every impression pays the script's value in micros of its currency; a banner view loads when
// asked and is drawn at the bottom once loaded, until hidden.
// Units are scripted by position: the n-th distinct unit a format asks for takes the n-th outcome list of
// "units" (a client walking its unit list asks for them in list order); units beyond the list take "loads".
// Time is real time. Each frame the ad overlay runs the stand-in's step: the answers that fall due are
// worked out on the main thread, then raised on a thread of the SDK's own while the step waits, so events
// come from another thread yet always at the same frame of a script.
// Every call is reported to the trace as "sdk_call" with "sdk" "adNetwork".
// Operations: main thread. Completions, events and reward callbacks: on the SDK's thread.
#pragma once
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/Trace.h"
#include "platform/services/AdNetworkSdk.h"
#include "platform/services/SdkEventSchedule.h"

namespace pf {

class Engine;

class StandInAdNetworkSdk : public IAdNetworkSdk {
  public:
    static constexpr int kFormats = 4;
    struct FormatScript {
        std::vector<std::vector<bool>> units;  // outcomes of each unit's loads, by unit position
        std::vector<bool> loads{true};         // outcomes of the loads of a unit past the list
        std::vector<bool> shows{true};         // outcome of each show of a loaded ad, the last repeating
        double latency = 1;                    // real seconds from a load request to its answer
        int rewardEvents = 1;                  // reward callbacks of one watched rewarded ad
        int64_t valueMicros = 2500;            // paid per impression
        std::string currency = "USD";
        std::string adSource = "AdMob Network";  // the adapter's ad source name in the response information
        double closeAfter = 3;                   // real seconds until the close control appears
        double watchSeconds = 10;                // real seconds a rewarded ad runs before it pays
        bool paidOnClose = false;  // the paid event comes right after the close instead of at the opening
    };

    explicit StandInAdNetworkSdk(Trace*& trace);
    ~StandInAdNetworkSdk() override;

    // {"initCompletes": bool, "rewarded" | "interstitial" | "appOpen" | "banner": {"units": [["fail"],
    //  ["fail", "ok"]], "loads": ["ok"], "shows": ["ok"], "latency": s, "rewardEvents": n,
    //  "valueMicros": n, "currency": "EUR", "adSource": "...", "closeAfter": s, "watchSeconds": s, "paidOn":
    //  "open" | "close"}}.
    // Missing members keep their values; a wrong one is named in the log and ignored. A format given anew
    // starts its script from the first entries (and counts its units from the first again).
    void Configure(const nlohmann::json& config);
    bool initCompletes = true;
    FormatScript& script(NetworkAdFormat format) { return scripts_[static_cast<int>(format)]; }

    void Initialize(std::function<void()> onInitComplete) override;
    int initializeCalls() const { return calls_; }

    void LoadRewardedAd(const std::string& unit, const AdRequest& request,
                        LoadCompletion<NetworkRewardedAd> completion) override;
    void LoadInterstitialAd(const std::string& unit, const AdRequest& request,
                            LoadCompletion<NetworkInterstitialAd> completion) override;
    void LoadAppOpenAd(const std::string& unit, const AdRequest& request,
                       LoadCompletion<NetworkAppOpenAd> completion) override;
    std::shared_ptr<NetworkBannerView> CreateBannerView(const std::string& unit,
                                                        BannerPosition position) override;

    // What a test may want to count.
    int loadRequests(NetworkAdFormat format) const { return loadRequests_[static_cast<int>(format)]; }

    // The step of one frame (the overlay runs it): answers due by `realNow` are raised.
    void Step(double realNow);

    // [SECTION] For the stand-in's own ad objects
    using Raise = SdkEventSchedule::Raise;
    // Work that falls due after `delay` real seconds: runs on the main thread, queues the events it raises.
    using Work = SdkEventSchedule::Work;
    void At(double delay, Work work);
    // `raise` on the SDK's thread at the next step.
    void Later(Raise raise);
    void Call(const char* call, NetworkAdFormat format, const std::string& unit);
    bool NextShowOutcome(NetworkAdFormat format);
    bool NextLoadOutcome(NetworkAdFormat format, const std::string& unit);
    Engine* AttachedEngine();
    std::weak_ptr<int> alive() const { return alive_; }

  private:
    template <class Ad, class Made>
    void Load(NetworkAdFormat format, const std::string& unit, LoadCompletion<Ad> completion);
    double Now();

    Trace*& trace_;
    Engine* engine_ = nullptr;
    const void* tickingOverlay_ = nullptr;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    int calls_ = 0;
    bool initialized_ = false;
    FormatScript scripts_[kFormats];
    std::map<std::string, int> unitPosition_[kFormats];  // in order of the first request
    std::map<std::string, int> unitLoads_[kFormats];     // loads answered per unit
    int showIndex_[kFormats] = {};
    int loadRequests_[kFormats] = {};
    SdkEventSchedule schedule_;
    double lastNow_ = 0;
};

}  // namespace pf
