// The tap target of a hole: finds its Hole among its ancestors at start-up; HoleClick handles a tap.
#pragma once
#include <vector>

#include "platform/physics/HingeJoint2D.h"
#include "platform/scene/Component.h"

class Hole;

class InnerHole : public pf::Component {
  public:
    Hole* _hole = nullptr;
    std::vector<pf::HingeJoint2D*> joint;
    void Start() override;
    void HoleClick();
};
