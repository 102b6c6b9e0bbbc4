// Probe for the layer check: the board calling up into the screen controller directly instead of through
// its own interface.
#pragma once
#include "screens/UIManager.h"
