// The component side of the physics: each hands its work to the engine's PhysicsWorld.
#include "platform/physics/Collider2D.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

namespace pf {

Vec2 Rigidbody2D::velocity() const {
    return engine().physics().BodyVelocity(*this);
}
// Without a body the value is dropped, not kept for a body made later.
void Rigidbody2D::SetVelocity(Vec2 v) {
    engine().physics().SetBodyVelocity(*this, v);
}
float Rigidbody2D::angularVelocity() const {
    return engine().physics().BodyAngularVelocity(*this);
}
bool Rigidbody2D::awake() const {
    return engine().physics().BodyAwake(*this);
}
void Rigidbody2D::SetGravityScale(float g) {
    // CreateBody reads this field, so a scale set while no body exists still reaches the next one.
    gravityScale = g;
    engine().physics().SetBodyGravityScale(*this, g);
}
void Rigidbody2D::WakeUp() {
    engine().physics().WakeBody(*this);
}
void Rigidbody2D::OnEnable() {
    engine().physics().CreateBody(*this);
}
void Rigidbody2D::OnDisable() {
    engine().physics().DestroyBody(*this);
}
void Rigidbody2D::OnDestroy() {
    engine().physics().DestroyBody(*this);
}

void Collider2D::SetTrigger(bool on) {
    if (trigger_ == on) return;
    // Set before RefreshTrigger, which returns early when this flag already matches the fixture's
    // sensor state.
    trigger_ = on;
    engine().physics().RefreshTrigger(*this);
}
Rigidbody2D* Collider2D::FindRigidbody() const {
    return gameObject().GetComponent<Rigidbody2D>();
}
bool Collider2D::OverlapPoint(Vec2 p) const {
    return engine().physics().TestPoint(*this, p);
}
// With an active, enabled Rigidbody2D on the object, CreateFixture makes that body first if
// needed; otherwise the collider gets a static body of its own.
void Collider2D::OnEnable() {
    engine().physics().CreateFixture(*this);
}
void Collider2D::OnDisable() {
    engine().physics().DestroyFixture(*this);
}
void Collider2D::OnDestroy() {
    engine().physics().DestroyFixture(*this);
}

// No joint results without a Rigidbody2D on this object or with the connected body null or
// inactive, and CreateJoint does not retry.
void HingeJoint2D::OnEnable() {
    engine().physics().CreateJoint(*this);
}
void HingeJoint2D::OnDisable() {
    engine().physics().DestroyJoint(*this);
}
void HingeJoint2D::OnDestroy() {
    engine().physics().DestroyJoint(*this);
}

}  // namespace pf
