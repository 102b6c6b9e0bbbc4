// The UI layer: elements are objects with a UIElement (a rectangle centred on the object's position, in
// world units of the same camera as the board, drawn over the board in tree order). Images have a sprite,
// a colour and a fill amount; texts a string and a pixel size; buttons are clickable by taps and by name.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"

namespace pf {

// Converts a point of the 720 x 1280 logical layout (y down) to world units, and a pixel size to units.
Vec3 UiPx(float x, float y);
Vec2 UiSize(float w, float h);

class UIElement : public Component {
  public:
    explicit UIElement(Vec2 size = {1, 1}) : size(size) {}
    Vec2 size;  // world units
    bool Contains(Vec2 worldPoint) const;
};

class Image : public Component {
  public:
    // A sprite name of the renderer's sprite source; empty: a plain rectangle in `color`.
    explicit Image(std::string sprite = "", Color color = {})
        : sprite(std::move(sprite)), color(color) {}
    std::string sprite;
    Color color;
    float fill = 1.0f;          // 0..1, fills from the left
    bool raycastTarget = true;  // blocks taps from reaching what lies under it
};

enum class TextAlign { Left, Center, Right };

class Text : public Component {
  public:
    explicit Text(std::string text = "", float px = 36, Color color = {0.2f, 0.13f, 0.07f, 1})
        : text(std::move(text)), fontPx(px), color(color) {}
    std::string text;
    float fontPx;
    Color color;
    TextAlign align = TextAlign::Center;
    bool bold = true;
};

// On a root object: where its UI lies among the roots. Roots are drawn and take taps in order of this
// value (roots without a canvas count 0), creation order among equals. A control that a visible element of
// a higher canvas covers cannot be clicked, as a player could not reach it.
class Canvas : public Component {
  public:
    explicit Canvas(int sortingOrder = 0) : sortingOrder(sortingOrder) {}
    int sortingOrder;
};

class GameObject;
// The roots of the engine in drawing order (back to front).
std::vector<GameObject*> UiRootsInOrder(Engine& engine);

class Button : public Component {
  public:
    bool interactable = true;
    std::vector<std::function<void()>> onClick;
    void AddListener(std::function<void()> fn) { onClick.push_back(std::move(fn)); }
    // Runs the listeners when interactable, active and not covered by a higher canvas; reports the click
    // to the trace. Returns whether the click was accepted.
    bool Click();
    // A visible element of a canvas above this button's own lies over the button's centre.
    bool Covered() const;
};

class TextInput : public Component {
  public:
    std::string text;
};

// Animation controller: bool flags read by the drawing code and the trace.
class Animator : public Component {
  public:
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    const std::vector<std::pair<std::string, bool>>& flags() const { return flags_; }

  private:
    std::vector<std::pair<std::string, bool>> flags_;
};

}  // namespace pf
