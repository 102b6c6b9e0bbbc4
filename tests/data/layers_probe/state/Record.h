// Probe for the layer check: the lowest game folder reaching up.
#pragma once
#include "levels/GameManager.h"
#include "platform/storage/Preferences.h"
