// The debug and error log. Lines go to standard error and to every registered sink (the trace).
#pragma once
#include <functional>
#include <string>

namespace pf {

enum class LogLevel { Info, Warning, Error };

class Log {
  public:
    using Sink = std::function<void(LogLevel, const std::string&)>;
    static void Info(const std::string& text);
    static void Warning(const std::string& text);
    static void Error(const std::string& text);
    static void Write(LogLevel level, const std::string& text);
    // Replaces the extra sink (the trace); pass nullptr to remove it.
    static void SetSink(Sink sink);
    // Standard error output can be silenced (tests, the level checker's quiet mode).
    static void SetQuiet(bool quiet);
};

}  // namespace pf
