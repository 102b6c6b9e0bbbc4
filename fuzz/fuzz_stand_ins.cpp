// The --stand-ins settings file: applied, or refused with a log line, never a crash.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/Options.h"
#include "app/StandIns.h"
#include "fuzz/FuzzTrace.h"
#include "platform/scene/Engine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static pf::Engine engine;
    static pf::TraceLog log(*engine.services().trace);
    // The process id in the name keeps fuzzers running side by side from writing each other's
    // file. The path is built once, and the same file is rewritten for the next input.
    static const std::string file =
        (std::filesystem::temp_directory_path() / ("plankfall-fuzz-standins-" + std::to_string(::getpid())))
            .string();
    static bool quiet = [] {
        engine.services().trace->SetWriter(
            [](const std::string& line) { fuzzsupport::traceBytes += line.size(); });
        pf::Log::SetQuiet(true);
        return true;
    }();
    (void)quiet;
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file, so ApplyStandIns can read the whole input. Truncating removes the tail a longer
    // earlier input would leave.
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), size);
    Options options;
    options.standInsFile = file;
    ApplyStandIns(engine, options);
    return 0;
}
