// The boot screen's component: when its screen starts, it loads the loading screen.
#pragma once
#include "platform/scene/Component.h"

class StartGame : public pf::Component {
  public:
    void Start() override;
};
