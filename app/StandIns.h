// Settings of the service stand-ins for a run: the JSON file of --stand-ins, then --memory and --network.
//   {"device": {"memoryMB": 3072, "network": false, "version": "1.2.0"},
//    "designAnalytics": {"remoteReady": true, "remote": {"InternetCheck": "1"}},
//    "adNetwork": {"initCompletes": false},
//    "mediation": {"rewarded": {"loads": ["fail", "ok"], "latency": 1.5}},
//    "clock": {"now": "2024-02-29T09:30:00", "utcOffsetMinutes": 60, "language": "de",
//              "offsetChanges": [{"utc": "2024-03-31T01:00:00", "utcOffsetMinutes": 120}]},
//    "notifications": {"permission": "granted" | "denied" | "ask", "answer": "grant" | "deny"},
//    "remoteConfig": {...} (platform/services/StandInRemoteConfig.h),
//    "consent": {...} (platform/services/StandInConsent.h)}
#pragma once
#include <nlohmann/json.hpp>
#include <string>

#include "app/Options.h"

namespace pf {
class Engine;
struct Services;
}  // namespace pf

// Applies one member of the settings to its stand-in (a name that is none is logged and ignored).
void ApplyStandIn(pf::Services& services, const std::string& key, const nlohmann::json& value);

// False (after a log line) when the file cannot be read or is not such an object.
bool ApplyStandIns(pf::Engine& engine, const Options& options);
