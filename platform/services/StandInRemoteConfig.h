// Remote configuration stand-in: a server whose values, fetch outcome and latencies come from the
// settings, answering on threads of its own after those latencies (StandInReplies). Every call and
// every answer goes to the trace ("remote_service") and the event log.
//   {"dependencies": "Available" | "UnavailableOther" | ..., "checkSeconds": 0.1,
//    "fetch": "success" | "failure" | "pending", "failureReason": "error" | "throttled" | "invalid",
//    "fetchSeconds": 0.3, "activateSeconds": 0.05, "values": {"Idle_Wait_Time": "45", ...}}
// Values are texts; a number or truth value in the settings is taken as its JSON text. Until "values"
// is given the server answers with the published configuration a real project starts from: the nineteen
// tuning keys at the game's default values (DefaultServerValues). "values" replaces that answer whole, so
// a configuration that lacks a key can be served.
#pragma once
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>

#include "platform/core/Trace.h"
#include "platform/services/EventLog.h"
#include "platform/services/RemoteConfig.h"
#include "platform/services/StandInReplies.h"

namespace pf {

class StandInRemoteConfig : public IRemoteConfig {
  public:
    StandInRemoteConfig(Trace*& trace, EventLog& log, StandInReplies& replies)
        : trace_(trace), log_(log), replies_(replies) {}
    // Main thread, before the game starts. A refused member is logged and keeps its value.
    void Configure(const nlohmann::json& config);
    // One key of the server's answer, over what it holds.
    void SetServerValue(const std::string& key, const std::string& value);
    // The server's whole answer.
    void SetServerValues(std::map<std::string, std::string> values);
    static const std::map<std::string, std::string>& DefaultServerValues();

    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) override;
    void FetchAsync(std::chrono::seconds cacheExpiration, std::function<void()> done) override;
    FetchStatus LastFetchStatus() const override;
    FetchFailureReason LastFetchFailureReason() const override;
    void ActivateAsync(std::function<void(bool changed)> done) override;
    ConfigValue GetValue(const std::string& key) const override;

    DependencyStatus dependencies = DependencyStatus::Available;
    FetchStatus fetchOutcome = FetchStatus::Success;
    FetchFailureReason failureReason = FetchFailureReason::Error;
    double checkSeconds = 0.1, fetchSeconds = 0.3, activateSeconds = 0.05;

  private:
    void Report(const std::string& call, nlohmann::json fields);
    Trace*& trace_;
    EventLog& log_;
    StandInReplies& replies_;
    mutable std::mutex m_;
    std::map<std::string, std::string> server_ = DefaultServerValues(), fetched_, active_;
    bool hasFetched_ = false;
    FetchStatus last_ = FetchStatus::Success;
    FetchFailureReason lastReason_ = FetchFailureReason::Error;
};

}  // namespace pf
