/*
 * Changes the texts and elements of store panels and reports each real change to the trace. The
 * report goes out before the change, while old and new value still differ; a null target is
 * ignored, and without an engine or trace the change still happens.
 */
#include "store/StoreUi.h"

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiElements.h"

namespace storeui {
namespace {
// Looked up anew on each call, so no pointer to an engine is kept between calls.
pf::Trace* TraceSink() {
    pf::Engine* e = pf::Engine::Current();
    return e ? e->services().trace : nullptr;
}
}  // namespace

void SetText(pf::Text* t, const std::string& value) {
    if (!t) return;
    if (t->text != value)
        if (auto* tr = TraceSink()) tr->Emit("text", {{"element", t->gameObject().name()}, {"text", value}});
    t->text = value;
}

void Show(pf::GameObject* e, bool on) {
    if (!e) return;
    if (e->activeSelf() != on)
        if (auto* tr = TraceSink()) tr->Emit(on ? "panel_shown" : "panel_hidden", {{"panel", e->name()}});
    e->SetActive(on);
}

void Trace(const char* event, const char* field, int value) {
    if (auto* tr = TraceSink()) tr->Emit(event, {{field, value}});
}

void Trace(const char* event, const char* field1, int value1, const char* field2, int value2) {
    if (auto* tr = TraceSink()) tr->Emit(event, {{field1, value1}, {field2, value2}});
}
}  // namespace storeui
