#include "app/GameSetup.h"

#include <filesystem>

#include "levels/LevelCatalog.h"
#include "platform/core/Log.h"
#include "platform/scene/Engine.h"
#include "screens/GamePlayScreen.h"

bool SetUpGame(pf::Engine& engine, const Options& options) {
    try {
        LevelCatalog::Current() = LevelCatalog::LoadFrom((std::filesystem::path(options.assetsDir) / "levels").string());
    } catch (const LevelError& e) {
        pf::Log::Error(std::string("Level content refused: ") + e.what());
        return false;
    }
    engine.RegisterScreen(2, "GamePlay", [](pf::Engine& e) { BuildGamePlayScreen(e); });
    return true;
}

void StartFirstScreen(pf::Engine& engine, const Options&) { engine.LoadScreenNow(2); }
