// The local log of what the outside-service stand-ins were asked to do: one JSON object per line,
// appended to a file in the data directory when one is configured, otherwise kept in memory. The file is
// bounded: a line that would take it over kRotateBytes first renames it to the one older file (kOlderName,
// replacing the one before), and a new file is started. Safe to call from any thread.
#pragma once
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace pf {

class EventLog {
  public:
    // Lines go to this file from now on ("" keeps them in memory). The folder must exist.
    void SetFile(std::string path);
    std::string file() const;
    void Write(const nlohmann::json& line);
    // The lines written while no file was configured.
    std::vector<std::string> memoryLines() const;

    static constexpr const char* kFileName = "events.jsonl";
    static constexpr const char* kOlderName = "events.jsonl.1";
    static constexpr size_t kRotateBytes = 1 << 20;

  private:
    mutable std::mutex m_;
    std::string path_, older_;
    std::vector<std::string> memory_;
    bool failed_ = false;
};

}  // namespace pf
