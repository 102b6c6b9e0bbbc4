// The trace: one JSON object per observable event (sounds, haptics, moves, panels, analytics, ads...),
// written as JSON lines by whatever writer the program installs (the headless driver, a test, a file).
// Safe to call from any thread; each line carries the frame and game time of the engine that emits it.
#pragma once
#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace pf {

class Clock;

class Trace {
  public:
    using Writer = std::function<void(const std::string& line)>;
    void SetWriter(Writer w) {
        std::lock_guard lock(m_);
        writer_ = std::move(w);
    }
    void SetClock(const Clock* clock) { clock_ = clock; }
    // Keeps the last lines in memory as well (tests read them).
    void SetRecording(bool on) {
        std::lock_guard lock(m_);
        recording_ = on;
    }
    // `event` names the kind ("sound", "haptic", "screw_lifted", ...); fields are merged in.
    void Emit(const std::string& event, nlohmann::json fields = nlohmann::json::object());
    std::vector<nlohmann::json> Recorded() const {
        std::lock_guard lock(m_);
        return recorded_;
    }
    void ClearRecorded() {
        std::lock_guard lock(m_);
        recorded_.clear();
    }

  private:
    mutable std::mutex m_;
    Writer writer_;
    const Clock* clock_ = nullptr;
    bool recording_ = false;
    std::vector<nlohmann::json> recorded_;
};

}  // namespace pf
