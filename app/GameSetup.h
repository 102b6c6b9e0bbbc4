// What both builds share: loading the content and registering the three screens.
#pragma once
#include <string>

#include "app/Options.h"

namespace pf {
class Engine;
}

// The assets folder for a program in `programDir`: `assets` beside it (the build tree), else the
// install layout's `../share/plankfall/assets`; the first that holds `levels`. "" when neither does.
std::string FindAssetsDir(const std::string& programDir);

// Loads the level catalog and registers the screens; returns false (after a log line) on bad content.
// With `levelsLater` the level files are read on a worker thread instead, and FinishLevels() reports
// on them.
bool SetUpGame(pf::Engine& engine, const Options& options, bool levelsLater = false);
// Whether the level files SetUpGame left to a worker are in (true when none were left). Never waits.
bool LevelsReady();
// Installs the level files SetUpGame left to a worker, waiting for them (or, where there are no threads,
// reading what is left of them now); false (after the same log line) on bad content.
bool FinishLevels();
// Loads the first screen: the boot screen, or the one named by --start. False (after a log line) when
// no screen has that name.
bool StartFirstScreen(pf::Engine& engine, const Options& options);

// The folder for the preference store of a headless run when --data-dir is not given:
// $XDG_DATA_HOME/plankfall-headless, else $HOME/.local/share/plankfall-headless; "" when neither variable
// is set. It lies apart from the window's save folder, so a headless run never touches a player's game.
std::string DefaultDataDir();
// The window build's save folder (SDL's preference path on Linux): $XDG_DATA_HOME/plankfall/plankfall,
// else $HOME/.local/share/plankfall/plankfall; "" when neither variable is set. Not made here.
std::string WindowSaveDir();
// Whether `dir` names the window's save folder (the same folder, or the same path before it exists).
bool IsWindowSaveDir(const std::string& dir);
// --data-dir when given, else DefaultDataDir().
std::string DataDirFor(const Options& options);
// Opens the preference store in `dir` and makes it the engine's services().prefs (owned by the engine),
// before any screen runs; the stand-ins' event log goes to the same folder. With an empty dir the values
// stay in memory, and the log says that nothing will be kept.
void InstallPreferences(pf::Engine& engine, const std::string& dir);
