// The program in a web page: the window build's game with its frames called by the browser, the
// browser's device and storage in place (platform/web), and the page told when a run ends.
#pragma once
#include "app/Options.h"

// Starts the game in the page and returns at once; the browser calls its frames from then on.
int RunInPage(const Options& options);
// The headless driver in the page: runs the script to its end, then tells the page the status.
int RunHeadlessInPage(const Options& options);
