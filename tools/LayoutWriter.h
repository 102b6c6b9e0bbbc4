// Writes a level layout as the readable JSON the loader reads (docs/levels.md): one line per plank, hole
// and screw, numbers rounded to 1e-4, fields left out where they hold their defaults.
#pragma once
#include <string>

#include "levels/LevelLayout.h"

std::string LayoutJsonText(const LevelLayout& layout);
