// A collider on this object: uses the Rigidbody2D of the same object, or an implicit static body that
// follows the object. Can be switched between trigger and solid, and enabled or disabled, at run time.
#pragma once
#include "platform/physics/PhysicsTypes.h"
#include "platform/scene/Component.h"

namespace pf {

class Rigidbody2D;
class PhysicsWorld;

class Collider2D : public Component {
  public:
    Collider2D(ShapeDef shape, PhysicsLayer layer, bool isTrigger)
        : shape_(std::move(shape)), layer_(layer), trigger_(isTrigger) {}

    bool isTrigger() const { return trigger_; }
    void SetTrigger(bool on);
    PhysicsLayer layer() const { return layer_; }
    const ShapeDef& shape() const { return shape_; }
    // The body this collider belongs to: the object's Rigidbody2D, or none for an implicit static body.
    Rigidbody2D* attachedRigidbody() const { return fixture_ && attached_ ? attached_ : FindRigidbody(); }
    // Whether a world point lies inside the collider (false while disabled).
    bool OverlapPoint(Vec2 p) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void* fixture() const { return fixture_; }  // engine-internal

  private:
    friend class PhysicsWorld;
    Rigidbody2D* FindRigidbody() const;
    ShapeDef shape_;
    PhysicsLayer layer_;
    bool trigger_;
    void* fixture_ = nullptr;
    void* ownBody_ = nullptr;  // implicit static body, when the object has no Rigidbody2D
    // The Rigidbody2D whose body holds the fixture (stay handlers ask for it every step).
    Rigidbody2D* attached_ = nullptr;
};

}  // namespace pf
