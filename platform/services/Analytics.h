// The two analytics services the game reports to. The event analytics service takes named events with
// one parameter; the design analytics service takes design events (levels separated by ": "),
// progression events (start, complete, fail) and serves remote settings such as "InternetCheck".
// Main thread only.
#pragma once
#include <string>

namespace pf {

class IEventAnalytics {
  public:
    virtual ~IEventAnalytics() = default;
    virtual void LogEvent(const std::string& name, const std::string& parameter,
                          const std::string& value) = 0;
    virtual void LogEvent(const std::string& name, const std::string& parameter, long long value) = 0;
};

enum class ProgressionStatus { Start, Complete, Fail };

// "start", "complete", "fail": the names used in the event log and the trace.
const char* ProgressionStatusName(ProgressionStatus status);

class IDesignAnalytics {
  public:
    virtual ~IDesignAnalytics() = default;
    virtual void Initialize() = 0;
    virtual void NewDesignEvent(const std::string& text) = 0;
    virtual void NewProgressionEvent(ProgressionStatus status, const std::string& text) = 0;
    // Whether the remote settings have arrived; until then every value reads as its default.
    virtual bool IsRemoteConfigsReady() const = 0;
    virtual std::string GetRemoteConfigsValueAsString(const std::string& key,
                                                      const std::string& defaultValue) const = 0;
};

}  // namespace pf
