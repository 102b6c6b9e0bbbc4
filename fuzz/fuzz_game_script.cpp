// A whole script against the whole game, each input a new run of the program from the boot screen: the
// lines run or stop at a ScriptError, never a crash, and the invariants of the record hold afterwards.
// Game time is bounded per input (waits and frames share 20 s), so a long wait costs nothing.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "app/GameSetup.h"
#include "app/HeadlessMachine.h"
#include "fuzz/FuzzTrace.h"
#include "platform/headless/ScriptDriver.h"
#include "platform/scene/Engine.h"
#include "startup/RunReset.h"
#include "state/GameConstants.h"

namespace {
constexpr int kFrameBudget = 20 * 60;
constexpr int kMaxLines = 64;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    pf::Log::SetQuiet(true);
    ResetRunStatics();
    {
        pf::Engine engine({1});
        engine.services().trace->SetWriter(
            [](const std::string& line) { fuzzsupport::traceBytes += line.size(); });
        pf::TraceLog log(*engine.services().trace);
        InstallPreferences(engine, "");  // in memory
        Options options;
        options.assetsDir = PLANKFALL_FUZZ_ASSETS;
        fuzzsupport::Require(SetUpGame(engine, options) && StartFirstScreen(engine, options));
        engine.RunPendingStarts();

        pf::ScriptDriver driver(engine);
        HeadlessMachine machine;
        machine.RegisterCommands(driver, engine);
        int budget = kFrameBudget;
        auto run = [&](int frames) {
            frames = std::min(frames, budget);
            budget -= frames;
            driver.Frames(frames);
        };
        driver.Register("wait", "wait SECONDS", [&](const pf::ScriptDriver::Args& a) {
            pf::ScriptDriver::Count(a, 1, "wait SECONDS");
            double s = pf::ScriptDriver::Number(a, 0, "wait SECONDS");
            if (s < 0 || s > 36000) throw pf::ScriptError("wait SECONDS: out of range");
            run(static_cast<int>(s * 60 + 0.5));
        });
        driver.Register("frames", "frames N", [&](const pf::ScriptDriver::Args& a) {
            pf::ScriptDriver::Count(a, 1, "frames N");
            int n = pf::ScriptDriver::Integer(a, 0, "frames N");
            if (n < 0 || n > 10'000'000) throw pf::ScriptError("frames N: out of range");
            run(n);
        });
        driver.Register("kill", "kill", [&](const pf::ScriptDriver::Args&) { driver.RequestStop(); });

        std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
        std::string line;
        for (int n = 0;
             n < kMaxLines && !driver.stopRequested() && !machine.restartRequested && std::getline(in, line);
             ++n) {
            try {
                driver.RunLine(line);
            } catch (const pf::ScriptError&) {
                break;
            }
        }
        const GameConstants& r = GameConstants::Instance();
        fuzzsupport::Require(r.Coins >= 0 && r.CoinsCurrency >= 0 && r.currentLevelNo >= 1);
    }
    ResetRunStatics();
    return 0;
}
