// The tap target of a screw: finds its Screw among its ancestors at start-up; ScrewClick handles a tap.
#pragma once
#include "platform/scene/Component.h"

class Screw;

class InnerScrew : public pf::Component {
  public:
    Screw* _screw = nullptr;
    void Start() override;
    void ScrewClick();
};
