// What both builds share: loading the content and registering the three screens.
#pragma once
#include <string>

#include "app/Options.h"

namespace pf {
class Engine;
}

// Loads the level catalog and registers the screens; returns false (after a log line) on bad content.
bool SetUpGame(pf::Engine& engine, const Options& options);
// Loads the first screen (the boot screen, or the one named by --start).
void StartFirstScreen(pf::Engine& engine, const Options& options);
