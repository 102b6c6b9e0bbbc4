// The composition root of the screens: the builders of the first two screens: the boot screen (the long-lived
// services and StartGame) and the loading screen (background, title, the timed bar, the no-internet
// panel). The gameplay screen's builder lives with its panels (screens/GamePlayScreen.h).
#pragma once
#include <string>

#include "startup/ScreenIndex.h"

namespace pf {
class Engine;
}

void BuildBootScreen(pf::Engine& engine);
void BuildLoadingScreen(pf::Engine& engine);
// Registers the three screens under their positions and names.
void RegisterGameScreens(pf::Engine& engine);
// The build position of a screen named `name`, or -1.
int ScreenIndex(const std::string& name);
