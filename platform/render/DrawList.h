// What one frame draws, as plain data: the renderer backends (SDL, headless) consume it and never look at
// the scene. World items are in world units (camera in `camera`), UI items too, drawn after the world:
// every board piece (sprites and particles of objects without a UI element) lies under every UI element,
// whatever its sorting order. Sprites and particles of UI elements are drawn with the UI, in tree order.
#pragma once
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/input/Input.h"

namespace pf {

enum class DrawKind { Sprite, Text, Particle };
enum class DrawLayer { World, Ui };

struct DrawItem {
    DrawKind kind = DrawKind::Sprite;
    DrawLayer layer = DrawLayer::World;
    std::string sprite;  // sprite name (Sprite) or particle kind (Particle)
    Vec2 center;         // world units
    Vec2 size;           // world units
    float rotation = 0;  // degrees, counter-clockwise
    float tiltX = 0;     // degrees about x (a lifted screw leans back): drawn as a vertical squash
    Color color;
    float fill = 1;    // 0..1 horizontal fill from the left
    std::string text;  // Text
    float fontPx = 0;  // Text: pixel size in the 720 x 1280 layout
    int align = 1;     // Text: 0 left, 1 centre, 2 right
    bool bold = true;
    float age = 0;       // Particle: seconds since the burst
    float lifetime = 0;  // Particle
    int order = 0;       // world sprites: sorting order
    bool operator==(const DrawItem&) const = default;
};

struct DrawList {
    Camera camera;
    Color clear{0.16f, 0.20f, 0.27f, 1};
    std::vector<DrawItem> items;  // in drawing order
    // The same picture: a frame with an equal list may keep the last one on screen.
    bool operator==(const DrawList&) const = default;
};

class Engine;
// Builds the frame's draw list from the active sprites, particles and UI elements.
DrawList BuildDrawList(Engine& engine);

}  // namespace pf
