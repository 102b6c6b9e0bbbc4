#include "daily/DailyDates.h"

namespace daily {

using namespace std::chrono;

int GetMonthStartDay(int y, int m) {
    return static_cast<int>(weekday{sys_days{year{y} / month{static_cast<unsigned>(m)} / 1}}.c_encoding());
}

int GetTotalNumberOfDays(int y, int m) {
    return static_cast<int>(static_cast<unsigned>((year{y} / month{static_cast<unsigned>(m)} / last).day()));
}

year_month AddMonths(year_month ym, int n) {
    return ym + months{n};
}

pf::LocalTime NextActivation(pf::LocalTime now, int hour, int minute, std::optional<pf::LocalTime> after) {
    const local_days today = floor<days>(now);
    const auto at = [&](local_days d) { return pf::LocalTime{d + hours{hour} + minutes{minute}}; };
    pf::LocalTime target = at(today);
    if (target < now) target = at(today + days{1});
    // The one that fired, or a day's one before it while the clock still reads (nearly) its moment: the
    // next day's. A clock set back further has left the fired one in its future, and counts from now.
    if (after && target <= *after && *after - target < days{1}) target = at(floor<days>(*after) + days{1});
    return target;
}

}  // namespace daily
