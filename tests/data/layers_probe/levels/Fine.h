// Probe for the layer check: nothing wrong here.
#pragma once
#include <vector>

#include "board/Controller.h"
#include "levels/LevelData.h"
#include "platform/core/Log.h"
