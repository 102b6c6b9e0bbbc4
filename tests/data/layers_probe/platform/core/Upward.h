// Probe for the layer check: the engine reaching up into the game.
#pragma once
#include <string>

#include "board/Controller.h"
#include "platform/core/Log.h"
