#include "platform/time/CalendarClock.h"

#include <charconv>
#include <cstdio>
#include <ctime>

namespace pf {

namespace {
constexpr const char* kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                       "July",    "August",   "September", "October", "November", "December"};

// Reads exactly `digits` decimal digits at `pos`.
bool Digits(std::string_view text, size_t& pos, size_t digits, int& out) {
    if (pos + digits > text.size()) return false;
    for (size_t i = pos; i < pos + digits; ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    std::from_chars(text.data() + pos, text.data() + pos + digits, out);
    pos += digits;
    return true;
}
bool Expect(std::string_view text, size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}
}  // namespace

std::string ICalendarClock::MonthName(std::chrono::month m) const {
    if (!m.ok()) return "";
    return kMonthNames[static_cast<unsigned>(m) - 1];
}

LocalTime ICalendarClock::Now() const {
    return ToLocal(UtcNow());
}

std::optional<LocalTime> ParseLocalTime(std::string_view text) {
    using namespace std::chrono;
    size_t pos = 0;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, ms = 0;
    if (!Digits(text, pos, 4, y) || !Expect(text, pos, '-') || !Digits(text, pos, 2, mo) ||
        !Expect(text, pos, '-') || !Digits(text, pos, 2, d) || !Expect(text, pos, 'T') ||
        !Digits(text, pos, 2, h) || !Expect(text, pos, ':') || !Digits(text, pos, 2, mi))
        return std::nullopt;
    if (pos < text.size() && (!Expect(text, pos, ':') || !Digits(text, pos, 2, s))) return std::nullopt;
    if (pos < text.size() && (!Expect(text, pos, '.') || !Digits(text, pos, 3, ms))) return std::nullopt;
    if (pos != text.size()) return std::nullopt;
    year_month_day date{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
    if (!date.ok() || h > 23 || mi > 59 || s > 59) return std::nullopt;
    return local_days{date} + hours{h} + minutes{mi} + seconds{s} + milliseconds{ms};
}

std::string FormatLocalTime(LocalTime time) {
    using namespace std::chrono;
    local_days day = floor<days>(time);
    year_month_day date{day};
    hh_mm_ss<milliseconds> clock{time - day};
    char text[40];
    int n = std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d", int(date.year()),
                          unsigned(date.month()), unsigned(date.day()), int(clock.hours().count()),
                          int(clock.minutes().count()), int(clock.seconds().count()));
    std::string out(text, n > 0 ? size_t(n) : 0);
    if (clock.subseconds().count() != 0) {
        std::snprintf(text, sizeof text, ".%03d", int(clock.subseconds().count()));
        out += text;
    }
    return out;
}

UtcTime SystemCalendarClock::UtcNow() const {
    return std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::system_clock::now());
}

std::chrono::seconds SystemCalendarClock::UtcOffset(UtcTime at) const {
    std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::floor<std::chrono::seconds>(at));
    std::tm local{};
    if (!localtime_r(&t, &local)) return std::chrono::seconds{0};
    return std::chrono::seconds{local.tm_gmtoff};
}

}  // namespace pf
