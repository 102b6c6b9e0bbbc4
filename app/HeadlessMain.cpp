#include "app/HeadlessMain.h"

#include <fstream>
#include <iostream>

#include "app/GameSetup.h"
#include "levels/GameManager.h"
#include "levels/StateDump.h"
#include "platform/core/Log.h"
#include "platform/headless/ScriptDriver.h"
#include "platform/scene/Engine.h"

int RunHeadless(const Options& options) {
    pf::Engine engine({options.seed});
    auto& services = engine.services();
    services.trace->SetWriter([](const std::string& line) { std::cout << line << "\n"; });
    pf::Log::SetQuiet(true);
    pf::Log::SetSink([&](pf::LogLevel level, const std::string& text) {
        services.trace->Emit("log", {{"level", level == pf::LogLevel::Error     ? "error"
                                               : level == pf::LogLevel::Warning ? "warning"
                                                                                : "info"},
                                     {"text", text}});
    });
    if (!SetUpGame(engine, options)) return 1;
    StartFirstScreen(engine, options);

    pf::ScriptDriver driver(engine);
    driver.Register("load", "load FILE", [&](const pf::ScriptDriver::Args& a) {
        pf::ScriptDriver::Count(a, 1, "load FILE");
        if (!GameManager::Instance) throw pf::ScriptError("load FILE: the gameplay screen is not running");
        try {
            LevelLayout layout = LoadLevelFile(a[0]);
            // The screen start runs before the first frame and resets the level flags: let it run first.
            driver.Frames(1);
            GameManager::Instance->PlayLayout(layout);
        } catch (const LevelError& e) {
            throw pf::ScriptError(std::string("load FILE: ") + e.what());
        }
        driver.Frames(1);
    });
    driver.Register("dump", "dump", [&](const pf::ScriptDriver::Args& a) {
        pf::ScriptDriver::Count(a, 0, "dump");
        std::cout << DumpState(engine).dump() << "\n";
    });

    int status;
    if (options.script == "-") {
        status = driver.Run(std::cin, "stdin");
    } else {
        std::ifstream in(options.script);
        if (!in) {
            std::cerr << "plankfall: cannot open script \"" << options.script << "\"\n";
            return 2;
        }
        status = driver.Run(in, options.script);
    }
    std::cout.flush();
    pf::Log::SetSink(nullptr);
    return status;
}
