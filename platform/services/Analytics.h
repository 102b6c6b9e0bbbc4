// The two analytics services the game reports to. The event analytics service takes named events with
// one parameter or a list of them (text or floating point) and has a collection switch; the design
// analytics service takes design events (levels separated by ": "), progression events (start,
// complete, fail) and ad events, and serves remote settings such as "InternetCheck". Main thread only.
#pragma once
#include <string>
#include <variant>
#include <vector>

namespace pf {

class IEventAnalytics {
  public:
    virtual ~IEventAnalytics() = default;
    virtual void LogEvent(const std::string& name, const std::string& parameter,
                          const std::string& value) = 0;
    virtual void LogEvent(const std::string& name, const std::string& parameter, long long value) = 0;
    struct Parameter {
        std::string name;
        std::variant<std::string, double> value;
    };
    virtual void LogEvent(const std::string& name, const std::vector<Parameter>& parameters) = 0;
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
};

enum class ProgressionStatus { Start, Complete, Fail };

// "start", "complete", "fail": the names used in the event log and the trace.
const char* ProgressionStatusName(ProgressionStatus status);

// The design analytics service's ad event codes.
enum class AdAction {
    Undefined = 0,
    Clicked = 1,
    Show = 2,
    FailedShow = 3,
    RewardReceived = 4,
    Request = 5,
    Loaded = 6
};
enum class AdType {
    Undefined = 0,
    Video = 1,
    RewardedVideo = 2,
    Playable = 3,
    Interstitial = 4,
    OfferWall = 5,
    Banner = 6,
    AppOpen = 7
};
// "clicked", "show", "failed_show"...; "rewarded_video", "interstitial", "offer_wall"...
const char* AdActionName(AdAction action);
const char* AdTypeName(AdType type);

class IDesignAnalytics {
  public:
    virtual ~IDesignAnalytics() = default;
    virtual void Initialize() = 0;
    virtual void NewDesignEvent(const std::string& text) = 0;
    virtual void NewProgressionEvent(ProgressionStatus status, const std::string& text) = 0;
    virtual void NewAdEvent(AdAction action, AdType type, const std::string& sdkName,
                            const std::string& placement) = 0;
    // Whether the remote settings have arrived; until then every value reads as its default.
    virtual bool IsRemoteConfigsReady() const = 0;
    virtual std::string GetRemoteConfigsValueAsString(const std::string& key,
                                                      const std::string& defaultValue) const = 0;
};

}  // namespace pf
