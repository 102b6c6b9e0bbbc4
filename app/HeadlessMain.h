#pragma once
#include "app/Options.h"

// Runs the game with no window, driven by a script; returns the exit status.
int RunHeadless(const Options& options);
