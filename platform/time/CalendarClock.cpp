/*
 * Converts between UTC instants and local date and time, and reads and writes local times as text.
 * The conversions rest on two calls a concrete clock supplies, UtcNow and UtcOffset: Now adds the
 * offset to the current instant, while ToUtc has to search for the offset, because the offset
 * depends on the very instant being sought. The parser and the formatter work on plain local times
 * and need no clock or zone. SystemCalendarClock answers both calls from the operating system and
 * picks its language once, when it is constructed.
 */
#include "platform/time/CalendarClock.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace pf {

namespace {
// One row per language: the two-letter code that MonthName compares, then the names from January
// at index 0 to December at index 11.
struct MonthNames {
    const char* language;
    const char* names[12];
};
// The first row is also the fallback for a language that matches no row, so English has to stay
// first.
constexpr MonthNames kMonthNames[] = {
    {"en",
     {"January", "February", "March", "April", "May", "June", "July", "August", "September", "October",
      "November", "December"}},
    {"de",
     {"Januar", "Februar", "M\u00e4rz", "April", "Mai", "Juni", "Juli", "August", "September", "Oktober",
      "November", "Dezember"}},
    {"fr",
     {"janvier", "f\u00e9vrier", "mars", "avril", "mai", "juin", "juillet", "ao\u00fbt", "septembre",
      "octobre", "novembre", "d\u00e9cembre"}},
    {"es",
     {"enero", "febrero", "marzo", "abril", "mayo", "junio", "julio", "agosto", "septiembre", "octubre",
      "noviembre", "diciembre"}},
    {"it",
     {"gennaio", "febbraio", "marzo", "aprile", "maggio", "giugno", "luglio", "agosto", "settembre",
      "ottobre", "novembre", "dicembre"}},
    {"pt",
     {"janeiro", "fevereiro", "mar\u00e7o", "abril", "maio", "junho", "julho", "agosto", "setembro",
      "outubro", "novembro", "dezembro"}},
    {"nl",
     {"januari", "februari", "maart", "april", "mei", "juni", "juli", "augustus", "september", "oktober",
      "november", "december"}},
};

// Reads exactly `digits` decimal digits at `pos`.
bool Digits(std::string_view text, size_t& pos, size_t digits, int& out) {
    // A failed read leaves both pos and out as they were; the length is tested first so the loop
    // stays inside the text.
    if (pos + digits > text.size()) return false;
    for (size_t i = pos; i < pos + digits; ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    // The result needs no check: the characters are known to be digits, and the callers ask for at
    // most four, which fit an int.
    std::from_chars(text.data() + pos, text.data() + pos + digits, out);
    pos += digits;
    return true;
}
// Steps over one expected character; pos moves only on a match, and the end of the text counts as
// a mismatch.
bool Expect(std::string_view text, size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}
}  // namespace

std::string ICalendarClock::MonthName(std::chrono::month m) const {
    // A month outside 1 to 12 would index past the names below.
    if (!m.ok()) return "";
    // "fr-CA" is cut to "fr"; a code shorter than two letters is taken whole and matches no row.
    const std::string_view code = std::string_view(language_).substr(0, 2);
    const MonthNames* table = &kMonthNames[0];
    for (const MonthNames& t : kMonthNames)
        if (code == t.language) table = &t;
    return table->names[static_cast<unsigned>(m) - 1];
}

// Tries both possible offsets and keeps those that convert back to the same local time. Take a
// change from +1 h to +2 h at 01:00 UTC: 02:30 is skipped, the candidates 01:30 and 00:30 UTC read
// back as 03:30 and 01:30, neither fits, and 01:30 UTC is returned, which is 03:30 local.
UtcTime ICalendarClock::ToUtc(LocalTime local) const {
    using namespace std::chrono;
    // No zone changes its offset twice within a day: the offsets a day before and a day after are the
    // only two a local time can mean.
    const UtcTime guess{local.time_since_epoch()};
    // The guess treats the local time as if it were UTC, so it misses the true instant by the
    // zone's offset. That is less than a day, so the two probes lie on either side of the true
    // instant.
    const seconds before = UtcOffset(guess - days{1});
    const seconds after = UtcOffset(guess + days{1});
    const UtcTime withBefore = guess - before;
    const UtcTime withAfter = guess - after;
    const bool beforeFits = ToLocal(withBefore) == local;
    const bool afterFits = ToLocal(withAfter) == local;
    // Both fit on an ordinary day, when the two are equal, and in a repeated hour. When +2 h falls
    // back to +1 h at 01:00 UTC, 02:30 is both 00:30 and 01:30 UTC, and the earlier is taken.
    if (beforeFits && afterFits) return std::min(withBefore, withAfter);
    if (beforeFits) return withBefore;
    if (afterFits) return withAfter;
    // Skipped by a change forward: read with the offset in force before it, which lands past the gap.
    return withBefore;
}

LocalTime ICalendarClock::Now() const {
    return ToLocal(UtcNow());
}

std::optional<LocalTime> ParseLocalTime(std::string_view text) {
    using namespace std::chrono;
    size_t pos = 0;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, ms = 0;
    // Each call moves pos on, so the order of the conditions is the order of the fields in the
    // text.
    if (!Digits(text, pos, 4, y) || !Expect(text, pos, '-') || !Digits(text, pos, 2, mo) ||
        !Expect(text, pos, '-') || !Digits(text, pos, 2, d) || !Expect(text, pos, 'T') ||
        !Digits(text, pos, 2, h) || !Expect(text, pos, ':') || !Digits(text, pos, 2, mi))
        return std::nullopt;
    // Any text left after the minutes must begin with seconds, so milliseconds without seconds
    // ("09:30.250") are refused.
    if (pos < text.size() && (!Expect(text, pos, ':') || !Digits(text, pos, 2, s))) return std::nullopt;
    // Exactly three digits are needed: ".250" passes, ".25" does not.
    if (pos < text.size() && (!Expect(text, pos, '.') || !Digits(text, pos, 3, ms))) return std::nullopt;
    // Trailing characters, a zone suffix such as "Z" included, make the whole text invalid.
    if (pos != text.size()) return std::nullopt;
    year_month_day date{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
    // ok() refuses days the month does not have, such as 2023-02-29. A leap second written as 60
    // is refused too.
    if (!date.ok() || h > 23 || mi > 59 || s > 59) return std::nullopt;
    return local_days{date} + hours{h} + minutes{mi} + seconds{s} + milliseconds{ms};
}

std::string FormatLocalTime(LocalTime time) {
    using namespace std::chrono;
    // floor rounds towards the past, so the time of day is not negative even before 1970: one
    // millisecond before the epoch becomes 23:59:59.999 of the previous day.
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

SystemCalendarClock::SystemCalendarClock() {
    // The first variable that names a language wins. "C" and "POSIX" name none, so the search goes
    // on to the next variable; "de_DE.UTF-8" gives "de". If none fits, the language stays "en".
    for (const char* name : {"LC_ALL", "LC_TIME", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && std::strlen(value) >= 2 && std::strcmp(value, "C") != 0 &&
            std::strcmp(value, "POSIX") != 0) {
            SetLanguage(std::string(value, 2));
            break;
        }
    }
}

UtcTime SystemCalendarClock::UtcNow() const {
    return std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::system_clock::now());
}

std::chrono::seconds SystemCalendarClock::UtcOffset(UtcTime at) const {
    // Rounded down to the whole second that contains the instant, also before 1970, because time_t
    // carries no fractions here.
    std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::floor<std::chrono::seconds>(at));
    std::tm local{};
    // An instant the system cannot convert is treated as having no offset, so its local time
    // equals UTC.
    if (!localtime_r(&t, &local)) return std::chrono::seconds{0};
    // tm_gmtoff counts seconds east of UTC with daylight saving included, which is the sign
    // UtcOffset promises.
    return std::chrono::seconds{local.tm_gmtoff};
}

}  // namespace pf
