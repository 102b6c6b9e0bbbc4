/*
 * Fetches the remote tuning values and copies the ones that pass their checks into GameConstants.
 * Control runs FetchDataAsync, OnFetchEnded, OnActivated, SetRecievedData, and each service
 * completion is queued through ThreadDispatcher, so the record is written from the main thread.
 * SetRecievedData reads through a local Reader, which returns an empty optional for a refused
 * value and remembers its key. Some values are written as soon as they are read, others are held
 * and written later, and the version gate comes last because it overrides two flags written
 * earlier.
 */
#include "startup/FirebaseRemote.h"

#include <vector>

#include "platform/core/JsonLimits.h"
#include "platform/core/Log.h"
#include "platform/core/NumberText.h"
#include "platform/scene/Engine.h"
#include "state/GameConstants.h"

namespace {

// Needs a current engine: the pointer is used without a test.
pf::Services& Outside() {
    return pf::Engine::Current()->services();
}

// Takes the fields by value because it adds "step" to them; a "step" entry passed in by the caller
// would be overwritten.
void Report(const char* step, nlohmann::json fields = nlohmann::json::object()) {
    fields["step"] = step;
    Outside().trace->Emit("remote_config", fields);
}

// Reads the keys in order and keeps count of what was written and what was refused.
class Reader {
  public:
    explicit Reader(pf::IRemoteConfig& service) : service_(service) {}

    // Both ends of the range are allowed: with 10 to 3600, 10 and 3600 pass and 9 is refused. The
    // result stays long long, so the range test comes before the caller narrows to int.
    std::optional<long long> Integer(const char* key, FirebaseRemote::IntRange range) {
        pf::ConfigValue v = service_.GetValue(key);
        std::optional<int64_t> n = v.LongValue();
        if (!n) return Refuse(key, v, "is not a whole number");
        if (*n < range.min || *n > range.max)
            return Refuse(key, v,
                          "is outside " + std::to_string(range.min) + " to " + std::to_string(range.max));
        return *n;
    }
    // The optional tells a refused value from a real false. Callers must test whether it holds a
    // value, as the helper in SetRecievedData does, or a configured false would be dropped.
    std::optional<bool> Truth(const char* key) {
        pf::ConfigValue v = service_.GetValue(key);
        std::optional<bool> b = v.BooleanValue();
        if (!b) Refuse(key, v, "is not a truth value");
        return b;
    }
    // Lengths count bytes, not characters, so a 200-byte limit holds fewer than 200 letters once
    // some take several bytes in UTF-8. A minLength of 0 lets empty text through as a valid value.
    std::optional<std::string> Words(const char* key, size_t minLength, size_t maxLength) {
        pf::ConfigValue v = service_.GetValue(key);
        const std::string& t = v.StringValue();
        if (t.size() < minLength || t.size() > maxLength)
            return Refuse(
                key, v,
                "must be " + std::to_string(minLength) + " to " + std::to_string(maxLength) + " bytes long");
        // Shown in the reminders and saved in the record, where bytes that are not UTF-8 cannot be kept.
        if (!pf::IsUtf8(t)) return Refuse(key, v, "is not UTF-8 text");
        return t;
    }
    // A decimal number written with a point, whatever the device's regional settings.
    std::optional<float> Decimal(const char* key, float min, float max) {
        pf::ConfigValue v = service_.GetValue(key);
        const std::string& t = v.StringValue();
        std::optional<float> parsed = pf::ParseFloat(t, pf::NumberForm::Fixed);
        if (!parsed) return Refuse(key, v, "is not a decimal number");
        const float f = *parsed;
        if (f < min || f > max) return Refuse(key, v, "is outside " + Plain(min) + " to " + Plain(max));
        return f;
    }
    // Called after a value is stored, not when it is read, so a held value counts only once it
    // reaches the record.
    void Wrote() { ++written_; }
    int written() const { return written_; }
    const std::vector<std::string>& refused() const { return refused_; }

  private:
    static std::string Plain(float f) { return pf::ShortestText(f); }
    // Returns nullopt so that each reader can refuse and return in one statement, whatever type
    // its optional holds. The key joins the refused list for missing and bad values alike, and
    // that list ends up in the "applied" report.
    std::nullopt_t Refuse(const char* key, const pf::ConfigValue& v, const std::string& why) {
        refused_.push_back(key);
        const std::string& text = v.StringValue();
        std::string line = "Remote configuration: \"";
        line.append(key).append("\" ");
        // The service reads a key the configuration lacks as empty text.
        if (text.empty()) {
            line.append("is missing; the stored value stays");
            pf::Log::Warning(line);
            Report("rejected", {{"key", key}, {"value", ""}, {"reason", "is missing"}});
            return std::nullopt;
        }
        std::string shown = text.substr(0, 64);
        if (text.size() > 64) shown.append("...");
        line.append("= \"").append(shown).append("\" ").append(why);
        line.append("; the stored value stays");
        pf::Log::Warning(line);
        Report("rejected", {{"key", key}, {"value", shown}, {"reason", why}});
        return std::nullopt;
    }
    pf::IRemoteConfig& service_;
    int written_ = 0;
    std::vector<std::string> refused_;
};

// What the record can use. A value outside keeps the stored one.
constexpr FirebaseRemote::IntRange kMemoryMB{0, 1 << 20};
// The full 64-bit range does no harm here because the value is only compared with 1 and never cast
// to int. Keys that are cast need bounds that fit an int.
constexpr FirebaseRemote::IntRange kAnyInteger{INT64_MIN, INT64_MAX};  // only 1 counts
constexpr FirebaseRemote::IntRange kLevelPerAd{0, 1000};
constexpr FirebaseRemote::IntRange kLevelNumber{0, 1000000};
constexpr FirebaseRemote::IntRange kSwitch{0, 1};
constexpr FirebaseRemote::IntRange kIdleSeconds{10, 3600};  // below 10 s the wait panel blocks play
constexpr FirebaseRemote::IntRange kCash{0, 1000};
constexpr FirebaseRemote::IntRange kWarningSeconds{0, 600};
constexpr FirebaseRemote::IntRange kNotifyMinutes{-GameConstants::kNotifyTimeRange,
                                                  GameConstants::kNotifyTimeRange};
constexpr FirebaseRemote::IntRange kTickets{0, 1000};
constexpr float kLoadingMin = 0, kLoadingMax = 1;  // 9 - 10 x loadingTime bar units: 9 down to none

}  // namespace

// Returns at once; the values change later, when the queued steps have run. The lambdas capture
// this, so the instance has to outlive the fetch.
void FirebaseRemote::FetchDataAsync() {
    pf::IRemoteConfig* service = Outside().remoteConfig;
    if (!service) {
        pf::Log::Error("FirebaseRemote: no remote configuration service");
        return;
    }
    Report("fetch");
    // The completion comes on the service's thread; everything after it runs on the main thread.
    service->FetchAsync(std::chrono::seconds{0},
                        [this] { pf::ThreadDispatcher::Enqueue([this] { OnFetchEnded(); }); });
}

// Reads the outcome from the service, since the completion carries none. With a status other than
// Success the chain ends here and the record keeps its stored values.
void FirebaseRemote::OnFetchEnded() {
    pf::IRemoteConfig& service = *Outside().remoteConfig;
    pf::FetchStatus status = service.LastFetchStatus();
    nlohmann::json f = {{"status", pf::FetchStatusName(status)}};
    if (status == pf::FetchStatus::Failure)
        f["reason"] = pf::FetchFailureReasonName(service.LastFetchFailureReason());
    Report("fetched", f);
    if (status != pf::FetchStatus::Success) return;
    Report("activate");
    service.ActivateAsync([this](bool) { pf::ThreadDispatcher::Enqueue([this] { OnActivated(); }); });
}

void FirebaseRemote::OnActivated() {
    Report("activated");
    SetRecievedData();
}

// The return value counts writes, not keys seen: 19 when all are accepted, 17 when two are
// refused. The first test looks only for missing or empty text. A "MaxMemoryLimit" that is present
// but unreadable is refused like another key, and the rest still apply.
int FirebaseRemote::SetRecievedData() {
    pf::IRemoteConfig& service = *Outside().remoteConfig;
    if (service.GetValue("MaxMemoryLimit").StringValue().empty()) {
        pf::Log::Warning("Remote configuration: no \"MaxMemoryLimit\"; nothing applied");
        Report("applied", {{"keys", 0}, {"rejected", nlohmann::json::array()}, {"versionGate", false}});
        return 0;
    }
    GameConstants& record = GameConstants::Instance();
    Reader read(service);
    // Runs the write only when the optional holds a value, which is how a refused key leaves its
    // stored value alone.
    auto at = [&](auto value, auto&& write) {
        if (value) {
            write(*value);
            read.Wrote();
        }
    };
    // Keys 1 to 5 (run-time flags) and the values held for the end.
    at(read.Integer("MaxMemoryLimit", kMemoryMB),
       [](long long v) { GameConstants::memorySizeForMax = int(v); });
    at(read.Truth("Show_Max_Ads"), [](bool v) { GameConstants::canShowMaxAds = v; });
    at(read.Truth("canShowAdmobeAds"), [](bool v) { GameConstants::canShowAdmobeAds = v; });
    at(read.Truth("Show_Ads_With_Version"), [this](bool v) { canShowAdsWithVersion = v; });
    // Kept in a local as well as stored, because the gate below must know whether this fetch gave
    // a usable version. A refused one leaves the optional empty and the gate stays open.
    std::optional<std::string> version = read.Words("Version_Number", 0, 64);
    at(version, [](const std::string& v) { GameConstants::versionNumber = v; });
    // From here to "Loading_Time" the values are only read and checked. A refusal is therefore
    // logged at this point, while the writes wait until the later keys are done.
    std::optional<long long> impression = read.Integer("MaxAdmob_Impression", kAnyInteger);
    std::optional<long long> perAd = read.Integer("LevelPerAd", kLevelPerAd);
    std::optional<long long> interStart = read.Integer("InterStartLevel", kLevelNumber);
    std::optional<long long> mrec = read.Integer("Mrec_Ads", kSwitch);
    std::optional<long long> wait = read.Integer("Idle_Wait_Time", kIdleSeconds);
    std::optional<long long> cash = read.Integer("Cash_Per_Level", kCash);
    std::optional<float> loading = read.Decimal("Loading_Time", kLoadingMin, kLoadingMax);
    // Keys 13 to 19, written at once.
    at(read.Integer("WarningZone", kWarningSeconds), [&](long long v) { record.RedZone = int(v); });
    at(read.Words("Notify_Title", 1, 200), [&](const std::string& v) { record.notifyTitle = v; });
    at(read.Words("Notify_Desc", 1, 500), [&](const std::string& v) { record.notifyDesc = v; });
    at(read.Integer("Notify_Time", kNotifyMinutes), [&](long long v) { record.notifyTime = int(v); });
    at(read.Integer("DogLevelAt", kLevelNumber), [&](long long v) { record.cageLevel = int(v); });
    at(read.Integer("Ad_Ticket_In_Shop", kTickets), [&](long long v) { record.ticketsOnAd = int(v); });
    at(read.Integer("RateUsAt", kLevelNumber), [&](long long v) { record.showRateUsAt = int(v); });
    // The held values, in their order.
    at(impression, [&](long long v) {
        // Values other than 1 switch this off but still count as written: 2 stores 0 and false.
        adMobImpression = v == 1 ? 1 : 0;
        record.MaxAdmobImpression = v == 1;
    });
    // The chained assignment sets this object's copy first and then the record from it, so the two
    // agree. The next lines follow the same pattern.
    at(interStart, [&](long long v) { record.startInterFrom = interStartFrom = int(v); });
    at(perAd, [&](long long v) { record.LevelPerAd = levelPerAd = int(v); });
    at(wait, [&](long long v) { record.IdleWaitTime = waitTime = int(v); });
    at(cash, [&](long long v) { record.CashAfterLevel = cashAfterLevel = int(v); });
    at(loading, [&](float v) { record.loadingTime = loadingTime = v; });
    at(mrec, [&](long long v) { record.showMrec = showMrecAds = int(v); });

    // The version gate: all advertising off for the named app version.
    bool gate = version && Outside().device->appVersion() == *version && !canShowAdsWithVersion;
    // Must follow the flag writes above, or "Show_Max_Ads" would turn advertising on again. For
    // example, with "Version_Number" 1.4, an app version of 1.4 and "Show_Ads_With_Version" false,
    // both flags end up false. The version has to match as exact text, so 1.4.0 is not gated.
    if (gate) {
        GameConstants::canShowMaxAds = false;
        GameConstants::canShowAdmobeAds = false;
    }
    // The gate's own changes are not part of the key count; they show only in "versionGate".
    Report("applied", {{"keys", read.written()}, {"rejected", read.refused()}, {"versionGate", gate}});
    return read.written();
}
