// The local log of what the outside-service stand-ins were asked to do: one JSON object per line,
// appended to a file in the data directory when one is configured, otherwise kept in memory. Both are
// bounded: a line that would take the file over kRotateBytes first renames it to the one older file
// (kOlderName, replacing the one before) and a new file is started; the lines in memory are kept the same
// way. Safe to call from any thread.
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
    // The lines written while no file was configured (the latest, as many as the file and its older one
    // would hold).
    std::vector<std::string> memoryLines() const;

    static constexpr const char* kFileName = "events.jsonl";
    static constexpr const char* kOlderName = "events.jsonl.1";
    static constexpr size_t kRotateBytes = 1 << 20;

  private:
    mutable std::mutex m_;
    std::string path_, older_;
    std::vector<std::string> memory_, memoryOlder_;
    size_t memoryBytes_ = 0;
    bool failed_ = false;
};

}  // namespace pf
