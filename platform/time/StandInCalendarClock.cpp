/*
 * Computes the time as a base instant plus the real time the followed clock has run since that
 * base was taken. baseUtc_ and baseReal_ therefore belong together, and Set and Follow renew both
 * at once. Changing the offsets keeps the local reading and moves the UTC instant beneath it
 * instead. Configure feeds settings through these same methods, with the offsets before the time.
 */
#include "platform/time/StandInCalendarClock.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"

namespace pf {

namespace {
// Real offsets lie between -12:00 and +14:00.
bool OffsetMinutes(const nlohmann::json& value, std::chrono::seconds& out) {
    // Both ends of the range are allowed. The range is tested on the JSON value, before it is
    // narrowed to int.
    if (!value.is_number_integer() || value < -12 * 60 || value > 14 * 60) return false;
    out = std::chrono::minutes{value.get<int>()};
    return true;
}
}  // namespace

// The machine is read once: its offset now becomes the fixed offset, without its later
// daylight-saving changes. Its language is not taken over.
StandInCalendarClock::StandInCalendarClock() {
    SystemCalendarClock machine;
    baseUtc_ = machine.UtcNow();
    offset_ = machine.UtcOffset(baseUtc_);
}

std::chrono::milliseconds StandInCalendarClock::Elapsed() const {
    if (!clock_) return std::chrono::milliseconds{0};
    // Worked out from the base each time instead of summed per frame, so rounding to milliseconds
    // does not build up.
    return std::chrono::milliseconds{std::llround((clock_->realTime() - baseReal_) * 1000.0)};
}

void StandInCalendarClock::Follow(const Clock* clock) {
    // Time run under the old clock is banked before the switch. If that clock ran 12 s since the
    // base and the new one stands at 3 s, the base moves on 12 s and counting resumes from 3, so
    // the reading does not jump.
    baseUtc_ += Elapsed();
    clock_ = clock;
    baseReal_ = clock ? clock->realTime() : 0;
}

void StandInCalendarClock::Set(LocalTime now) {
    // The conversion uses the offsets in force at this moment, so a later change of offset has to
    // set the reading again.
    baseUtc_ = ToUtc(now);
    baseReal_ = clock_ ? clock_->realTime() : 0;
}

void StandInCalendarClock::SetUtcOffset(std::chrono::seconds offset) {
    // The reading is taken before the offset changes. With no changes listed, 09:30 at +60 minutes
    // is 08:30 UTC; after switching to +120 it is still 09:30, now 07:30 UTC.
    LocalTime reading = Now();
    offset_ = offset;
    Set(reading);
}

void StandInCalendarClock::AddOffsetChange(UtcTime at, std::chrono::seconds offset) {
    LocalTime reading = Now();
    changes_.push_back({at, offset});
    // UtcOffset needs the list in order of time. The stable sort keeps changes at the same instant
    // in the order they were added, so the last one added wins.
    std::stable_sort(changes_.begin(), changes_.end(),
                     [](const Change& a, const Change& b) { return a.at < b.at; });
    Set(reading);
}

UtcTime StandInCalendarClock::UtcNow() const {
    return baseUtc_ + Elapsed();
}

std::chrono::seconds StandInCalendarClock::UtcOffset(UtcTime at) const {
    // Starts from the base offset and lets each change reached by then replace it; the latest one
    // remains.
    std::chrono::seconds offset = offset_;
    for (const Change& c : changes_)
        if (c.at <= at) offset = c.offset;
    return offset;
}

void StandInCalendarClock::Configure(const nlohmann::json& config) {
    if (!config.is_object()) {
        Log::Warning("Stand-in clock: settings are not an object; ignored");
        return;
    }
    if (auto it = config.find("utcOffsetMinutes"); it != config.end()) {
        std::chrono::seconds offset{};
        if (OffsetMinutes(*it, offset))
            SetUtcOffset(offset);
        else
            Log::Warning("Stand-in clock: utcOffsetMinutes must be a whole number from -720 to 840; ignored");
    }
    if (auto it = config.find("offsetChanges"); it != config.end()) {
        if (!it->is_array()) {
            Log::Warning("Stand-in clock: offsetChanges must be a list; ignored");
        } else {
            // Each entry is judged by itself, so a refused one does not stop the others.
            for (const auto& change : *it) {
                std::optional<LocalTime> at;
                std::chrono::seconds offset{};
                // The key is tested before it is read, because operator[] on a const JSON object
                // requires the key to exist.
                if (change.is_object() && change.contains("utc") && change["utc"].is_string())
                    at = ParseLocalTime(change["utc"].get<std::string>());
                // The text was parsed as a local time but means UTC, so its count since the epoch
                // is taken over with no offset applied.
                if (at && change.contains("utcOffsetMinutes") &&
                    OffsetMinutes(change["utcOffsetMinutes"], offset))
                    AddOffsetChange(UtcTime{at->time_since_epoch()}, offset);
                else
                    Log::Warning(
                        "Stand-in clock: an offset change must read like {\"utc\": "
                        "\"2024-03-31T01:00:00\", \"utcOffsetMinutes\": 120}; ignored");
            }
        }
    }
    if (auto it = config.find("language"); it != config.end()) {
        if (it->is_string() && it->get<std::string>().size() >= 2)
            SetLanguage(it->get<std::string>());
        else
            Log::Warning("Stand-in clock: language must be a code such as \"de\"; ignored");
    }
    // Handled last, so the given local time is converted with the offsets set above.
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
