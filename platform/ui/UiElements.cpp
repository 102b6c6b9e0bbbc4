#include "platform/ui/UiElements.h"

#include <cmath>

#include "platform/input/Input.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiInput.h"

namespace pf {

Vec3 UiPx(float x, float y) {
    Camera cam;
    return cam.ScreenToWorld({x, y});
}

Vec2 UiSize(float w, float h) {
    Camera cam;
    return {w / cam.pixelsPerUnit(), h / cam.pixelsPerUnit()};
}

bool UIElement::Contains(Vec2 p) const {
    Vec3 c = gameObject().position();
    return std::fabs(p.x - c.x) <= size.x / 2 && std::fabs(p.y - c.y) <= size.y / 2;
}

bool Button::Click() {
    bool ok = interactable && isActiveAndEnabled();
    engine().services().trace->Emit("click", {{"control", gameObject().name()}, {"accepted", ok}});
    if (!ok) return false;
    auto listeners = onClick;  // a listener may reload the screen and destroy this button
    for (auto& fn : listeners) fn();
    return true;
}

void Animator::SetBool(const std::string& name, bool value) {
    for (auto& [k, v] : flags_)
        if (k == name) {
            v = value;
            return;
        }
    flags_.emplace_back(name, value);
}

bool Animator::GetBool(const std::string& name) const {
    for (auto& [k, v] : flags_)
        if (k == name) return v;
    return false;
}

namespace {
// Depth-first, in draw order: later elements lie in front.
void CollectTargets(GameObject& o, Vec2 p, UIElement*& front) {
    if (!o.activeInHierarchy()) return;
    if (auto* el = o.GetComponent<UIElement>(); el && el->isActiveAndEnabled()) {
        auto* img = o.GetComponent<Image>();
        bool target = o.GetComponent<Button>() || (img && img->raycastTarget && img->isActiveAndEnabled());
        if (target && el->Contains(p)) front = el;
    }
    for (auto& ch : o.children()) CollectTargets(*ch, p, front);
}
Button* FindButtonIn(GameObject& o, const std::string& name) {
    if (o.destroyed()) return nullptr;
    if (o.name() == name)
        if (auto* b = o.GetComponent<Button>()) return b;
    for (auto& ch : o.children())
        if (auto* b = FindButtonIn(*ch, name)) return b;
    return nullptr;
}
}  // namespace

UIElement* FrontTargetAt(Engine& engine, Vec2 worldPoint) {
    UIElement* front = nullptr;
    for (size_t i = 0; i < engine.roots().size(); ++i) CollectTargets(*engine.roots()[i], worldPoint, front);
    return front;
}

bool DispatchUiTap(Engine& engine, Vec2 screenPx) {
    UIElement* front = FrontTargetAt(engine, engine.input().ScreenToWorld(screenPx).xy());
    if (!front) return false;
    engine.input().ConsumeTap();
    if (auto* b = front->gameObject().GetComponent<Button>()) b->Click();
    return true;
}

Button* FindButton(Engine& engine, const std::string& objectName) {
    // Active buttons first, so a name shared by an inactive copy does not shadow the visible one.
    Button* fallback = nullptr;
    for (auto& r : engine.roots())
        if (auto* b = FindButtonIn(*r, objectName)) {
            if (b->isActiveAndEnabled()) return b;
            if (!fallback) fallback = b;
        }
    return fallback;
}

}  // namespace pf
