#include "platform/time/StandInCalendarClock.h"

#include <cmath>

#include "platform/core/Log.h"

namespace pf {

StandInCalendarClock::StandInCalendarClock() {
    SystemCalendarClock machine;
    UtcTime now = machine.UtcNow();
    offset_ = machine.UtcOffset(now);
    base_ = LocalTime{(now + offset_).time_since_epoch()};
}

std::chrono::milliseconds StandInCalendarClock::Elapsed() const {
    if (!clock_) return std::chrono::milliseconds{0};
    return std::chrono::milliseconds{std::llround((clock_->realTime() - baseReal_) * 1000.0)};
}

void StandInCalendarClock::Follow(const Clock* clock) {
    base_ += Elapsed();
    clock_ = clock;
    baseReal_ = clock ? clock->realTime() : 0;
}

void StandInCalendarClock::Set(LocalTime now) {
    base_ = now;
    baseReal_ = clock_ ? clock_->realTime() : 0;
}

UtcTime StandInCalendarClock::UtcNow() const {
    return UtcTime{(base_ + Elapsed()).time_since_epoch() - offset_};
}

void StandInCalendarClock::Configure(const nlohmann::json& config) {
    if (!config.is_object()) {
        Log::Warning("Stand-in clock: settings are not an object; ignored");
        return;
    }
    if (auto it = config.find("utcOffsetMinutes"); it != config.end()) {
        // Real offsets lie between -12:00 and +14:00.
        if (it->is_number_integer() && *it >= -12 * 60 && *it <= 14 * 60)
            offset_ = std::chrono::minutes{it->get<int>()};
        else
            Log::Warning("Stand-in clock: utcOffsetMinutes must be a whole number from -720 to 840; ignored");
    }
    if (auto it = config.find("now"); it != config.end()) {
        std::optional<LocalTime> now =
            it->is_string() ? ParseLocalTime(it->get<std::string>()) : std::nullopt;
        if (now)
            Set(*now);
        else
            Log::Warning("Stand-in clock: \"now\" must read like 2024-02-29T09:30:00; ignored");
    }
}

}  // namespace pf
