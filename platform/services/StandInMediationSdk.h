// Mediation SDK stand-in. It behaves as the real SDK does, on a script: it starts after a latency; each
// format loads after its latency with the outcome its script gives for that load ("ok" or "fail", one per
// load of the format, the last entry repeating); a show may fail by script; a shown full-screen ad is a
// card on the ad overlay (close control after a few seconds; a rewarded ad pays only when watched to its
// end, raising the reward event as many times as the script says); banner and MREC views load and
// refresh themselves and are drawn in their places. Every impression pays the script's revenue from the
// script's network.
// Time is real time (the ad does not care whether the game's clock is stopped). Each frame the overlay
// runs the stand-in's step: the answers that fall due are worked out on the main thread, then raised on a
// thread of the SDK's own, and the step waits for that thread: events come from another thread, yet always
// at the same frame of a script.
// Every call is reported to the trace as "sdk_call" with its format and unit.
// Operations: main thread. Events: on the SDK's thread.
#pragma once
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/Trace.h"
#include "platform/services/MediationSdk.h"
#include "platform/services/SdkEventSchedule.h"

namespace pf {

class Engine;

class StandInMediationSdk : public IMediationSdk {
  public:
    struct FormatScript {
        std::vector<bool> loads{true};  // outcome of each load, the last one repeating
        std::vector<bool> shows{true};  // outcome of each show of a loaded ad, the last one repeating
        double latency = 1.5;           // real seconds from a load request to its answer
        int rewardEvents = 1;           // reward events raised when a rewarded ad has been watched
        double revenue = 0.0025;        // US dollars per impression
        std::string network = "AppLovin";
        double closeAfter = 3;       // real seconds until the close control of a full-screen ad appears
        double watchSeconds = 10;    // real seconds a rewarded ad runs before it pays
        double refreshSeconds = 30;  // ad views: reload interval (and retry after a failed load)
    };

    explicit StandInMediationSdk(Trace*& trace);
    ~StandInMediationSdk() override;

    // {"initCompletes": bool, "initLatency": s, "interstitial" | "rewarded" | "banner" | "mrec" |
    //  "appOpen": {"loads": ["fail", "ok"], "shows": ["ok"], "latency": s, "rewardEvents": n,
    //  "revenue": usd, "network": "...", "closeAfter": s, "watchSeconds": s, "refreshSeconds": s}}.
    // Missing members keep their values; a wrong one is named in the log and ignored. A new script for
    // a format starts from its first entry.
    void Configure(const nlohmann::json& config);
    bool initCompletes = true;
    double initLatency = 0.5;
    FormatScript& script(AdFormat format) { return scripts_[static_cast<int>(format)]; }

    void SetSdkKey(const std::string& key) override;
    void SetUserId(const std::string& userId) override;
    void InitializeSdk() override;
    bool IsInitialized() const override { return initialized_; }

    void Load(AdFormat format, const std::string& unit) override;
    bool IsReady(AdFormat format, const std::string& unit) const override;
    void Show(AdFormat format, const std::string& unit, const std::string& placement,
              const std::string& customData) override;

    void CreateView(AdFormat format, const std::string& unit, AdViewPosition position) override;
    void SetViewBackgroundColor(const std::string& unit, Color color) override;
    void StartViewAutoRefresh(const std::string& unit) override;
    void ShowView(const std::string& unit) override;
    void HideView(const std::string& unit) override;

    // What a test may want to count.
    int loadRequests(AdFormat format) const { return loadRequests_[static_cast<int>(format)]; }
    int pendingLoads(AdFormat format, const std::string& unit) const;

    // The step of one frame (the overlay runs it): answers due by `realNow` are raised.
    void Step(double realNow);

  private:
    // Work that falls due at a real time: runs on the main thread and queues the events it raises.
    using Raise = SdkEventSchedule::Raise;
    using Work = SdkEventSchedule::Work;
    struct FullScreenUnit {
        bool ready = false;
        int pending = 0;  // loads asked for and not answered
    };
    struct View {
        AdFormat format = AdFormat::Banner;
        AdViewPosition position = AdViewPosition::BottomCenter;
        Color background{0, 0, 0, 1};
        bool shown = false, filled = false, autoRefresh = false, loading = false;
        uint64_t generation = 0;  // a refresh scheduled for an older generation is dropped
    };

    Engine* AttachedEngine();
    double Now();
    void At(double delay, Work work);
    void Call(const char* call, AdFormat format, const std::string& unit);
    AdInfo Info(AdFormat format, const std::string& unit, const std::string& placement = "") const;
    bool NextOutcome(AdFormat format, bool load);
    void LoadView(const std::string& unit);
    void DrawView(const std::string& unit);
    void ShowFullScreen(AdFormat format, const std::string& unit, const std::string& placement);

    Trace*& trace_;
    Engine* engine_ = nullptr;
    const void* tickingOverlay_ = nullptr;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    FormatScript scripts_[kAdFormatCount];
    int loadIndex_[kAdFormatCount] = {};
    int showIndex_[kAdFormatCount] = {};
    int loadRequests_[kAdFormatCount] = {};
    bool initialized_ = false, initializing_ = false;
    std::string sdkKey_, userId_;
    std::map<std::pair<int, std::string>, FullScreenUnit> units_;
    std::map<std::string, View> views_;
    SdkEventSchedule schedule_;
    double lastNow_ = 0;
};

}  // namespace pf
