// The three screens in build order and the builders of the first two: the boot screen (the long-lived
// services and StartGame) and the loading screen (background, title, the timed bar, the no-internet
// panel). The gameplay screen's builder lives with its panels (screens/GamePlayScreen.h).
#pragma once
#include <string>

namespace pf {
class Engine;
}

constexpr int kBootScreen = 0;
constexpr int kLoadingScreen = 1;
constexpr int kGamePlayScreen = 2;
constexpr const char* kBootScreenName = "Boot";
constexpr const char* kLoadingScreenName = "Loading";
constexpr const char* kGamePlayScreenName = "GamePlay";

void BuildBootScreen(pf::Engine& engine);
void BuildLoadingScreen(pf::Engine& engine);
// Registers the three screens under their positions and names.
void RegisterGameScreens(pf::Engine& engine);
// The build position of a screen named `name`, or -1.
int ScreenIndex(const std::string& name);
