// A hinge (revolute) joint from this object's body to a connected body, anchored at this object's
// position when it is made, with no motor and no limits: the connected body keeps its pose and swings.
#pragma once
#include "platform/core/Math.h"
#include "platform/scene/Component.h"

namespace pf {

class Rigidbody2D;
class PhysicsWorld;

class HingeJoint2D : public Component {
  public:
    explicit HingeJoint2D(Rigidbody2D* connected) : connectedBody_(connected) {}
    Rigidbody2D* connectedBody() const { return connectedBody_; }
    bool live() const { return joint_ != nullptr; }
    Vec2 anchor() const { return anchor_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    friend class PhysicsWorld;
    Rigidbody2D* connectedBody_;
    void* joint_ = nullptr;
    Vec2 anchor_;
};

}  // namespace pf
