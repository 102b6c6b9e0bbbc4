// Saved record text: read into a record or refused with a message, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "state/GameConstants.h"
#include "state/GameConstantsJson.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    GameConstants record;
    std::string error;
    if (GameConstantsFromText(std::string(reinterpret_cast<const char*>(data), size), record, error))
        GameConstantsToText(record);  // what was read can be written again
    return 0;
}
