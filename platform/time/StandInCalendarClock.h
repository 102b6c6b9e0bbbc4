// Calendar clock stand-in: a local date and time that is set (configuration, the headless `clock`
// command) and then runs on with the real time of the frames of the engine it follows, so a headless run
// that waits an hour sees an hour pass and two runs of the same script see the same dates. The UTC
// offset is fixed (configurable), optionally with daylight-saving changes at given instants. Until set,
// it starts from the machine's local time and offset.
#pragma once
#include <nlohmann/json.hpp>
#include <vector>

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
    // The offset before any change; the local time reading stays.
    void SetUtcOffset(std::chrono::seconds offset);
    // From the instant `at` (UTC) on, the offset is `offset` (a daylight-saving change).
    void AddOffsetChange(UtcTime at, std::chrono::seconds offset);
    // Jumps ahead (or back) without running frames.
    void Advance(std::chrono::milliseconds by) { baseUtc_ += by; }
    // {"now": "2024-02-29T09:30:00", "utcOffsetMinutes": 60, "language": "de",
    //  "offsetChanges": [{"utc": "2024-03-31T01:00:00", "utcOffsetMinutes": 120}]};
    // a refused member is logged and ignored.
    void Configure(const nlohmann::json& config);

    UtcTime UtcNow() const override;
    std::chrono::seconds UtcOffset(UtcTime at) const override;
    // The offset before any change.
    std::chrono::seconds utcOffset() const { return offset_; }

  private:
    struct Change {
        UtcTime at;
        std::chrono::seconds offset;
    };
    std::chrono::milliseconds Elapsed() const;
    const Clock* clock_ = nullptr;
    UtcTime baseUtc_{};
    double baseReal_ = 0;  // the followed clock's real time when baseUtc_ was set
    std::chrono::seconds offset_{0};
    std::vector<Change> changes_;  // by instant
};

}  // namespace pf
