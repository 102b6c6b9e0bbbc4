// The calendar clock: the local date and time now, the local offset from UTC at an instant and the month
// names of the device's language. Distinct from the game clock (Clock), which only counts frames. The
// window build reads the system's clock; headless runs and tests use StandInCalendarClock, which they
// set and which runs on with the frames. Date arithmetic is done on std::chrono's calendar types.
// Main thread only.
#pragma once
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace pf {

using LocalTime = std::chrono::local_time<std::chrono::milliseconds>;
using UtcTime = std::chrono::sys_time<std::chrono::milliseconds>;

class ICalendarClock {
  public:
    virtual ~ICalendarClock() = default;
    virtual UtcTime UtcNow() const = 0;
    // Local time minus UTC at that instant (daylight saving included).
    virtual std::chrono::seconds UtcOffset(UtcTime at) const = 0;
    // The full name of a month in the device's language, as the date pattern "MMMM" writes it
    // ("February", "Februar"); English for a language without a table here.
    virtual std::string MonthName(std::chrono::month m) const;
    // The device's language: a code such as "en", "de" or "fr-CA" (only the first two letters count).
    void SetLanguage(std::string code) { language_ = std::move(code); }
    const std::string& language() const { return language_; }

    LocalTime Now() const;
    LocalTime ToLocal(UtcTime at) const { return LocalTime{(at + UtcOffset(at)).time_since_epoch()}; }
    // The instant a local date and time names. One that a daylight-saving change skips moves forward by
    // the length of the gap (02:30 in a gap from 02:00 to 03:00 is 03:30); one that the change back
    // repeats is the earlier of its two instants.
    UtcTime ToUtc(LocalTime local) const;

  private:
    std::string language_ = "en";
};

// "2024-02-29T09:30:00" (seconds optional, ".250" milliseconds allowed); nothing when it is not a real
// date and time of day.
std::optional<LocalTime> ParseLocalTime(std::string_view text);
// "2024-02-29T09:30:00" (whole seconds; ".250" added when there are milliseconds).
std::string FormatLocalTime(LocalTime time);

// The operating system's clock and time zone.
class SystemCalendarClock : public ICalendarClock {
  public:
    // The language is read from the environment (LC_ALL, LC_TIME, LANG).
    SystemCalendarClock();
    UtcTime UtcNow() const override;
    std::chrono::seconds UtcOffset(UtcTime at) const override;
};

}  // namespace pf
