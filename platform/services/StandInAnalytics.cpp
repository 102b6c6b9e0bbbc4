/*
 * Writes analytics calls as JSON in two places: a log line that also carries a service tag, and a
 * trace event with the bare fields. The methods build the fields and pass them to their class's
 * Report, except the collection switch, which writes both records itself. The design service also
 * answers remote settings from a map, whose contents stay hidden until the ready flag is set.
 */
#include "platform/services/StandInAnalytics.h"

#include "platform/core/JsonLimits.h"

namespace pf {

// The fields are copied after the service tag, so a field named "service" would replace it. trace_
// refers to a pointer held elsewhere and is followed at each call, so that pointer must be set
// before the first report.
void StandInEventAnalytics::Report(nlohmann::json fields) {
    nlohmann::json line = {{"service", "event_analytics"}};
    for (auto& [k, v] : fields.items()) line[k] = v;
    log_.Write(line);
    trace_->Emit("analytics_event", fields);
}

void StandInEventAnalytics::LogEvent(const std::string& name, const std::string& parameter,
                                     const std::string& value) {
    Report({{"name", name}, {"param", parameter}, {"value", value}});
}

// The value stays a JSON number: 5 is written as 5, where the text overload would write "5".
void StandInEventAnalytics::LogEvent(const std::string& name, const std::string& parameter, long long value) {
    Report({{"name", name}, {"param", parameter}, {"value", value}});
}

void StandInEventAnalytics::LogEvent(const std::string& name, const std::vector<Parameter>& parameters) {
    // Made an array explicitly, so an event without parameters reports "params" as an empty list
    // and not as null.
    nlohmann::json list = nlohmann::json::array();
    for (const Parameter& p : parameters) {
        nlohmann::json value = std::holds_alternative<double>(p.value)
                                   ? nlohmann::json(std::get<double>(p.value))
                                   : nlohmann::json(std::get<std::string>(p.value));
        list.push_back({{"name", p.name}, {"value", value}});
    }
    Report({{"name", name}, {"params", list}});
}

void StandInEventAnalytics::SetAnalyticsCollectionEnabled(bool enabled) {
    collection_ = enabled;
    log_.Write({{"service", "event_analytics"}, {"kind", "collection"}, {"enabled", enabled}});
    trace_->Emit("analytics_collection", {{"enabled", enabled}});
}

void StandInDesignAnalytics::Configure(const nlohmann::json& config) {
    if (!config.is_object()) return;
    if (auto it = config.find("remoteReady"); it != config.end() && it->is_boolean()) remoteReady_ = *it;
    // Entries are merged into the map: after {"a": "1", "b": "2"}, a second call with {"b": "3"}
    // leaves a at "1" and b at "3". Values that are not strings are kept as their JSON text.
    if (auto it = config.find("remote"); it != config.end() && it->is_object())
        for (auto& [k, v] : it->items()) remote_[k] = v.is_string() ? v.get<std::string>() : JsonText(v);
}

void StandInDesignAnalytics::Report(const std::string& event, nlohmann::json fields) {
    nlohmann::json line = {{"service", "design_analytics"}, {"kind", event}};
    for (auto& [k, v] : fields.items()) line[k] = v;
    log_.Write(line);
    trace_->Emit(event, fields);
}

void StandInDesignAnalytics::Initialize() {
    initialized_ = true;
    Report("design_analytics_initialized", nlohmann::json::object());
}

void StandInDesignAnalytics::NewDesignEvent(const std::string& text) {
    Report("design_event", {{"text", text}});
}

void StandInDesignAnalytics::NewProgressionEvent(ProgressionStatus status, const std::string& text) {
    Report("progression_event", {{"status", ProgressionStatusName(status)}, {"text", text}});
}

void StandInDesignAnalytics::NewAdEvent(AdAction action, AdType type, const std::string& sdkName,
                                        const std::string& placement) {
    // Named apart from the ad clients' own "ad_event" lines (an SDK's event handled by a client).
    Report("design_ad_event", {{"action", static_cast<int>(action)},
                               {"actionName", AdActionName(action)},
                               {"type", static_cast<int>(type)},
                               {"typeName", AdTypeName(type)},
                               {"sdk", sdkName},
                               {"placement", placement}});
}

std::string StandInDesignAnalytics::GetRemoteConfigsValueAsString(const std::string& key,
                                                                  const std::string& defaultValue) const {
    // Until the ready flag is set, even a configured key reads as the default. Afterwards a key
    // stored with an empty value returns that empty value; only an absent key gives the default.
    if (!remoteReady_) return defaultValue;
    auto it = remote_.find(key);
    return it == remote_.end() ? defaultValue : it->second;
}

}  // namespace pf
