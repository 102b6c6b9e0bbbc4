/*
 * Moves, turns or shakes objects by computing each pose from the recorded start value and the
 * share of the duration that has passed. Add records the start, Step advances the elapsed time and
 * Apply writes the pose. Finished and killed tweens are marked dead and leave the list in Step.
 * Kill and Step gather end actions and run them after their loop, because an action may add tweens
 * and so move the list in memory.
 */
#include "platform/tween/Tweener.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/GameObject.h"
#include "platform/time/Clock.h"

namespace pf {

namespace {
// Fast at first, slowing to the end: half the time covers 0.75 of the way.
float OutQuad(float t) {
    return 1 - (1 - t) * (1 - t);
}

// Shortest signed difference between two angles in degrees.
float AngleDelta(float from, float to) {
    // fmod leaves a value between -360 and 360, which one correction brings within half a turn:
    // from 350 to 10 gives -340, then 20.
    float d = std::fmod(to - from, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}
}  // namespace

void Tweener::Add(GameObject& target, TweenDef def) {
    Active a{&target, std::move(def), {}};
    a.from = a.def.kind == TweenKind::Rotate ? target.eulerAngles() : target.position();
    // Finished at once, without entering the list, so Step never divides by a zero duration. The
    // end action runs before Add returns.
    if (a.def.duration <= 0) {
        Apply(a, 1);
        if (a.def.onComplete) a.def.onComplete();
        return;
    }
    tweens_.push_back(std::move(a));
}

void Tweener::Apply(Active& t, float progress) {
    if (t.def.kind == TweenKind::Move) {
        t.target->SetPosition(Lerp(t.from, t.def.to, OutQuad(progress)));
    } else if (t.def.kind == TweenKind::Rotate) {
        float e = OutQuad(progress);
        // The end angle is the start plus the shortest turn, so it can differ from the requested
        // number by full turns: from 350 to 10 ends at 370.
        Vec3 v{t.from.x + AngleDelta(t.from.x, t.def.to.x) * e,
               t.from.y + AngleDelta(t.from.y, t.def.to.y) * e,
               t.from.z + AngleDelta(t.from.z, t.def.to.z) * e};
        t.target->SetEulerAngles(v);
    } else {
        // Shake about the start position, fading out; deterministic (no random source needed).
        float fade = 1 - progress;
        // The sine makes vibrato full swings over the duration while the fade shrinks them to
        // nothing.
        float phase = progress * t.def.vibrato * 2 * kPi;
        Vec3 off{std::sin(phase) * t.def.strength * fade, std::cos(phase * 1.3f) * t.def.strength * fade, 0};
        t.target->SetPosition(progress >= 1 ? t.from : t.from + off);
    }
}

void Tweener::Kill(GameObject& target, bool complete) {
    // Collect first: end actions may add tweens.
    std::vector<std::function<void()>> actions;
    for (auto& t : tweens_) {
        if (t.dead || t.target != &target) continue;
        // Marked before anything else is done; the entry stays in the list, and in count(), until
        // a later Step.
        t.dead = true;
        if (complete) {
            Apply(t, 1);
            if (t.def.onComplete) actions.push_back(std::move(t.def.onComplete));
        }
    }
    for (auto& a : actions) a();
}

void Tweener::DropTarget(const GameObject* target) {
    // The pointer is only compared, and neither end values nor end actions are applied.
    for (auto& t : tweens_)
        if (t.target == target) t.dead = true;
}

bool Tweener::IsTweening(const GameObject& target) const {
    return std::any_of(tweens_.begin(), tweens_.end(),
                       [&](auto& t) { return !t.dead && t.target == &target; });
}

void Tweener::Step() {
    if (tweens_.empty()) return;
    std::vector<std::function<void()>> actions;
    size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        Active& t = tweens_[i];
        if (t.dead) continue;
        // Real-time tweens go on while the game clock is stopped or held.
        t.elapsed += t.def.realTime ? clock_.unscaledDeltaTime() : clock_.deltaTime();
        // A frame that overshoots is capped at 1, so the tween lands exactly on its end: 0.25 s
        // into a 0.2 s tween counts as 1.
        float p = std::min(1.0f, t.elapsed / t.def.duration);
        Apply(t, p);
        if (p >= 1) {
            t.dead = true;
            if (t.def.onComplete) actions.push_back(std::move(t.def.onComplete));
        }
    }
    std::erase_if(tweens_, [](const Active& t) { return t.dead; });
    for (auto& a : actions) a();
}

}  // namespace pf
