#pragma once
#include "app/Options.h"

// Runs the game in a window until the player quits; returns the exit status.
int RunWindowed(const Options& options);
