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
    ShowTraced(&gameObject(), on);
}

void Panel::Show() {
    SetShown(true);
    if (kind.coversBoard) GameConstants::UiOpen = true;
    if (kind.stopsClock) SetClockRateTraced(engine(), 0);
}

namespace {
// Whether a panel of the screen other than `self`, with `what` in its kind, is open.
bool OtherOpen(const pf::GameObject& o, const Panel* self, bool PanelKind::*what) {
    if (o.destroyed() || !o.activeInHierarchy()) return false;
    if (auto* p = o.GetComponent<Panel>(); p && p != self && p->kind.*what) return true;
    for (auto& ch : o.children())
        if (OtherOpen(*ch, self, what)) return true;
    return false;
}
bool OtherOpen(pf::Engine& engine, const Panel* self, bool PanelKind::*what) {
    for (auto& r : engine.roots())
        if (OtherOpen(*r, self, what)) return true;
    return false;
}
}  // namespace

void Panel::Hide() {
    SetShown(false);
    // Another open panel that covers the board, or stops the clock, keeps doing so: closing the one in
    // front must not let the countdown run, or taps reach the board, behind the one still open.
    if (kind.coversBoard && !OtherOpen(engine(), this, &PanelKind::coversBoard))
        GameConstants::UiOpen = false;
    if (kind.stopsClock && !OtherOpen(engine(), this, &PanelKind::stopsClock))
        SetClockRateTraced(engine(), 1);
}

bool Panel::shown() const {
    return gameObject().activeInHierarchy();
}
