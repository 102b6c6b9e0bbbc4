/*
 * Sends each message to stderr and to an optional sink, with one mutex guarding both outputs and
 * the settings. The state sits in function statics, built on first use, so logging works even
 * during static initialisation.
 */
#include "platform/core/Log.h"

#include <cstdio>
#include <mutex>

namespace pf {
namespace {
std::mutex& LogMutex() {
    static std::mutex m;
    return m;
}
Log::Sink& CurrentSink() {
    static Log::Sink sink;
    return sink;
}
bool& Quiet() {
    static bool quiet = false;
    return quiet;
}
}  // namespace

void Log::Info(const std::string& text) {
    Write(LogLevel::Info, text);
}
void Log::Warning(const std::string& text) {
    Write(LogLevel::Warning, text);
}
void Log::Error(const std::string& text) {
    Write(LogLevel::Error, text);
}

void Log::Write(LogLevel level, const std::string& text) {
    std::lock_guard lock(LogMutex());
    if (!Quiet()) {
        const char* tag = level == LogLevel::Error     ? "error"
                          : level == LogLevel::Warning ? "warning"
                                                       : "info";
        std::fprintf(stderr, "[%s] %s\n", tag, text.c_str());
    }
    // Quiet does not affect the sink. It runs with the mutex held, so it must not call Log itself:
    // the mutex is not recursive.
    if (CurrentSink()) CurrentSink()(level, text);
}

void Log::SetSink(Sink sink) {
    std::lock_guard lock(LogMutex());
    CurrentSink() = std::move(sink);
}

void Log::SetQuiet(bool quiet) {
    std::lock_guard lock(LogMutex());
    Quiet() = quiet;
}

}  // namespace pf
