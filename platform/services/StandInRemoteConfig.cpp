/*
 * Plays a configuration server with delayed answers. Values move through three maps: server_ holds
 * what the server would send, a successful fetch copies it to fetched_, and activation copies that
 * to active_, the only map GetValue reads. So a caller has to fetch, wait for the answer, then
 * activate before a value shows. The answers run as callbacks handed to replies_, so m_ guards the
 * maps and the last fetch result, while the public settings are read without it at the time of
 * each call.
 */
#include "platform/services/StandInRemoteConfig.h"

#include <cmath>

#include "platform/core/Log.h"

namespace pf {

namespace {
// A missing key succeeds and leaves out alone; a refused value also leaves it, with a warning.
// Both ends count, so 0 and 3600 are accepted.
bool Seconds(const nlohmann::json& config, const char* key, double& out) {
    auto it = config.find(key);
    if (it == config.end()) return true;
    if (it->is_number() && it->get<double>() >= 0 && it->get<double>() <= 3600) {
        out = it->get<double>();
        return true;
    }
    Log::Warning(std::string("Stand-in remote configuration: \"") + key +
                 "\" must be seconds from 0 to 3600; ignored");
    return false;
}
}  // namespace

void StandInRemoteConfig::Configure(const nlohmann::json& config) {
    if (!config.is_object()) {
        Log::Warning("Stand-in remote configuration: settings are not an object; ignored");
        return;
    }
    for (auto& [key, value] : config.items()) {
        if (key == "dependencies") {
            // A value that is not text becomes nullopt and so meets the same warning as an unknown
            // name.
            auto status =
                value.is_string() ? DependencyStatusFromName(value.get<std::string>()) : std::nullopt;
            if (status)
                dependencies = *status;
            else
                Log::Warning("Stand-in remote configuration: \"dependencies\" names no status; ignored");
        } else if (key == "fetch") {
            std::string v = value.is_string() ? value.get<std::string>() : "";
            if (v == "success")
                fetchOutcome = FetchStatus::Success;
            else if (v == "failure")
                fetchOutcome = FetchStatus::Failure;
            else if (v == "pending")
                fetchOutcome = FetchStatus::Pending;
            else
                Log::Warning(
                    "Stand-in remote configuration: \"fetch\" must be success, failure or pending; ignored");
        } else if (key == "failureReason") {
            std::string v = value.is_string() ? value.get<std::string>() : "";
            if (v == "error")
                failureReason = FetchFailureReason::Error;
            else if (v == "throttled")
                failureReason = FetchFailureReason::Throttled;
            else if (v == "invalid")
                failureReason = FetchFailureReason::Invalid;
            else
                Log::Warning(
                    "Stand-in remote configuration: \"failureReason\" must be error, throttled or invalid; "
                    "ignored");
        } else if (key == "checkSeconds") {
            Seconds(config, "checkSeconds", checkSeconds);
        } else if (key == "fetchSeconds") {
            Seconds(config, "fetchSeconds", fetchSeconds);
        } else if (key == "activateSeconds") {
            Seconds(config, "activateSeconds", activateSeconds);
        } else if (key == "values") {
            if (!value.is_object()) {
                Log::Warning("Stand-in remote configuration: \"values\" must be an object; ignored");
                continue;
            }
            std::map<std::string, std::string> values;
            // Text is taken as it is, because dump would put quotes around it; the number 45
            // becomes "45" and true becomes "true".
            for (auto& [k, v] : value.items()) values[k] = v.is_string() ? v.get<std::string>() : v.dump();
            SetServerValues(std::move(values));
        } else {
            Log::Warning("Stand-in remote configuration: unknown setting \"" + key + "\"; ignored");
        }
    }
}

// The change shows in GetValue only after a later successful fetch answer and an activation.
void StandInRemoteConfig::SetServerValue(const std::string& key, const std::string& value) {
    std::lock_guard lock(m_);
    server_[key] = value;
}

void StandInRemoteConfig::SetServerValues(std::map<std::string, std::string> values) {
    std::lock_guard lock(m_);
    server_ = std::move(values);
}

// The local static is built on first use, so it is ready whenever an instance copies it into
// server_.
const std::map<std::string, std::string>& StandInRemoteConfig::DefaultServerValues() {
    static const std::map<std::string, std::string> values = {
        {"MaxMemoryLimit", "1024"},
        {"Show_Max_Ads", "true"},
        {"canShowAdmobeAds", "true"},
        {"Show_Ads_With_Version", "true"},
        {"Version_Number", ""},
        {"MaxAdmob_Impression", "1"},
        {"LevelPerAd", "1"},
        {"InterStartLevel", "2"},
        {"Mrec_Ads", "1"},
        {"Idle_Wait_Time", "60"},
        {"Cash_Per_Level", "2"},
        {"Loading_Time", "0.5"},
        {"WarningZone", "15"},
        {"Notify_Title", "Take a Puzzle Break!"},
        {"Notify_Desc", "Relax and unwind with our puzzles. Your next challenge is waiting!"},
        {"Notify_Time", "24"},
        {"DogLevelAt", "4"},
        {"Ad_Ticket_In_Shop", "3"},
        {"RateUsAt", "2"},
    };
    return values;
}

// The trace gets the fields with the call added; the log line also names the service. Callers must
// not hold m_ for this, and none here does.
void StandInRemoteConfig::Report(const std::string& call, nlohmann::json fields) {
    fields["call"] = call;
    nlohmann::json line = {{"service", "remote_config"}};
    for (auto& [k, v] : fields.items()) line[k] = v;
    log_.Write(line);
    trace_->Emit("remote_service", fields);
}

// The status is captured now, so a setting changed during the wait does not alter this answer. The
// reply also captures this, so the object must outlive its waiting replies.
void StandInRemoteConfig::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
    DependencyStatus status = dependencies;
    Report("CheckAndFixDependencies", {{"seconds", checkSeconds}});
    replies_.After(checkSeconds, [this, status, done = std::move(done)] {
        Report("CheckAndFixDependencies_done", {{"status", DependencyStatusName(status)}});
        if (done) done(status);
    });
}

// The status turns Pending before the wait starts. cacheExpiration is only reported: a successful
// fetch takes the server's values anew, however recent the last one was.
void StandInRemoteConfig::FetchAsync(std::chrono::seconds cacheExpiration, std::function<void()> done) {
    FetchStatus outcome = fetchOutcome;
    FetchFailureReason reason = failureReason;
    {
        std::lock_guard lock(m_);
        last_ = FetchStatus::Pending;
    }
    Report("Fetch", {{"cacheExpirationSeconds", cacheExpiration.count()}, {"seconds", fetchSeconds}});
    replies_.After(fetchSeconds, [this, outcome, reason, done = std::move(done)] {
        {
            // The result is stored before done runs, so done can read it. The lock ends with this
            // block because done may call LastFetchStatus or GetValue, which lock the same
            // non-recursive mutex.
            std::lock_guard lock(m_);
            last_ = outcome;
            lastReason_ = reason;
            // server_ is copied when the answer comes, so values set during the wait are included.
            // Another outcome leaves an earlier fetch that is not yet activated in place.
            if (outcome == FetchStatus::Success) {
                fetched_ = server_;
                hasFetched_ = true;
            }
        }
        nlohmann::json f = {{"status", FetchStatusName(outcome)}};
        if (outcome == FetchStatus::Failure) f["reason"] = FetchFailureReasonName(reason);
        Report("Fetch_done", f);
        if (done) done();
    });
}

FetchStatus StandInRemoteConfig::LastFetchStatus() const {
    std::lock_guard lock(m_);
    return last_;
}

FetchFailureReason StandInRemoteConfig::LastFetchFailureReason() const {
    std::lock_guard lock(m_);
    return lastReason_;
}

void StandInRemoteConfig::ActivateAsync(std::function<void(bool changed)> done) {
    Report("Activate", {{"seconds", activateSeconds}});
    replies_.After(activateSeconds, [this, done = std::move(done)] {
        bool changed = false;
        size_t count = 0;
        {
            std::lock_guard lock(m_);
            // From an empty active_, the first activation of fetched values gives changed true. A
            // second one with no fetch between gives false, and so does fetching and activating
            // the same values again.
            if (hasFetched_) {
                changed = active_ != fetched_;
                active_ = fetched_;
                hasFetched_ = false;
            }
            count = active_.size();
        }
        Report("Activate_done", {{"changed", changed}, {"keys", count}});
        if (done) done(changed);
    });
}

// A key that is not active, which before the first activation means any key, gives a ConfigValue
// made from empty text and no error.
ConfigValue StandInRemoteConfig::GetValue(const std::string& key) const {
    std::lock_guard lock(m_);
    auto it = active_.find(key);
    return ConfigValue(it == active_.end() ? std::string() : it->second);
}

}  // namespace pf
