// A sprite drawn in the world layer at its object's pose: a named sprite (see the sprite source for the
// names it knows), a size in world units, a tint, and a sorting order (higher is drawn later, in front).
#pragma once
#include <string>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"

namespace pf {

class SpriteRenderer : public Component {
  public:
    SpriteRenderer(std::string sprite, Vec2 size, int order = 0)
        : sprite(std::move(sprite)), size(size), sortingOrder(order) {}
    std::string sprite;
    Vec2 size;
    Color color;
    int sortingOrder;
    Vec2 offset{0, 0};  // local offset of the sprite's centre
};

}  // namespace pf
