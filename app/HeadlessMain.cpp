#include "app/HeadlessMain.h"

#include <cstdio>
#include <fstream>
#include <iostream>

#include "app/GameSetup.h"
#include "app/HeadlessMachine.h"
#include "app/StandIns.h"
#include "art/ArtSources.h"
#include "game/Screens.h"
#include "game/StateDump.h"
#include "levels/GameManager.h"
#include "platform/core/JsonLimits.h"
#include "platform/core/Log.h"
#include "platform/headless/ScriptDriver.h"
#include "platform/headless/TraceLog.h"
#include "platform/render/DrawList.h"
#include "platform/scene/Engine.h"
#include "platform/sdl/Screenshot.h"
#include "startup/RunReset.h"
#include "state/GameConstants.h"

namespace {

// One run of the program, from launch to the end of the script, a quit or a restart request.
int RunProgram(const Options& options, HeadlessMachine& machine, std::istream& script,
               const std::string& scriptName, int& line) {
    pf::Engine engine({options.seed});
    auto& services = engine.services();
    services.trace->SetWriter([](const std::string& line) { std::cout << line << "\n"; });
    pf::Log::SetQuiet(true);
    // The sink points into this run's engine: it goes before the engine does, on every way out.
    pf::TraceLog traceLog(*services.trace);
    InstallPreferences(engine, DataDirFor(options));
    if (!ApplyStandIns(engine, options)) return 2;
    machine.ApplyTo(engine);
    if (!SetUpGame(engine, options)) return 1;
    if (!StartFirstScreen(engine, options)) return 2;
    // The first screen is started before the script's first line, so its menu is there to click.
    engine.RunPendingStarts();

    pf::ScriptDriver driver(engine);
    driver.Register("load", "load FILE [daily]", [&](const pf::ScriptDriver::Args& a) {
        if (a.size() == 2 && a[1] != "daily") throw pf::ScriptError("load FILE [daily]: expected \"daily\"");
        if (a.size() != 2) pf::ScriptDriver::Count(a, 1, "load FILE [daily]");
        try {
            LevelLayout layout = LoadLevelFile(a[0]);
            // Before the boot and loading screens have led there, the gameplay screen is loaded at once.
            if (!GameManager::Instance) engine.LoadScreenNow(kGamePlayScreen);
            // The screen start runs before the first frame and resets the level flags: let it run first.
            driver.Frames(1);
            // A daily layout plays with its colours: the flag is set before its pieces are made.
            GameConstants::isDailyLevel = a.size() == 2;
            GameManager::Instance->PlayLayout(layout);
        } catch (const LevelError& e) {
            throw pf::ScriptError(std::string("load FILE: ") + e.what());
        }
        driver.Frames(1);
    });
    driver.Register("screenshot", "screenshot FILE [WxH]", [&](const pf::ScriptDriver::Args& a) {
        if (a.size() != 2) pf::ScriptDriver::Count(a, 1, "screenshot FILE [WxH]");
        int w = 0, h = 0;
        if (a.size() == 2) {
            char x = 0, rest = 0;
            if (std::sscanf(a[1].c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || x != 'x' || w < 16 ||
                h < 16 || w > 4096 || h > 4096)
                throw pf::ScriptError(
                    "screenshot FILE [WxH]: the window size is two whole numbers of 16 to 4096 "
                    "joined by x, such as 450x800");
        }
        std::string error;
        if (!pf::SaveScreenshot(pf::art::Sprites(), pf::BuildDrawList(engine), a[0], error, w, h))
            throw pf::ScriptError("screenshot FILE [WxH]: " + error);
        nlohmann::json fields{{"file", a[0]}};
        if (w) fields["window"] = a[1];
        services.trace->Emit("screenshot", fields);
    });
    driver.Register("dump", "dump", [&](const pf::ScriptDriver::Args& a) {
        pf::ScriptDriver::Count(a, 0, "dump");
        std::cout << pf::JsonText(DumpState(engine)) << "\n";
    });
    driver.Register("standin", "standin NAME JSON", [&](const pf::ScriptDriver::Args& a) {
        if (a.size() < 2) throw pf::ScriptError("standin NAME JSON: expected a stand-in and its settings");
        std::string text;
        for (size_t i = 1; i < a.size(); ++i) text += (i > 1 ? " " : "") + a[i];
        std::string error;
        auto settings = pf::ParseJsonGuarded(text, error, {1 << 16, 8});
        if (!settings || !settings->is_object())
            throw pf::ScriptError("standin NAME JSON: the settings are not a JSON object" +
                                  (error.empty() ? "" : ": " + error));
        ApplyStandIn(services, a[0], *settings);
        services.trace->Emit("standin", {{"name", a[0]}, {"settings", *settings}});
    });

    machine.RegisterCommands(driver, engine);

    machine.restartRequested = false;
    int status = RunScriptLines(driver, machine, script, scriptName, line);
    std::cout.flush();
    return status;
}

}  // namespace

int RunHeadless(const Options& options) {
    // A headless run writes its data folder as it plays: never the player's own save.
    if (const std::string dir = DataDirFor(options); IsWindowSaveDir(dir)) {
        std::cerr << "plankfall: " << dir
                  << " is the window's save folder; a headless run does not write there. Replay a copy of "
                     "it: cp -r "
                  << WindowSaveDir() << " /tmp/plankfall-save && plankfall --headless SCRIPT --data-dir "
                  << "/tmp/plankfall-save\n";
        return 2;
    }
    std::ifstream file;
    if (options.script != "-") {
        file.open(options.script);
        if (!file) {
            std::cerr << "plankfall: cannot open script \"" << options.script << "\"\n";
            return 2;
        }
    }
    std::istream& script = options.script == "-" ? std::cin : file;
    const std::string scriptName = options.script == "-" ? "stdin" : options.script;
    HeadlessMachine machine;
    int line = 0;
    for (;;) {
        int status = RunProgram(options, machine, script, scriptName, line);
        if (status != 0 || !machine.restartRequested) return status;
        // The next run starts as a new process would: the last one's engine is gone, and so is every
        // static value it left behind.
        ResetRunStatics();
    }
}
