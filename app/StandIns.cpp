#include "app/StandIns.h"

#include "platform/core/JsonLimits.h"
#include "platform/core/Log.h"
#include "platform/device/StandInDevice.h"
#include "platform/scene/Engine.h"
#include "platform/services/StandInAdNetworkSdk.h"
#include "platform/services/StandInAnalytics.h"
#include "platform/services/StandInConsent.h"
#include "platform/services/StandInMediationSdk.h"
#include "platform/services/StandInNotifications.h"
#include "platform/services/StandInRemoteConfig.h"
#include "platform/services/StandInReviewService.h"
#include "platform/storage/DataFiles.h"
#include "platform/time/StandInCalendarClock.h"

namespace {

// One set of limits serves both steps: maxBytes caps the file read, and the whole set bounds the
// parse.
constexpr pf::JsonLimits kLimits{1 << 20, 8};
}  // namespace

void ApplyStandIn(pf::Services& services, const std::string& key, const nlohmann::json& value) {
    if (key == "device") {
        if (auto* d = dynamic_cast<pf::StandInDevice*>(services.device)) d->Configure(value);
    } else if (key == "designAnalytics") {
        if (auto* a = dynamic_cast<pf::StandInDesignAnalytics*>(services.designAnalytics))
            a->Configure(value);
    } else if (key == "remoteConfig") {
        if (auto* r = dynamic_cast<pf::StandInRemoteConfig*>(services.remoteConfig)) r->Configure(value);
    } else if (key == "consent") {
        if (auto* c = dynamic_cast<pf::StandInConsent*>(services.consent)) c->Configure(value);
    } else if (key == "clock") {
        if (auto* c = dynamic_cast<pf::StandInCalendarClock*>(services.calendar))
            c->Configure(value);
        else
            pf::Log::Warning("Stand-in settings: this build reads the system's clock; \"clock\" ignored");
    } else if (key == "review") {
        if (auto* r = dynamic_cast<pf::StandInReviewService*>(services.review)) r->Configure(value);
    } else if (key == "notifications") {
        if (auto* n = dynamic_cast<pf::StandInNotifications*>(services.notifications)) n->Configure(value);
    } else if (key == "mediation") {
        if (auto* m = dynamic_cast<pf::StandInMediationSdk*>(services.mediation)) m->Configure(value);
    } else if (key == "adNetwork") {
        if (auto* n = dynamic_cast<pf::StandInAdNetworkSdk*>(services.adNetwork)) n->Configure(value);
    } else {
        pf::Log::Warning("Stand-in settings: \"" + key + "\" names no stand-in; ignored");
    }
}

namespace {

bool ApplyFile(pf::Services& services, const std::string& path) {
    std::string text, error;
    switch (pf::ReadRegularFile(path, kLimits.maxBytes, text, error)) {
        case pf::FileRead::Missing:
            pf::Log::Error("Stand-in settings: cannot read " + path + ": there is no such file");
            return false;
        case pf::FileRead::Refused:
            pf::Log::Error("Stand-in settings: cannot read " + path + ": " + error);
            return false;
        case pf::FileRead::Read:
            break;
    }
    auto config = pf::ParseJsonGuarded(text, error, kLimits);
    if (!config || !config->is_object()) {
        pf::Log::Error("Stand-in settings: " + path + " is not a JSON object" +
                       (error.empty() ? "" : ": " + error));
        return false;
    }
    // nlohmann::json keeps object members sorted by key, so "clock" is applied before "device"
    // whatever their order in the file. An unknown key does not make the result false.
    for (auto& [key, value] : config->items()) ApplyStandIn(services, key, value);
    return true;
}

}  // namespace

bool ApplyStandIns(pf::Engine& engine, const Options& options) {
    pf::Services& services = engine.services();
    if (options.standInsFile && !ApplyFile(services, *options.standInsFile)) return false;
    if (auto* d = dynamic_cast<pf::StandInDevice*>(services.device)) {
        // Written after the file so that the option wins: with 3072 in the file and 512 on the
        // command line, memoryMB ends as 512. An unset option keeps the file's value.
        if (options.memoryMB) d->memoryMB = *options.memoryMB;
        if (options.network) d->networkOverride = *options.network ? 1 : 0;
    }
    return true;
}
