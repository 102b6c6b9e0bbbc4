// Probe for the layer check: the renderer painting the game's art itself.
#pragma once
#include "art/SpriteArt.h"
#include "platform/render/SpriteSource.h"
