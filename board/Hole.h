// A hole of the board. Empty: its collider is a trigger and it tracks the planks lying over it in
// barToAttach. Holding a screw: its collider is solid and it pins planks through hinge joints on its
// object. Child 0 is the lock overlay, child 1 the tap target (InnerHole).
#pragma once
#include <vector>

#include "board/NutColor.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"

class Hole : public pf::Component {
  public:
    std::vector<pf::Rigidbody2D*> barToAttach;
    std::vector<pf::HingeJoint2D*> joint;
    bool screwAvailable = false;
    bool locked = false;
    bool joinBars = false;
    NutColor holeColor = NutColor::White;
    pf::SpriteRenderer* holeSprite = nullptr;

    void Start() override;
    void OnEnable() override;
    void SetHoleColor();
    void Init();
    bool CheckHoleOpen();
    // How many of `plank`'s hole markers line up with this hole (closer than 0.05, in three dimensions).
    int AlignedMarkers(const pf::GameObject& plank) const;
    void SetJointBody();
    void DetachJointBody();
    void UnlockHole();

    void OnTriggerEnter2D(pf::Collider2D& other) override;
    void OnTriggerStay2D(pf::Collider2D& other) override;
    void OnTriggerExit2D(pf::Collider2D& other) override;

    // Board scene helpers.
    pf::Collider2D* collider() const { return gameObject().GetComponent<pf::Collider2D>(); }
    std::vector<pf::HingeJoint2D*> HingeJoints() const;
    bool HasAnyJoint() const { return !HingeJoints().empty(); }
    // Adds a hinge joint on this hole's object to `body`, anchored at the hole's position.
    pf::HingeJoint2D& AddJoint(pf::Rigidbody2D& body);
    void DestroyAllJoints();
};
