/*
 * Requests the loading screen by build position, not by name.
 */
#include "startup/StartGame.h"

#include "platform/scene/Engine.h"
#include "startup/ScreenIndex.h"

void StartGame::Start() {
    engine().LoadScreen(kLoadingScreen);
}
