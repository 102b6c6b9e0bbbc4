// The whole preference file as found on disk at start: loaded, or moved or copied aside with a log line,
// never a crash; a write after it succeeds and a new start reads what was written.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz/FuzzTrace.h"
#include "platform/storage/FilePreferences.h"

namespace {
// Durability is not what is fuzzed: skipping fsync lets many more files be read per second.
struct NoSync : pf::FileCalls {
    int Fsync(int) override { return 0; }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static NoSync calls;
    fuzzsupport::InstallTraceLog();
    static const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("plankfall-fuzz-store-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "prefs.json", std::ios::binary).write(reinterpret_cast<const char*>(data), size);
    {
        pf::FilePreferences prefs(dir, {.calls = &calls});
        fuzzsupport::Require(prefs.SetString("fuzz", "written"));
    }
    pf::FilePreferences again(dir, {.calls = &calls});
    fuzzsupport::Require(again.GetString("fuzz") == "written");
    return 0;
}
