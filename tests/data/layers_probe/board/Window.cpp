// Probe for the layer check: a game folder drawing through SDL and the backend.
#include <SDL.h>

#include "platform/scene/Engine.h"
#include "platform/sdl/SdlRenderer.h"
#include "state/GameConstants.h"
