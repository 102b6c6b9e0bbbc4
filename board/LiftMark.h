// The mark of a lifted screw's hole: while a screw is lifted (it rises above its hole), a ring is drawn at
// the hole it came from, over the planks and under the screws, so a screw that now stands over another
// hole, or beyond the board, still reads as lifted from its own. One per level copy; it follows the
// controller's selected screw late in every frame.
#pragma once
#include "platform/scene/Component.h"

namespace pf {
class SpriteRenderer;
}

class LiftMark : public pf::Component {
  public:
    pf::SpriteRenderer* mark = nullptr;

    void Start() override;
    void LateUpdate() override;
};
