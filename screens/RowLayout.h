// A row of controls that stays centred: late in every frame its shown children are placed side by side,
// `gap` layout pixels apart, the whole row centred on the row's own position, so a row whose controls
// come and go (the calendar's play and play-with-ad controls) never sits off centre. Only the x of a
// child changes; its own children move with it.
#pragma once
#include "platform/scene/Component.h"

class RowLayout : public pf::Component {
  public:
    float gap = 30;  // layout pixels between two shown children

    void LateUpdate() override;
};
