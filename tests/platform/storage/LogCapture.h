// Collects log lines for the life of a test and keeps them off standard error.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Log.h"

namespace pftest {

class LogCapture {
  public:
    LogCapture() {
        pf::Log::SetQuiet(true);
        // The sink holds a pointer to this object, so the capture must stay at one address until
        // the destructor takes the sink out.
        pf::Log::SetSink(
            [this](pf::LogLevel level, const std::string& text) { lines.emplace_back(level, text); });
    }
    // Quiet mode is switched off, not put back to an earlier setting.
    ~LogCapture() {
        pf::Log::SetSink(nullptr);
        pf::Log::SetQuiet(false);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // The level must match exactly and the text may occur anywhere in the line.
    bool Has(pf::LogLevel level, const std::string& part) const {
        for (auto& [l, t] : lines)
            if (l == level && t.find(part) != std::string::npos) return true;
        return false;
    }
    bool AnyErrors() const {
        for (auto& [l, t] : lines)
            if (l == pf::LogLevel::Error) return true;
        return false;
    }
    std::string All() const {
        std::string all;
        for (auto& [l, t] : lines) all += t + "\n";
        return all;
    }

    // Public so that a test can clear it between setup and the step it checks.
    std::vector<std::pair<pf::LogLevel, std::string>> lines;
};

}  // namespace pftest
