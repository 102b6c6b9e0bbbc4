// Stand-ins of the two analytics services: every report goes to the event log and to the trace, as
// the real services would receive it. The design service's remote settings are whatever Configure gave
// (none by default, so a run without configuration reads every remote setting as its default).
#pragma once
#include <map>
#include <nlohmann/json.hpp>

#include "platform/core/Trace.h"
#include "platform/services/Analytics.h"
#include "platform/services/EventLog.h"

namespace pf {

class StandInEventAnalytics : public IEventAnalytics {
  public:
    StandInEventAnalytics(Trace*& trace, EventLog& log) : trace_(trace), log_(log) {}
    void LogEvent(const std::string& name, const std::string& parameter, const std::string& value) override;
    void LogEvent(const std::string& name, const std::string& parameter, long long value) override;
    void LogEvent(const std::string& name, const std::vector<Parameter>& parameters) override;
    void SetAnalyticsCollectionEnabled(bool enabled) override;
    bool collectionEnabled() const { return collection_; }

  private:
    void Report(nlohmann::json fields);
    Trace*& trace_;
    EventLog& log_;
    bool collection_ = true;
};

class StandInDesignAnalytics : public IDesignAnalytics {
  public:
    StandInDesignAnalytics(Trace*& trace, EventLog& log) : trace_(trace), log_(log) {}
    // {"remoteReady": bool, "remote": {"InternetCheck": "1", ...}}; missing members keep their values.
    void Configure(const nlohmann::json& config);
    void SetRemote(const std::string& key, const std::string& value) { remote_[key] = value; }
    void SetRemoteReady(bool ready) { remoteReady_ = ready; }

    void Initialize() override;
    void NewDesignEvent(const std::string& text) override;
    void NewProgressionEvent(ProgressionStatus status, const std::string& text) override;
    void NewAdEvent(AdAction action, AdType type, const std::string& sdkName,
                    const std::string& placement) override;
    bool IsRemoteConfigsReady() const override { return remoteReady_; }
    std::string GetRemoteConfigsValueAsString(const std::string& key,
                                              const std::string& defaultValue) const override;
    bool initialized() const { return initialized_; }

  private:
    void Report(const std::string& event, nlohmann::json fields);
    Trace*& trace_;
    EventLog& log_;
    std::map<std::string, std::string> remote_;
    bool remoteReady_ = false;
    bool initialized_ = false;
};

}  // namespace pf
