// Level layout text: refused with a LevelError or read, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzTrace.h"
#include "levels/LevelLayout.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::InstallTraceLog();
    try {
        ParseLevel(std::string(reinterpret_cast<const char*>(data), size), "fuzz.json");
    } catch (const LevelError& e) {
        pf::Log::Error(std::string("Level content refused: ") + e.what());  // as the program reports it
    }
    return 0;
}
