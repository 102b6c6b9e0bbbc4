// The level lists the gameplay screen wires into its GameManager: easy and hard parts of the numbered
// levels, cage levels and daily levels. Loaded once at start from the assets folder.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "levels/LevelLayout.h"

struct LevelCatalog {
    using Layout = std::shared_ptr<const LevelLayout>;
    std::vector<Layout> easyParts, hardParts, cageLevel, dailyLevel;

    // Reads assets/levels/{easy,hard,cage,daily}/*.json under `levelsDir`; throws LevelError.
    static LevelCatalog LoadFrom(const std::string& levelsDir);
    // The catalog the gameplay screen uses.
    static LevelCatalog& Current();
};
