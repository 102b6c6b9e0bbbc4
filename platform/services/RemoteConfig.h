// The remote configuration service with the device dependency check it shares with the event analytics
// service. Completions come on the service's own threads: whoever passes a callback hands the work to
// the main thread (ThreadDispatcher) before touching game state. The getters may be called from any
// thread.
#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace pf {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdaterequired,
    UnavailableUpdating,
    UnavailableOther,
};
// "Available", "UnavailableOther"...: the names the log and the stand-in settings use.
const char* DependencyStatusName(DependencyStatus status);
std::optional<DependencyStatus> DependencyStatusFromName(const std::string& name);

enum class FetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Invalid, Throttled, Error };
const char* FetchStatusName(FetchStatus status);
const char* FetchFailureReasonName(FetchFailureReason reason);

// One value of the active configuration, as the service hands it out: its text, and the integer and
// truth-value readings of that text (nothing when the text cannot be read so).
class ConfigValue {
  public:
    ConfigValue() = default;
    explicit ConfigValue(std::string text) : text_(std::move(text)) {}
    const std::string& StringValue() const { return text_; }
    // A decimal 64-bit integer: an optional sign and digits, nothing else (no spaces, no locale).
    std::optional<int64_t> LongValue() const;
    // 1, true, t, yes, y, on read true; 0, false, f, no, n, off and empty text read false (letters in
    // any case); anything else cannot be read.
    std::optional<bool> BooleanValue() const;

  private:
    std::string text_;
};

class IRemoteConfig {
  public:
    virtual ~IRemoteConfig() = default;
    // Checks (and where possible fixes) what the services need on the device; `done` runs on a worker
    // thread with the outcome.
    virtual void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) = 0;
    // Fetches the configuration from the server unless the cached one is younger than `cacheExpiration`
    // (zero always asks the server). `done` runs on a worker thread when the fetch ends, whatever its
    // outcome; LastFetchStatus tells it.
    virtual void FetchAsync(std::chrono::seconds cacheExpiration, std::function<void()> done) = 0;
    virtual FetchStatus LastFetchStatus() const = 0;
    virtual FetchFailureReason LastFetchFailureReason() const = 0;
    // Makes the last fetched values the active ones; `done` runs on a worker thread with whether the
    // active values changed.
    virtual void ActivateAsync(std::function<void(bool changed)> done) = 0;
    // A key the active configuration lacks reads as empty text (no in-app defaults are given).
    virtual ConfigValue GetValue(const std::string& key) const = 0;
};

}  // namespace pf
