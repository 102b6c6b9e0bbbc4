#include "platform/services/EventLog.h"

#include <filesystem>

#include "platform/core/JsonLimits.h"
#include "platform/core/Log.h"
#include "platform/storage/DataFiles.h"

namespace pf {

void EventLog::SetFile(std::string path) {
    std::lock_guard lock(m_);
    path_ = std::move(path);
    older_ =
        path_.empty() ? std::string() : (std::filesystem::path(path_).parent_path() / kOlderName).string();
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
        if (!memory_.empty() && memoryBytes_ + text.size() + 1 > kRotateBytes) {
            memoryOlder_ = std::move(memory_);
            memory_.clear();
            memoryBytes_ = 0;
        }
        memoryBytes_ += text.size() + 1;
        memory_.push_back(std::move(text));
        return;
    }
    text += '\n';
    std::string error;
    FileAppend result = AppendToFile(path_, text, kRotateBytes, older_, error);
    if (result == FileAppend::Done) return;
    // A named pipe, a device or a folder at the name: kept aside, and the log goes on in a new file.
    std::string asideError;
    std::optional<std::string> aside;
    if (result == FileAppend::NotRegular) aside = MoveAside(path_, asideError);
    if (aside && AppendToFile(path_, text, kRotateBytes, older_, error) == FileAppend::Done) {
        const std::string path = path_;
        lock.unlock();
        Log::Error("Event log: " + path + " was not a regular file; kept as " + *aside);
        return;
    }
    if (failed_) return;
    // Said once: a log that cannot be written must not flood the debug log as well.
    failed_ = true;
    const std::string path = path_;
    lock.unlock();
    Log::Warning("Event log: cannot write to " + path + ": " + error);
}

std::vector<std::string> EventLog::memoryLines() const {
    std::lock_guard lock(m_);
    std::vector<std::string> lines = memoryOlder_;
    lines.insert(lines.end(), memory_.begin(), memory_.end());
    return lines;
}

}  // namespace pf
