// Saved record text, loaded as a start of the program loads it: read (members that cannot be read take
// their defaults) or refused with a message, never a crash; and what was loaded is saved as a text that
// the next start reads back whole.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzTrace.h"
#include "platform/lifecycle/Lifecycle.h"
#include "platform/storage/MemoryPreferences.h"
#include "state/GameConstants.h"
#include "state/GameConstantsJson.h"
#include "state/SaveDataProgress.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::InstallTraceLog();
    pf::MemoryPreferences store;
    pf::Lifecycle life;
    store.SetString(SaveDataProgress::kKey, std::string(reinterpret_cast<const char*>(data), size));
    SaveDataProgress::ResetRun();
    GameConstants::ResetInstance();
    SaveDataProgress::Bind(store, life);
    SaveDataProgress::LoadData();

    life.quitting.Raise();
    const std::string saved = store.GetString(SaveDataProgress::kKey);
    GameConstants back;
    std::string error;
    std::vector<std::string> skipped;
    fuzzsupport::Require(GameConstantsFromText(saved, back, error, &skipped));
    fuzzsupport::Require(skipped.empty());
    fuzzsupport::Require(back == GameConstants::Instance());
    return 0;
}
