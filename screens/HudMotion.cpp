/*
 * Draws groups of HUD elements at a scale about a pivot, and uses that to make a counter swell
 * when its text changes. Capture has to come before Apply: each Apply works from the recorded
 * pose, not the current one, so repeated scaling does not drift.
 */
#include "screens/HudMotion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

void ScaledGroup::Capture(const std::vector<pf::GameObject*>& roots, pf::Vec3 pivot) {
    pivot_ = pivot;
    roots_.clear();
    parts_.clear();
    for (pf::GameObject* r : roots)
        if (r) Add(*r, true);
}

void ScaledGroup::Add(pf::GameObject& o, bool root) {
    if (root) roots_.push_back({&o, o.position()});
    Part p{&o, o.localPosition(), o.GetComponent<pf::UIElement>(), {}, o.GetComponent<pf::Text>(), 0};
    if (p.element) p.size = p.element->size;
    if (p.text) p.px = p.text->fontPx;
    parts_.push_back(p);
    for (auto& child : o.children()) Add(*child, false);
}

void ScaledGroup::Apply(float scale) {
    // Children first take their scaled offsets from their parents; then the roots move about the pivot.
    for (Part& p : parts_) {
        bool isRoot =
            std::any_of(roots_.begin(), roots_.end(), [&](const Root& r) { return r.object == p.object; });
        if (!isRoot) p.object->SetLocalPosition(p.local * scale);
        if (p.element) p.element->size = p.size * scale;
        if (p.text) p.text->fontPx = p.px * scale;
    }
    // With the pivot at x = 100, a root recorded at x = 140 stands at x = 150 when the scale is
    // 1.25.
    for (Root& r : roots_) r.object->SetPosition(pivot_ + (r.position - pivot_) * scale);
}

// The power skews a half sine towards the start: t = 0.37 becomes about 0.5, where the sine
// reaches 1.
float SwellCurve(float t) {
    if (t <= 0 || t >= 1) return 0;
    // A quick rise and a slower settle.
    return std::sin(std::numbers::pi_v<float> * std::pow(t, 0.7f));
}

void CounterPop::Start() {
    // Taking the present text as already seen keeps the counter from popping on its first frame.
    if (number) last_ = number->text;
    pf::Vec3 pivot = parts.empty() || !parts.front() ? pf::Vec3{} : parts.front()->position();
    group_.Capture(parts, pivot);
}

void CounterPop::LateUpdate() {
    if (!number) return;
    if (number->text != last_) {
        last_ = number->text;
        left_ = kSeconds;
    }
    if (left_ <= 0 && scale_ == 1) return;
    left_ = std::max(0.0f, left_ - static_cast<float>(engine().clock().unscaledDeltaTime()));
    scale_ = 1 + kSwell * SwellCurve(1 - left_ / kSeconds);
    if (left_ <= 0) scale_ = 1;
    group_.Apply(scale_);
}
