// Level layout text: refused with a LevelError or read, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "levels/LevelLayout.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        ParseLevel(std::string(reinterpret_cast<const char*>(data), size), "fuzz.json");
    } catch (const LevelError&) {
    }
    return 0;
}
