// The 2D physics world of one engine, over Box2D (kept private to this module). Fixed steps of game
// time; trigger enter, stay and exit delivered to the components of both objects after each step; the
// point query returns the front-most collider (smallest world z of its object).
#pragma once
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/physics/PhysicsTypes.h"

namespace pf {

class Engine;
class GameObject;
class Rigidbody2D;
class Collider2D;
class HingeJoint2D;

struct PointHit {
    Collider2D* collider = nullptr;
    Vec2 point;
};

class PhysicsWorld {
  public:
    static constexpr float kFixedStep = 0.02f;

    explicit PhysicsWorld(Engine& engine, Vec2 gravity = {0, -9.81f});
    ~PhysicsWorld();

    // Runs as many fixed steps as the accumulated game time covers. Returns the number of steps.
    int Advance(float gameDelta);
    // One fixed step with trigger delivery.
    void Step();
    PointHit QueryPoint(Vec2 worldPoint);
    // All hinge joints whose owner is this object (in creation order).
    std::vector<HingeJoint2D*> JointsOf(const GameObject& owner) const;

    // Bookkeeping hooks used by the components and the transform.
    void CreateBody(Rigidbody2D& rb);
    void DestroyBody(Rigidbody2D& rb);
    void CreateFixture(Collider2D& c);
    void DestroyFixture(Collider2D& c);
    void RefreshTrigger(Collider2D& c);
    void CreateJoint(HingeJoint2D& j);
    void DestroyJoint(HingeJoint2D& j);
    void OnObjectMoved(GameObject& obj);
    // The engine is going away with every object in it: from now on bodies, fixtures and joints only let
    // go of their handles, and the world frees them all at once when it goes.
    void Close() { closing_ = true; }
    void WakeBodiesTouching(Collider2D& c);

    Vec2 BodyVelocity(const Rigidbody2D& rb) const;
    void SetBodyVelocity(Rigidbody2D& rb, Vec2 v);
    void SetBodyGravityScale(Rigidbody2D& rb, float g);
    float BodyAngularVelocity(const Rigidbody2D& rb) const;
    bool BodyAwake(const Rigidbody2D& rb) const;
    void WakeBody(Rigidbody2D& rb);
    bool TestPoint(const Collider2D& c, Vec2 p) const;

    int bodyCount() const;
    int jointCount() const;
    uint64_t stepCount() const { return steps_; }
    // The accumulator left over from the last Advance (less than one step).
    float accumulator() const { return accumulator_; }

  private:
    struct Impl;
    void SyncStaticBodies();
    void DeliverEvents();
    std::unique_ptr<Impl> impl_;
    Engine& engine_;
    float accumulator_ = 0;
    uint64_t steps_ = 0;
    bool closing_ = false;
};

}  // namespace pf
