#include "screens/Panel.h"

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "state/GameConstants.h"

void ShowTraced(pf::GameObject* e, bool on) {
    if (!e) return;
    if (e->activeSelf() != on)
        e->engine().services().trace->Emit(on ? "panel_shown" : "panel_hidden", {{"panel", e->name()}});
    e->SetActive(on);
}

void SetClockRateTraced(pf::Engine& engine, float rate) {
    if (engine.clock().rate() != rate) engine.services().trace->Emit("clock_rate", {{"rate", rate}});
    engine.clock().SetRate(rate);
}

void Panel::SetShown(bool on) {
    steppedAside_ = false;
    ShowTraced(&gameObject(), on);
}

void Panel::Show() {
    SetShown(true);
    letGo_ = false;
    if (kind.coversBoard) GameConstants::UiOpen = true;
    if (kind.stopsClock) SetClockRateTraced(engine(), 0);
}

namespace {
// Whether a panel of the screen other than `self` that covers the board is open.
bool OtherCovering(const pf::GameObject& o, const Panel* self) {
    if (o.destroyed() || !o.activeInHierarchy()) return false;
    if (auto* p = o.GetComponent<Panel>(); p && p != self && p->kind.coversBoard) return true;
    for (auto& ch : o.children())
        if (OtherCovering(*ch, self)) return true;
    return false;
}

// Whether a panel at or under `o` holds the clock; hidden objects too, for a panel stepped aside.
bool AnyHolds(const pf::GameObject& o) {
    if (o.destroyed()) return false;
    if (auto* p = o.GetComponent<Panel>(); p && p->holdsClock()) return true;
    for (auto& ch : o.children())
        if (AnyHolds(*ch)) return true;
    return false;
}
}  // namespace

void SettleClock(pf::Engine& engine) {
    bool held = false;
    for (auto& r : engine.roots()) held = held || AnyHolds(*r);
    SetClockRateTraced(engine, held ? 0 : 1);
}

void Panel::Hide() {
    SetShown(false);
    // Another open panel that covers the board, or holds the clock, keeps doing so: closing the one in
    // front must not let the countdown run, or taps reach the board, behind the one still open.
    if (kind.coversBoard) {
        bool covered = false;
        for (auto& r : engine().roots()) covered = covered || OtherCovering(*r, this);
        if (!covered) GameConstants::UiOpen = false;
    }
    if (kind.stopsClock) SettleClock(engine());
}

void Panel::StepAside() {
    ShowTraced(&gameObject(), false);
    steppedAside_ = true;
}

void Panel::LetClockRun() {
    letGo_ = true;
    SettleClock(engine());
}

bool Panel::shown() const {
    return gameObject().activeInHierarchy();
}

bool Panel::holdsClock() const {
    return kind.stopsClock && !letGo_ && (steppedAside_ || shown());
}
