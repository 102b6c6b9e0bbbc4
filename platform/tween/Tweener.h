// Tweens of an object's world position or Euler angles over a duration, on game or real time, with an
// end action. Killing an object's tweens with completion makes them jump to their end values.
#pragma once
#include <functional>
#include <vector>

#include "platform/core/Math.h"

namespace pf {

class GameObject;
class Clock;

enum class TweenKind { Move, Rotate, Shake };

struct TweenDef {
    TweenKind kind = TweenKind::Move;
    Vec3 to;  // end position or end Euler angles
    float duration = 0.2f;
    bool realTime = false;  // real time runs while the game clock is stopped
    float strength = 0.1f;  // shake only
    int vibrato = 10;       // shake only
    std::function<void()> onComplete;

    static TweenDef MoveTo(Vec3 to, float duration, bool realTime = false) {
        TweenDef d;
        d.to = to;
        d.duration = duration;
        d.realTime = realTime;
        return d;
    }
    static TweenDef RotateTo(Vec3 euler, float duration, bool realTime = false) {
        TweenDef d = MoveTo(euler, duration, realTime);
        d.kind = TweenKind::Rotate;
        return d;
    }
};

class Tweener {
  public:
    explicit Tweener(const Clock& clock) : clock_(clock) {}
    void Add(GameObject& target, TweenDef def);
    // Kills every tween of the target; with complete, each first jumps to its end and runs its action.
    void Kill(GameObject& target, bool complete);
    void DropTarget(const GameObject* target);
    bool IsTweening(const GameObject& target) const;
    void Step();
    size_t count() const { return tweens_.size(); }

  private:
    struct Active {
        GameObject* target;
        TweenDef def;
        Vec3 from;
        float elapsed = 0;
        bool dead = false;
    };
    void Apply(Active& t, float progress);
    const Clock& clock_;
    std::vector<Active> tweens_;
};

}  // namespace pf
