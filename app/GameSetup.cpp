/*
 * Prepares the engine for play: finds the assets, loads the levels, registers the screens, starts
 * the first one and chooses where preferences are kept. SetUpGame comes before StartFirstScreen,
 * which needs the registered screens. When the levels are left to a worker, SetUpGame returns true
 * before they are known to be good; LevelsReady can be polled, and FinishLevels gives the verdict.
 */
#include "app/GameSetup.h"

#include <cstdlib>
#include <filesystem>

#include "app/CheckerPartSearch.h"
#include "game/Screens.h"
#include "levels/LevelCatalog.h"
#include "platform/core/Log.h"
#include "platform/scene/Engine.h"
#include "platform/sdl/SdlBasePath.h"
#include "platform/services/StandInReviewService.h"
#include "platform/services/StandInReviewSheet.h"
#include "platform/storage/FilePreferences.h"

std::string FindAssetsDir(const std::string& programDir) {
    // An empty base would turn both candidates into paths relative to the working directory.
    if (programDir.empty()) return "";
    const std::filesystem::path base(programDir);
    for (const auto& candidate : {base / "assets", base / ".." / "share" / "plankfall" / "assets"}) {
        std::error_code ec;
        // With the error code, a folder that is missing or cannot be read counts as not found
        // instead of throwing, and the next candidate is tried. For a program in /opt/g/bin the
        // second one comes out as /opt/g/share/plankfall/assets.
        if (std::filesystem::is_directory(candidate / "levels", ec))
            return candidate.lexically_normal().string();
    }
    return "";
}

bool SetUpGame(pf::Engine& engine, const Options& options, bool levelsLater) {
    std::string assets = options.assetsDir;
    if (assets.empty()) {
        assets = FindAssetsDir(pf::SdlBasePath());
        if (assets.empty()) {
            pf::Log::Error("No assets folder beside the program or in its install layout (give --assets)");
            return false;
        }
    }
    const std::string levels = (std::filesystem::path(assets) / "levels").string();
    if (levelsLater) {
        LevelCatalog::LoadInBackground(levels);
    } else {
        try {
            // If LoadFrom throws, the assignment never happens and the current catalog stays as it
            // was.
            LevelCatalog::Current() = LevelCatalog::LoadFrom(levels);
        } catch (const LevelError& e) {
            pf::Log::Error(std::string("Level content refused: ") + e.what());
            return false;
        }
    }
    RegisterGameScreens(engine);
    InstallCheckerPartSearch();
    // The store's review sheet of the stand-in, drawn over every screen while it is open.
    if (auto* review = dynamic_cast<pf::StandInReviewService*>(engine.services().review))
        pf::InstallReviewSheet(engine, *review, {"Plankfall", "screw/1"});
    return true;
}

bool LevelsReady() {
    return LevelCatalog::BackgroundLoadReady();
}

bool FinishLevels() {
    std::string error;
    if (LevelCatalog::FinishBackgroundLoad(error)) return true;
    pf::Log::Error("Level content refused: " + error);
    return false;
}

bool StartFirstScreen(pf::Engine& engine, const Options& options) {
    int index = options.startScreen.empty() ? kBootScreen : ScreenIndex(options.startScreen);
    if (index < 0) {
        pf::Log::Error("No screen named \"" + options.startScreen + "\" (Boot, Loading, GamePlay)");
        return false;
    }
    engine.LoadScreenNow(index);
    return true;
}

namespace {
// `folder` under $XDG_DATA_HOME (taken only when absolute, with `anyXdg` whenever it is not empty), else
// under $HOME/.local/share; "" when neither variable is set.
std::string UnderDataHome(const std::filesystem::path& folder, bool anyXdg) {
    // With XDG_DATA_HOME set to "data", the headless folder falls through to HOME, while the
    // window folder becomes data/plankfall/plankfall.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && (anyXdg || *xdg == '/')) return (std::filesystem::path(xdg) / folder).string();
    const char* home = std::getenv("HOME");
    if (home && *home) return (std::filesystem::path(home) / ".local" / "share" / folder).string();
    return "";
}
}  // namespace

std::string DefaultDataDir() {
    return UnderDataHome("plankfall-headless", false);
}

std::string WindowSaveDir() {
    // As SDL_GetPrefPath("plankfall", "plankfall") names it on Linux, without making the folder.
    return UnderDataHome(std::filesystem::path("plankfall") / "plankfall", true);
}

bool IsWindowSaveDir(const std::string& dir) {
    const std::string save = WindowSaveDir();
    if (dir.empty() || save.empty()) return false;
    std::error_code ec;
    // Compares the folders themselves, so a link to the save folder matches too. A missing path
    // gives false here and is left to the comparison below.
    if (std::filesystem::equivalent(dir, save, ec)) return true;
    // Neither need exist yet: the same path once made absolute and normal, trailing separator or not.
    auto normal = [](const std::string& p) {
        std::error_code e;
        std::filesystem::path n = std::filesystem::weakly_canonical(std::filesystem::absolute(p, e), e);
        // An empty result means the path could not be resolved; the purely textual form stands in
        // for it.
        if (n.empty()) n = std::filesystem::path(p).lexically_normal();
        // A trailing separator leaves an empty file name: "/a/b/" becomes "/a/b", so both
        // spellings compare equal.
        if (!n.has_filename()) n = n.parent_path();
        return n;
    };
    return normal(dir) == normal(save);
}

std::string DataDirFor(const Options& options) {
    // A --data-dir given as empty text stays empty rather than taking the default, which leads
    // InstallPreferences to its in-memory case.
    return options.dataDir ? *options.dataDir : DefaultDataDir();
}

void InstallPreferences(pf::Engine& engine, const std::string& dir) {
    pf::Services& services = engine.services();
    services.SetDataDir(dir);
    if (dir.empty()) {
        pf::Log::Error("No data folder (give --data-dir): progress is kept in memory and lost at exit");
        return;
    }
    services.ownPrefs = std::make_unique<pf::FilePreferences>(dir);
    // The plain pointer refers to the store owned beside it, so the two must be replaced together.
    services.prefs = services.ownPrefs.get();
    pf::FilePreferencesOptions defaults;
    defaults.fileName = "default_prefs.json";
    services.ownDefaultPrefs = std::make_unique<pf::FilePreferences>(dir, defaults);
    services.defaultPrefs = services.ownDefaultPrefs.get();
}
