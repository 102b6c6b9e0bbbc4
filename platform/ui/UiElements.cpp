/*
 * Places UI rectangles in world units and finds the one a point would reach. Roots are sorted by
 * canvas order and each tree is walked depth-first with the last hit kept, so the winner is the
 * element drawn last. DispatchUiTap applies this to a tap and calls Click on the button it finds.
 * Click asks Covered first, which repeats the walk over higher canvases only, so a button found by
 * name and clicked directly obeys the same blocking.
 */
#include "platform/ui/UiElements.h"

#include <algorithm>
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
    // Edges count as inside: an element 2 wide centred on x = 5 takes x from 4 to 6.
    return std::fabs(p.x - c.x) <= size.x / 2 && std::fabs(p.y - c.y) <= size.y / 2;
}

namespace {
int CanvasOrder(const GameObject& o) {
    const GameObject* root = &o;
    while (root->parent()) root = root->parent();
    // Only the root's Canvas counts; one placed on a child has no effect on the order.
    auto* c = root->GetComponent<Canvas>();
    return c ? c->sortingOrder : 0;
}
void CollectTargets(GameObject& o, Vec2 p, UIElement*& front);
}  // namespace

std::vector<GameObject*> UiRootsInOrder(Engine& engine) {
    std::vector<GameObject*> out;
    for (auto& r : engine.roots()) out.push_back(r.get());
    std::stable_sort(out.begin(), out.end(),
                     [](GameObject* a, GameObject* b) { return CanvasOrder(*a) < CanvasOrder(*b); });
    return out;
}

bool Button::Covered() const {
    const int own = CanvasOrder(gameObject());
    Vec2 centre = gameObject().position().xy();
    for (GameObject* r : UiRootsInOrder(engine())) {
        if (CanvasOrder(*r) <= own) continue;
        UIElement* front = nullptr;
        CollectTargets(*r, centre, front);
        if (front) return true;
    }
    return false;
}

bool Button::Click() {
    // Covered is asked only when the button is otherwise clickable, so "covered" in the trace
    // means that covering alone refused the click.
    bool covered = interactable && isActiveAndEnabled() && Covered();
    bool ok = interactable && isActiveAndEnabled() && !covered;
    nlohmann::json fields = {{"control", gameObject().name()}, {"accepted", ok}};
    if (covered) fields["covered"] = true;
    engine().services().trace->Emit("click", fields);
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
    // An inactive object hides its whole subtree, while a disabled element is only skipped itself
    // and its children are still visited.
    if (!o.activeInHierarchy()) return;
    if (auto* el = o.GetComponent<UIElement>(); el && el->isActiveAndEnabled()) {
        auto* img = o.GetComponent<Image>();
        // A button counts even when it is not interactable, so it still stops the tap.
        bool target = o.GetComponent<Button>() || (img && img->raycastTarget && img->isActiveAndEnabled());
        if (target && el->Contains(p)) front = el;
    }
    for (auto& ch : o.children()) CollectTargets(*ch, p, front);
}
Button* FindButtonIn(GameObject& o, const std::string& name) {
    if (o.destroyed()) return nullptr;
    // A matching name without a Button does not end the search; it goes on into the children.
    if (o.name() == name)
        if (auto* b = o.GetComponent<Button>()) return b;
    for (auto& ch : o.children())
        if (auto* b = FindButtonIn(*ch, name)) return b;
    return nullptr;
}
}  // namespace

UIElement* FrontTargetAt(Engine& engine, Vec2 worldPoint) {
    UIElement* front = nullptr;
    for (GameObject* r : UiRootsInOrder(engine)) CollectTargets(*r, worldPoint, front);
    return front;
}

bool DispatchUiTap(Engine& engine, Vec2 screenPx) {
    UIElement* front = FrontTargetAt(engine, engine.input().ScreenToWorld(screenPx).xy());
    if (!front) return false;
    // The tap is used up and true returned even when Click refuses, so a blocked button still
    // keeps the tap from the board.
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
