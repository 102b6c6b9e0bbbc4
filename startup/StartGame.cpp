#include "startup/StartGame.h"

#include "platform/scene/Engine.h"
#include "startup/Screens.h"

void StartGame::Start() {
    engine().LoadScreen(kLoadingScreen);
}
