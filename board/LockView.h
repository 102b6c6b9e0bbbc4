// How a hole's lock reads on the board. The lock itself lies on the board under the planks: seen on a
// bare board and through a plank's drilled hole, hidden under solid wood. A screw resting in a locked
// hole would cover it, so while one rests there a small padlock badge sits on the screw head's rim, in
// front of every screw. Lives on the lock overlay (child 0 of the hole); the badge is its only child.
#pragma once
#include "platform/scene/Component.h"

class Hole;

class LockView : public pf::Component {
  public:
    void Start() override;
    void LateUpdate() override;
    // Whether the badge is up (a screw rests in the locked hole).
    bool badgeShown() const;

  private:
    Hole* hole_ = nullptr;
};
