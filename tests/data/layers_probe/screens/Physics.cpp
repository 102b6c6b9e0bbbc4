// Probe for the layer check: a game folder using the physics library directly.
#include <box2d/box2d.h>

#include "board/Controller.h"
#include "platform/headless/ScriptDriver.h"
