#include "levels/LevelCatalog.h"

#include <filesystem>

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
    static LevelCatalog catalog;
    return catalog;
}
