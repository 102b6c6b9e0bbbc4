// Calendar clock stand-in: a local date and time that is set (configuration, the headless `clock`
// command) and then runs on with the real time of the frames of the engine it follows, so a headless run
// that waits an hour sees an hour pass and two runs of the same script see the same dates. The UTC
// offset is fixed (configurable). Until set, it starts from the machine's local time and offset.
#pragma once
#include <nlohmann/json.hpp>

#include "platform/time/CalendarClock.h"
#include "platform/time/Clock.h"

namespace pf {

class StandInCalendarClock : public ICalendarClock {
  public:
    StandInCalendarClock();
    // The frames whose real time moves this clock on (none: it stands still).
    void Follow(const Clock* clock);
    // From now on the local time reads `now` and runs on from there.
    void Set(LocalTime now);
    void SetUtcOffset(std::chrono::seconds offset) { offset_ = offset; }
    // Jumps ahead (or back) without running frames.
    void Advance(std::chrono::milliseconds by) { base_ += by; }
    // {"now": "2024-02-29T09:30:00", "utcOffsetMinutes": 60}; a refused member is logged and ignored.
    void Configure(const nlohmann::json& config);

    UtcTime UtcNow() const override;
    std::chrono::seconds UtcOffset(UtcTime) const override { return offset_; }
    std::chrono::seconds utcOffset() const { return offset_; }

  private:
    std::chrono::milliseconds Elapsed() const;
    const Clock* clock_ = nullptr;
    LocalTime base_{};
    double baseReal_ = 0;  // the followed clock's real time when base_ was set
    std::chrono::seconds offset_{0};
};

}  // namespace pf
