// Where the first level's pointing hand should point, read from the running layout: the screw to lift
// (the first screw of the layout, or the one in the air) and the hole that takes it (the empty, unlocked
// hole open for a screw that lies nearest to that screw's own hole).
#pragma once
#include <optional>

#include "platform/core/Math.h"

class LevelData;
class Screw;

struct TutorialTargets {
    std::optional<pf::Vec3> screw;  // the resting place of the screw to lift
    std::optional<pf::Vec3> hole;   // the hole to put it into
};

// `lifted` is the screw in the air, if any.
TutorialTargets FindTutorialTargets(LevelData& level, Screw* lifted);
