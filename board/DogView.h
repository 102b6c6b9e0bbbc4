// The dog of a cage level: shows the caged dog until its animation flag "DogFree" is set, then the open
// cage with the freed dog stepped out in front of it (drawn over the bars, beside the open door).
#pragma once
#include <optional>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"

class DogView : public pf::Component {
  public:
    void LateUpdate() override;

  private:
    struct Pose {
        pf::Vec2 offset;
        int order = 0;
    };
    bool shownFree_ = false;
    std::optional<Pose> caged_;  // the dog's place as laid out, read at the first change
};
