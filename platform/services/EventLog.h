// The local log of what the outside-service stand-ins were asked to do: one JSON object per line,
// appended to a file in the data directory when one is configured, otherwise kept in memory.
// Safe to call from any thread.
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

  private:
    mutable std::mutex m_;
    std::string path_;
    std::vector<std::string> memory_;
    bool failed_ = false;
};

}  // namespace pf
