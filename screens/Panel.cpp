#include "screens/Panel.h"

#include "platform/scene/Engine.h"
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

void Panel::Hide() {
    SetShown(false);
    if (kind.coversBoard) GameConstants::UiOpen = false;
    if (kind.stopsClock) SetClockRateTraced(engine(), 1);
}

bool Panel::shown() const {
    return gameObject().activeInHierarchy();
}
