// Routes a tap to the front-most UI element under it: a button is clicked; any raycast target (a panel
// background, a button) takes the tap away from the board.
#pragma once
#include <string>

#include "platform/core/Math.h"

namespace pf {
class Engine;
class Button;
class UIElement;
class GameObject;

// Returns true when a UI element took the tap.
bool DispatchUiTap(Engine& engine, Vec2 screenPx);
// The button on an object with this name (active or not), or nullptr. Searches every root.
Button* FindButton(Engine& engine, const std::string& objectName);
// The element a tap at this world point would reach (the front-most button or blocking image), or null.
UIElement* FrontTargetAt(Engine& engine, Vec2 worldPoint);
}  // namespace pf
