/*
 * Appends JSON lines to the configured file, or to memory while the path is empty; one mutex
 * guards the path, the lines and the failure flag.
 */
#include "platform/services/EventLog.h"

#include <fstream>

#include "platform/core/JsonLimits.h"
#include "platform/core/Log.h"

namespace pf {

void EventLog::SetFile(std::string path) {
    std::lock_guard lock(m_);
    path_ = std::move(path);
    // A new path gets its own single warning.
    failed_ = false;
}

std::string EventLog::file() const {
    std::lock_guard lock(m_);
    return path_;
}

void EventLog::Write(const nlohmann::json& line) {
    std::string text = JsonText(line);
    std::unique_lock lock(m_);
    if (path_.empty()) {
        memory_.push_back(std::move(text));
        return;
    }
    // Opened anew for each line, so a changed path takes effect at the next write.
    std::ofstream out(path_, std::ios::app);
    out << text << '\n';
    out.flush();
    if (out || failed_) return;
    // Said once: a log that cannot be written must not flood the debug log as well.
    failed_ = true;
    std::string path = path_;
    // The warning is logged from a copy of the path, outside the lock.
    lock.unlock();
    Log::Warning("Event log: cannot write to " + path);
}

std::vector<std::string> EventLog::memoryLines() const {
    std::lock_guard lock(m_);
    return memory_;
}

}  // namespace pf
