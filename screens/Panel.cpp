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
// Whether a panel at or under `o` passes `test`: among the shown objects, or with `hiddenToo` among the
// hidden ones as well (a panel stepped aside still holds the clock).
template <class Test>
bool AnyPanel(const pf::GameObject& o, bool hiddenToo, const Test& test) {
    if (o.destroyed() || (!hiddenToo && !o.activeInHierarchy())) return false;
    if (auto* p = o.GetComponent<Panel>(); p && test(*p)) return true;
    for (auto& ch : o.children())
        if (AnyPanel(*ch, hiddenToo, test)) return true;
    return false;
}
template <class Test>
bool AnyPanel(pf::Engine& engine, bool hiddenToo, const Test& test) {
    for (auto& r : engine.roots())
        if (AnyPanel(*r, hiddenToo, test)) return true;
    return false;
}
}  // namespace

void SettleClock(pf::Engine& engine) {
    const bool held = AnyPanel(engine, true, [](const Panel& p) { return p.holdsClock(); });
    SetClockRateTraced(engine, held ? 0 : 1);
}

void Panel::Hide() {
    SetShown(false);
    // Another open panel that covers the board, or holds the clock, keeps doing so: closing the one in
    // front must not let the countdown run, or taps reach the board, behind the one still open.
    if (kind.coversBoard &&
        !AnyPanel(engine(), false, [this](const Panel& p) { return &p != this && p.kind.coversBoard; }))
        GameConstants::UiOpen = false;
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
