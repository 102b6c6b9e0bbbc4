// Headless script lines: run or refused with a ScriptError, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzTrace.h"
#include "platform/headless/ScriptDriver.h"
#include "platform/scene/Engine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static pf::Engine engine;
    static pf::TraceLog log(*engine.services().trace);
    static pf::ScriptDriver driver(engine);
    static bool quiet = [] {
        engine.services().trace->SetWriter(
            [](const std::string& line) { fuzzsupport::traceBytes += line.size(); });
        pf::Log::SetQuiet(true);
        return true;
    }();
    (void)quiet;
    std::string line(reinterpret_cast<const char*>(data), size);
    // Long waits only cost time; the parser is what is under test. The words are the driver's own, so a
    // line that starts with other white space is skipped too.
    auto words = pf::ScriptDriver::Words(line);
    if (!words.empty() && (words[0] == "wait" || words[0] == "frames")) return 0;
    try {
        driver.RunLine(line);
    } catch (const pf::ScriptError&) {
    }
    return 0;
}
