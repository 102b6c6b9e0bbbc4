// Plain definitions shared by the physics components. Nothing here names Box2D.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace pf {

enum class BodyType { Static, Kinematic, Dynamic };

// Collision layers. Nothing in this game collides physically: planks pass through each other, the holes
// and the board. Layers only decide which triggers see which colliders.
enum class PhysicsLayer : uint16_t {
    Plank = 0x0001,  // seen by hole triggers and the trigger area
    Hole = 0x0002,   // sees planks while it is a trigger
    Area = 0x0004,   // the controller trigger area: sees planks
    Piece = 0x0008,  // screws, tap targets, the board: point queries only
};

enum class ShapeKind { Box, Circle, Polygon };

struct ShapeDef {
    ShapeKind kind = ShapeKind::Box;
    Vec2 size{1, 1};           // box: full width and height
    float radius = 0.5f;       // circle
    std::vector<Vec2> points;  // polygon: convex, counter-clockwise, at most 8
    Vec2 offset{0, 0};         // local centre offset
};

}  // namespace pf
