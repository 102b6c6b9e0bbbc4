// Calendar arithmetic of the daily challenges, on std::chrono's calendar types: the month grid's first
// weekday and length, a month further on, and the next activation of a time of day.
#pragma once
#include <chrono>
#include <optional>

#include "platform/time/CalendarClock.h"

namespace daily {

// Weekday of the 1st of the month, Sunday 0 to Saturday 6.
int GetMonthStartDay(int year, int month);
// Days of the month (leap years by the Gregorian rule).
int GetTotalNumberOfDays(int year, int month);
// The first of the month `months` after (or before) the given one: from 31 January one month on is
// 1 February, whose month is shown.
std::chrono::year_month AddMonths(std::chrono::year_month ym, int months);

// The next moment at hour:minute local time: today's when it is not earlier than `now`, else the next
// day's. With `after` (the target that has just fired) it is never that one again: the next 10:00 after
// both it and now, unless the clock has gone back more than a day before it, when `now` alone counts.
pf::LocalTime NextActivation(pf::LocalTime now, int hour, int minute,
                             std::optional<pf::LocalTime> after = {});

}  // namespace daily
