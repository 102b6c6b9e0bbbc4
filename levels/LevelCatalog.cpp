#include "levels/LevelCatalog.h"

#include <filesystem>
#include <future>

#include "platform/core/Background.h"
#include "platform/core/Log.h"

namespace {
std::future<LevelCatalog>& Pending() {
    static std::future<LevelCatalog> pending;
    return pending;
}
LevelCatalog& Installed() {
    static LevelCatalog catalog;
    return catalog;
}
}  // namespace

LevelCatalog LevelCatalog::LoadFrom(const std::string& dir) {
    LevelCatalog c;
    auto folder = [&](const char* name) {
        std::string path = (std::filesystem::path(dir) / name).string();
        if (!std::filesystem::is_directory(path)) return std::vector<Layout>{};
        return LoadLevelFolder(path);
    };
    c.easyParts = folder("easy");
    c.hardParts = folder("hard");
    c.cageLevel = folder("cage");
    c.dailyLevel = folder("daily");
    return c;
}

LevelCatalog& LevelCatalog::Current() {
    if (Pending().valid()) {
        std::string error;
        if (!FinishBackgroundLoad(error)) pf::Log::Error("Level content refused: " + error);
    }
    return Installed();
}

void LevelCatalog::LoadInBackground(const std::string& levelsDir) {
    Pending() = pf::RunInBackground([levelsDir] { return LoadFrom(levelsDir); });
}

bool LevelCatalog::FinishBackgroundLoad(std::string& error) {
    if (!Pending().valid()) return true;
    try {
        Installed() = Pending().get();
    } catch (const LevelError& e) {
        error = e.what();
        Installed() = LevelCatalog();
        return false;
    }
    return true;
}
