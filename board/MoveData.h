// One move's snapshot on the undo stack: the saved state of each object the move will change.
#pragma once
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/GameObject.h"

struct ItemData {
    pf::GameObject* Item = nullptr;
    pf::Vec3 position;
    pf::Vec3 rotation;  // Euler degrees, each in [0, 360)
    bool triggerActive = false;
    bool screwAvailable = false;
};

struct GameData {
    std::vector<ItemData> oldBars;
    std::vector<ItemData> newBars;
    std::vector<ItemData> allPlanks;
    ItemData oldScrew;
    ItemData oldHole;
    ItemData newHole;
};
