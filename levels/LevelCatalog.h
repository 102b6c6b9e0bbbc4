// The level lists the gameplay screen wires into its GameManager: easy and hard parts of the numbered
// levels, cage levels and daily levels. Every file is read and checked once at start; the catalog then
// keeps where each one is, and a layout is parsed again when a part needs it.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "levels/LevelLayout.h"

// One layout of the catalog: a file checked at start and parsed again by Load, or a layout already in
// memory (tools and tests that make their own). Cheap to copy; copies share what they refer to.
class LevelRef {
  public:
    LevelRef() = default;
    LevelRef(std::shared_ptr<const LevelLayout> layout) : layout_(std::move(layout)) {}  // NOLINT: implicit
    // The layout file at `path`, whose bytes passed the check at start with Digest() `digest`.
    static LevelRef File(std::string path, uint64_t digest);
    static uint64_t Digest(const std::string& bytes);

    // The layout; a file is parsed again unless it was the last one loaded. nullptr, with an error
    // logged, when the file can no longer be read or is no longer the one checked at start.
    std::shared_ptr<const LevelLayout> Load() const;

  private:
    struct FileRef;
    std::shared_ptr<const FileRef> file_;
    std::shared_ptr<const LevelLayout> layout_;
};

struct LevelCatalog {
    using Layout = LevelRef;
    std::vector<Layout> easyParts, hardParts, cageLevel, dailyLevel;

    // Reads and checks assets/levels/{easy,hard,cage,daily}/*.json under `levelsDir`; throws LevelError
    // naming the first bad file.
    static LevelCatalog LoadFrom(const std::string& levelsDir);
    // The catalog the gameplay screen uses. Waits for a load started by LoadInBackground (a refused one
    // leaves it empty, logged).
    static LevelCatalog& Current();

    // Starts LoadFrom(levelsDir) beside the frames (pf::Background(): on a worker thread, or a file at a
    // time between frames where there are no threads), so the first frame need not wait for the files.
    static void LoadInBackground(const std::string& levelsDir);
    // Whether the load LoadInBackground started has ended (true when none is pending). Never waits.
    static bool BackgroundLoadReady();
    // Waits for the load LoadInBackground started (without threads: reads what is left of it now) and
    // makes it Current(). False when the content was
    // refused, with the reason in `error`. True at once when no load is pending. Main thread only.
    static bool FinishBackgroundLoad(std::string& error);
};
