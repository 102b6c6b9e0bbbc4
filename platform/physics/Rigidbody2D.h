// A rigid body of the 2D physics world on this object. Dynamic bodies drive their object's transform;
// static and kinematic bodies follow it.
#pragma once
#include "platform/physics/PhysicsTypes.h"
#include "platform/scene/Component.h"

namespace pf {

class PhysicsWorld;

class Rigidbody2D : public Component {
  public:
    explicit Rigidbody2D(BodyType type = BodyType::Dynamic, float gravityScale = 1.0f)
        : gravityScale(gravityScale), type_(type) {}
    BodyType bodyType() const { return type_; }
    // Set before the body exists (as layouts do), or through SetGravityScale afterwards.
    float gravityScale = 1.0f;
    void SetGravityScale(float g);
    float density = 1.0f;
    float angularDamping = 0.05f;
    float linearDamping = 0.0f;

    Vec2 velocity() const;
    void SetVelocity(Vec2 v);
    float angularVelocity() const;
    bool awake() const;
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void* handle() const { return handle_; }  // engine-internal

  private:
    friend class PhysicsWorld;
    BodyType type_;
    void* handle_ = nullptr;
};

}  // namespace pf
