// Makes a copy of a level layout in the running screen: the object tree of LevelData, planks ("Bar"),
// holes (lock overlay as child 0, tap target as child 1) and screws (inner sprite, highlight, tap target
// as children 0 to 2), with the hinge joints of the layout. The copy is made inactive; activating it
// runs the enable moments at once and the start moments before the next frame (holes before screws).
#pragma once
#include "levels/LevelLayout.h"
#include "platform/scene/Engine.h"

class LevelData;

// Friction at the pin: a plank left hanging on one screw settles within a few seconds instead of swinging
// for half a minute, so the holes it passes over stop opening and closing under the player.
constexpr float kPlankAngularDamping = 12.0f;

// Collider radii: a hole's trigger, its tap target, a screw and its tap target.
constexpr float kHoleRadius = 0.2f;
constexpr float kHoleTapRadius = 0.34f;
constexpr float kScrewRadius = 0.24f;
constexpr float kScrewTapRadius = 0.36f;

pf::GameObject& InstantiateLevel(pf::Engine& engine, const LevelLayout& layout);

// The sprite name of a plank: its size and hole markers, which the art generator draws.
std::string PlankSpriteName(const PlankDef& plank);
