#include "screens/DangerLook.h"

#include <cmath>
#include <numbers>

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

void DangerLook::Start() {
    if (badge)
        if (auto* el = badge->gameObject().GetComponent<pf::UIElement>()) badgeSize_ = el->size;
    if (time) {
        timePx_ = time->fontPx;
        if (auto* el = time->gameObject().GetComponent<pf::UIElement>()) timeSize_ = el->size;
    }
}

void DangerLook::LateUpdate() {
    if (!animator || !badge) return;
    const bool running = animator->isActiveAndEnabled();
    const bool danger = running && animator->GetBool("Danger");
    badge->sprite = danger ? dangerSprite : calmSprite;
    if (time) time->color = danger ? dangerInk : calmInk;
    phase_ += engine().clock().unscaledDeltaTime() * (danger ? 2.0 : 0.5);
    float wave = 0.5f - 0.5f * std::cos(static_cast<float>(phase_) * 2 * std::numbers::pi_v<float>);
    scale_ = !running ? 1.0f : danger ? 1.0f + 0.16f * wave : 1.0f + 0.025f * wave;
    if (auto* el = badge->gameObject().GetComponent<pf::UIElement>()) el->size = badgeSize_ * scale_;
    if (time) {
        time->fontPx = timePx_ * scale_;
        if (auto* el = time->gameObject().GetComponent<pf::UIElement>()) el->size = timeSize_ * scale_;
    }
}
