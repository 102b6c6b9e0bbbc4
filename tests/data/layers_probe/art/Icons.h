// Probe for the layer check: the art library reaching into the game and into SDL.
#pragma once
#include <SDL_image.h>

#include "board/Screw.h"
#include "platform/render/RgbaImage.h"
