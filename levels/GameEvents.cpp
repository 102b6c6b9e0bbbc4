/*
 * Forwards the game's reports to the analytics and attribution services of the current engine.
 * Callers use free functions, while the ad clients get the same routes through the AdAnalytics
 * object from ForAds. A report is dropped, not queued, when no engine is current or the service it
 * needs is null. The calls to the event analytics service also wait for Data::firebaseLoaded.
 */
#include "levels/GameEvents.h"

#include "platform/scene/Engine.h"
#include "startup/Data.h"

namespace {
// Looked up anew at each report, so no pointer to an earlier engine's services is kept.
pf::Services* Outside() {
    pf::Engine* e = pf::Engine::Current();
    return e ? &e->services() : nullptr;
}
}  // namespace

namespace GameEvents {

void Event(const std::string& name, const std::string& parameter, const std::string& value) {
    if (!Data::firebaseLoaded) return;
    if (auto* s = Outside(); s && s->eventAnalytics) s->eventAnalytics->LogEvent(name, parameter, value);
}

void Event(const std::string& name, const std::string& parameter, long long value) {
    if (!Data::firebaseLoaded) return;
    if (auto* s = Outside(); s && s->eventAnalytics) s->eventAnalytics->LogEvent(name, parameter, value);
}

AdAnalytics& ForAds() {
    // The ad clients' reports, to the three services.
    struct Reports : AdAnalytics {
        void Event(const std::string& name, const std::string& parameter, const std::string& value) override {
            // The GameEvents:: prefix is needed: a plain Event here would name this member and
            // call itself without end.
            GameEvents::Event(name, parameter, value);
        }
        // Not tied to firebaseLoaded, since it goes to the design service.
        void AdEvent(AdAction action, AdType type, const std::string& sdkName,
                     const std::string& placement) override {
            if (auto* s = Outside(); s && s->designAnalytics)
                s->designAnalytics->NewAdEvent(action, type, sdkName, placement);
        }
        void DesignEvent(const std::string& text) override { GameEvents::Design(text); }
        void RevenueEvents(const Parameters& parameters) override {
            if (!Data::firebaseLoaded) return;
            pf::Services* s = Outside();
            if (!s || !s->eventAnalytics) return;
            std::vector<pf::IEventAnalytics::Parameter> list;
            for (const auto& p : parameters) {
                // The text is passed for each parameter; value is set in addition just for
                // numbers.
                pf::IEventAnalytics::Parameter out{p.name, p.text};
                if (p.isNumber) out.value = p.number;
                list.push_back(std::move(out));
            }
            // One impression is sent under two event names with the same parameters.
            s->eventAnalytics->LogEvent("ad_impression", list);
            s->eventAnalytics->LogEvent("paid_ad_impression", list);
        }
        void TrackRevenue(const RevenueRecord& record) override {
            pf::Services* s = Outside();
            if (!s || !s->attribution) return;
            pf::AdRevenue revenue(record.source);
            revenue.SetRevenue(record.revenue, record.currency);
            revenue.network = record.network;
            // Unit and placement stay unset when the record has none, which keeps "not given"
            // distinct from an empty text.
            if (record.hasUnit) revenue.unit = record.unit;
            if (record.hasPlacement) revenue.placement = record.placement;
            s->attribution->TrackAdRevenue(revenue);
        }
    };
    // A function static, built at the first call and kept until the program ends, so callers may
    // store its address.
    static Reports reports;
    return reports;
}

void Design(const std::string& text) {
    if (auto* s = Outside(); s && s->designAnalytics) s->designAnalytics->NewDesignEvent(text);
}

void Progression(pf::ProgressionStatus status, const std::string& text) {
    if (auto* s = Outside(); s && s->designAnalytics) s->designAnalytics->NewProgressionEvent(status, text);
}

}  // namespace GameEvents
