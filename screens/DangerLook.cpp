/*
 * Scales the badge, its time and the greeted elements from their rest state, which Start records
 * once. LateUpdate multiplies the recorded sizes by a fresh scale, so they do not drift from frame
 * to frame. It also starts the greeting when the animator goes from off to on, and Greet then
 * advances it until the last element is done.
 */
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
    for (pf::GameObject* g : greet) {
        greetPose_.emplace_back();
        // A null entry still gets an empty pose, so index i means the same element in greet,
        // greetPose_ and greetScale_.
        if (g) greetPose_.back().Capture({g}, g->position());
    }
    greetScale_.assign(greet.size(), 1.0f);
    if (glow) glow->gameObject().SetActive(false);
}

void DangerLook::Greet(float dt) {
    if (greetT_ < 0) return;
    greetT_ += dt;
    bool done = true;
    for (size_t i = 0; i < greetPose_.size(); ++i) {
        // Element i starts 0.07 s after the one before: at 0.34 s element 2 is at (0.34 - 0.14) /
        // 0.4 = 0.5.
        float t = (greetT_ - kGreetStep * static_cast<float>(i)) / kGreetSeconds;
        done = done && t >= 1;
        greetScale_[i] = 1 + kGreetSwell * SwellCurve(t);
        greetPose_[i].Apply(greetScale_[i]);
    }
    if (done) greetT_ = -1;
}

void DangerLook::LateUpdate() {
    if (!animator || !badge) return;
    const bool running = animator->isActiveAndEnabled();
    const bool danger = running && animator->GetBool("Danger");
    const float dt = static_cast<float>(engine().clock().unscaledDeltaTime());
    if (running && !wasRunning_) greetT_ = 0;
    wasRunning_ = running;
    Greet(dt);
    badge->sprite = danger ? dangerSprite : calmSprite;
    if (time) time->color = danger ? dangerInk : calmInk;
    // The phase counts cycles and is only added to, so a change of pace does not make the wave
    // jump.
    phase_ += dt * (danger ? 2.0 : 0.5);
    float wave = 0.5f - 0.5f * std::cos(static_cast<float>(phase_) * 2 * std::numbers::pi_v<float>);
    scale_ = !running ? 1.0f : danger ? 1.0f + 0.16f * wave : 1.0f + 0.025f * wave;
    if (glow) {
        glow->gameObject().SetActive(danger);
        glow->color.a = 0.45f + 0.55f * wave;
    }
    if (auto* el = badge->gameObject().GetComponent<pf::UIElement>()) el->size = badgeSize_ * scale_;
    if (time) {
        time->fontPx = timePx_ * scale_;
        if (auto* el = time->gameObject().GetComponent<pf::UIElement>()) el->size = timeSize_ * scale_;
    }
}

float DangerLook::glowAlpha() const {
    return glow && glow->gameObject().activeSelf() ? glow->color.a : 0;
}
