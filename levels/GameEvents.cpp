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
    struct Reports : AdAnalytics {
        void Event(const std::string& name, const std::string& parameter, const std::string& value) override {
            GameEvents::Event(name, parameter, value);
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
