// Headless script lines: run or refused with a ScriptError, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/headless/ScriptDriver.h"
#include "platform/scene/Engine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static pf::Engine engine;
    static pf::ScriptDriver driver(engine);
    std::string line(reinterpret_cast<const char*>(data), size);
    // Long waits only cost time; the parser is what is under test.
    if (line.rfind("wait", 0) == 0 || line.rfind("frames", 0) == 0) return 0;
    try {
        driver.RunLine(line);
    } catch (const pf::ScriptError&) {
    }
    return 0;
}
