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
    // The catalog the gameplay screen uses. Waits for a load started by LoadInBackground (a refused one
    // leaves it empty, logged).
    static LevelCatalog& Current();

    // Starts LoadFrom(levelsDir) on a worker thread, so the first frame need not wait for the level files.
    static void LoadInBackground(const std::string& levelsDir);
    // Waits for the load LoadInBackground started and makes it Current(). False when the content was
    // refused, with the reason in `error`. True at once when no load is pending. Main thread only.
    static bool FinishBackgroundLoad(std::string& error);
};
