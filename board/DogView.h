// The dog of a cage level: shows the caged dog until its animation flag "DogFree" is set, then the freed
// dog and the open cage.
#pragma once
#include "platform/scene/Component.h"

class DogView : public pf::Component {
  public:
    void LateUpdate() override;

  private:
    bool shownFree_ = false;
};
