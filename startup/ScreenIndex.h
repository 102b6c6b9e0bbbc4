// The three screens of the program in build order: their positions and names, stated once. The builders
// are registered under them by the composition root (game/Screens.h).
#pragma once

constexpr int kBootScreen = 0;
constexpr int kLoadingScreen = 1;
constexpr int kGamePlayScreen = 2;
constexpr const char* kBootScreenName = "Boot";
constexpr const char* kLoadingScreenName = "Loading";
constexpr const char* kGamePlayScreenName = "GamePlay";
