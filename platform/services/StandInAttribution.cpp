/*
 * Turns each record into a JSON object and passes it to Report, which adds the service and the
 * event name for the log and sends the bare fields to the trace under that name.
 */
#include "platform/services/StandInAttribution.h"

namespace pf {

void StandInAttribution::Report(const std::string& event, const nlohmann::json& fields) {
    nlohmann::json line = {{"service", "attribution"}, {"kind", event}};
    for (auto& [k, v] : fields.items()) line[k] = v;
    log_.Write(line);
    trace_->Emit(event, fields);
}

void StandInAttribution::TrackThirdPartySharing(const ThirdPartySharing& sharing) {
    nlohmann::json options = nlohmann::json::array();
    for (auto& o : sharing.options)
        options.push_back({{"partner", o.partner}, {"key", o.key}, {"value", o.value}});
    // An unset choice stays null, which keeps it distinct from an explicit false.
    nlohmann::json f = {{"enabled", nullptr}, {"options", options}};
    if (sharing.enabled) f["enabled"] = *sharing.enabled;
    Report("attribution_sharing", f);
}

void StandInAttribution::TrackAdRevenue(const AdRevenue& revenue) {
    nlohmann::json f = {
        {"source", revenue.source}, {"revenue", revenue.revenue}, {"currency", revenue.currency}};
    // Unlike "enabled" above, unset optional parts are left out of the record entirely.
    if (revenue.network) f["network"] = *revenue.network;
    if (revenue.unit) f["unit"] = *revenue.unit;
    if (revenue.placement) f["placement"] = *revenue.placement;
    Report("attribution_revenue", f);
}

}  // namespace pf
