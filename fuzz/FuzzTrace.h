// What every fuzz target installs first, as the headless program does: log lines go into a trace whose
// writer turns each into JSON text. A log line that quotes hostile bytes is then written, not dropped.
#pragma once
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/headless/TraceLog.h"

namespace fuzzsupport {

// Bytes the writers were given; the text itself is not kept.
inline size_t traceBytes = 0;

// The trace of targets that run no engine.
inline pf::Trace& StandaloneTrace() {
    static pf::Trace trace;
    static bool once = [] {
        trace.SetWriter([](const std::string& line) { traceBytes += line.size(); });
        pf::Log::SetQuiet(true);
        return true;
    }();
    (void)once;
    return trace;
}

// Installs the sink for the life of the target.
inline void InstallTraceLog() {
    static pf::TraceLog log(StandaloneTrace());
}

// Stops the fuzzer on a broken promise, with the input that broke it saved.
inline void Require(bool holds) {
    if (!holds) __builtin_trap();
}

}  // namespace fuzzsupport
