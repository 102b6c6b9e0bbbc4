#include "levels/GameEvents.h"

#include "platform/scene/Engine.h"
#include "startup/Data.h"

namespace {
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
    // The ad reports go to the event log and the trace in the form the services will take them.
    struct Reports : AdAnalytics {
        static void Write(pf::Services& s, const std::string& kind, nlohmann::json fields,
                          const char* service) {
            nlohmann::json line = {{"service", service}, {"kind", kind}};
            for (auto& [k, v] : fields.items()) line[k] = v;
            s.eventLog.Write(line);
            s.trace->Emit(kind, std::move(fields));
        }
        void Event(const std::string& name, const std::string& parameter, const std::string& value) override {
            GameEvents::Event(name, parameter, value);
        }
        void AdEvent(AdAction action, AdType type, const std::string& sdkName,
                     const std::string& placement) override {
            if (pf::Services* s = Outside())
                Write(*s, "design_ad_event",
                      {{"action", static_cast<int>(action)},
                       {"type", static_cast<int>(type)},
                       {"sdk", sdkName},
                       {"placement", placement}},
                      "design_analytics");
        }
        void RevenueEvents(const Parameters& parameters) override {
            pf::Services* s = Outside();
            if (!s || !Data::firebaseLoaded) return;
            nlohmann::json list = nlohmann::json::array();
            for (auto& p : parameters)
                list.push_back({{"name", p.name},
                                {"value", p.isNumber ? nlohmann::json(p.number) : nlohmann::json(p.text)}});
            for (const char* name : {"ad_impression", "paid_ad_impression"})
                Write(*s, "analytics_event", {{"name", name}, {"params", list}}, "event_analytics");
        }
        void TrackRevenue(const RevenueRecord& record) override {
            pf::Services* s = Outside();
            if (!s) return;
            nlohmann::json fields = {{"source", record.source},
                                     {"revenue", record.revenue},
                                     {"currency", record.currency},
                                     {"network", record.network}};
            if (record.hasUnit) fields["unit"] = record.unit;
            if (record.hasPlacement) fields["placement"] = record.placement;
            Write(*s, "attribution_revenue", fields, "attribution");
        }
    };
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
