// Settings of the service stand-ins for a run: the JSON file of --stand-ins, then --memory and --network.
//   {"device": {"memoryMB": 3072, "network": false, "version": "1.2.0"},
//    "designAnalytics": {"remoteReady": true, "remote": {"InternetCheck": "1"}},
//    "adNetwork": {"initCompletes": false},
//    "clock": {"now": "2024-02-29T09:30:00", "utcOffsetMinutes": 60, "language": "de",
//              "offsetChanges": [{"utc": "2024-03-31T01:00:00", "utcOffsetMinutes": 120}]},
//    "notifications": {"permission": "granted" | "denied" | "ask", "answer": "grant" | "deny"}}
#pragma once
#include "app/Options.h"

namespace pf {
class Engine;
}

// False (after a log line) when the file cannot be read or is not such an object.
bool ApplyStandIns(pf::Engine& engine, const Options& options);
