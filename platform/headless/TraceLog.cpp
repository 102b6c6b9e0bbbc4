/*
 * Forwards log lines to a trace for as long as the object lives.
 */
#include "platform/headless/TraceLog.h"

#include "platform/core/Log.h"
#include "platform/core/Trace.h"

namespace pf {

TraceLog::TraceLog(Trace& trace) {
    // The sink holds a reference, so the trace must outlive this object.
    Log::SetSink([&trace](LogLevel level, const std::string& text) {
        trace.Emit("log", {{"level", level == LogLevel::Error     ? "error"
                                     : level == LogLevel::Warning ? "warning"
                                                                  : "info"},
                           {"text", text}});
    });
}

TraceLog::~TraceLog() {
    Log::SetSink(nullptr);
}

}  // namespace pf
