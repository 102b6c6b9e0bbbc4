/*
 * Finds the planks that keep a hole closed and makes them glow. ShowHoleRefused gives each
 * blocking plank a PlankMark if it has none, restarts the glow and reports the first plank in a
 * trace event. PlankMark::Update then counts the time down and tints the sprite until none is
 * left.
 */
#include "board/HoleRefusal.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "board/Hole.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

namespace {
// Multiplied into the sprite's own colour, so at full glow a green of 0.5 drops to 0.16.
constexpr pf::Color kRefusedRed{1.0f, 0.32f, 0.26f, 1};
}  // namespace

void PlankMark::Restart() {
    auto* sprite = gameObject().GetComponent<pf::SpriteRenderer>();
    // The resting colour is taken only when no glow is running; a restart in mid-glow would
    // otherwise keep a reddened tint as the base.
    if (sprite && !glowing()) base_ = sprite->color;
    left_ = kSeconds;
}

void PlankMark::Update() {
    if (!glowing()) return;
    left_ -= engine().clock().deltaTime();
    if (left_ <= 0) {
        left_ = 0;
        Tint(0);
        return;
    }
    // Two pulses: 0 -> 1 -> 0 -> 1 -> 0 over the glow.
    float p = 1 - left_ / kSeconds;
    // The cosine turns twice while p goes from 0 to 1: p = 0.25 gives 0.5 + 0.5 = 1, and p = 0.5
    // is back at 0.
    Tint(0.5f - 0.5f * std::cos(p * 4 * std::numbers::pi_v<float>));
}

void PlankMark::Tint(float k) {
    auto* sprite = gameObject().GetComponent<pf::SpriteRenderer>();
    if (!sprite) return;
    auto mix = [k](float a, float b) { return a + (b - a) * k; };
    sprite->color = {mix(base_.r, kRefusedRed.r * base_.r), mix(base_.g, kRefusedRed.g * base_.g),
                     mix(base_.b, kRefusedRed.b * base_.b), base_.a};
}

std::vector<pf::GameObject*> BlockingPlanks(const Hole& hole) {
    std::vector<pf::GameObject*> out;
    for (pf::Rigidbody2D* body : hole.barToAttach)
        if (body && hole.AlignedMarkers(body->gameObject()) != 1) out.push_back(&body->gameObject());
    auto order = [](pf::GameObject* o) {
        auto* s = o->GetComponent<pf::SpriteRenderer>();
        return s ? s->sortingOrder : 0;
    };
    // Stable, so planks of equal sorting order keep their order in barToAttach.
    std::stable_sort(out.begin(), out.end(),
                     [&](pf::GameObject* a, pf::GameObject* b) { return order(a) > order(b); });
    return out;
}

void ShowHoleRefused(Hole& hole) {
    std::vector<pf::GameObject*> planks = BlockingPlanks(hole);
    for (pf::GameObject* plank : planks) {
        auto* mark = plank->GetComponent<PlankMark>();
        if (!mark) mark = &plank->AddComponent<PlankMark>();
        mark->Restart();
    }
    hole.engine().services().trace->Emit(
        "hole_refused",
        {{"hole", hole.gameObject().name()}, {"plank", planks.empty() ? "" : planks[0]->name()}});
}
