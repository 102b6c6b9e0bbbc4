// Calendar arithmetic of the daily challenges and the calendar clock's local-to-instant reading.
#include <gtest/gtest.h>

#include "daily/DailyDates.h"
#include "platform/time/StandInCalendarClock.h"

namespace {

pf::LocalTime T(const char* text) {
    auto t = pf::ParseLocalTime(text);
    EXPECT_TRUE(t) << text;
    return t.value_or(pf::LocalTime{});
}

pf::UtcTime U(const char* text) {
    return pf::UtcTime{T(text).time_since_epoch()};
}

}  // namespace

TEST(DailyDates, MonthGridFirstWeekdayAndLength) {
    struct Case {
        int year, month, startDay, days;
    };
    const Case cases[] = {
        {2023, 10, 0, 31},                    // 1 October 2023 is a Sunday: the first cell
        {2024, 6, 6, 30},                     // 1 June 2024 is a Saturday: the seventh cell
        {2024, 2, 4, 29},                     // leap year
        {2023, 2, 3, 28},  {1900, 2, 4, 28},  // not a leap year (divisible by 100)
        {2000, 2, 2, 29},                     // a leap year (divisible by 400)
        {2024, 12, 0, 31},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(daily::GetMonthStartDay(c.year, c.month), c.startDay) << c.year << "-" << c.month;
        EXPECT_EQ(daily::GetTotalNumberOfDays(c.year, c.month), c.days) << c.year << "-" << c.month;
    }
    using namespace std::chrono;
    EXPECT_EQ(daily::AddMonths(2024y / January, 1), 2024y / February)
        << "one month on from the 31st of January";
    EXPECT_EQ(daily::AddMonths(2024y / December, 1), 2025y / January);
    EXPECT_EQ(daily::AddMonths(2024y / January, -1), 2023y / December);
}

TEST(DailyDates, NextActivationAtTenOClock) {
    struct Case {
        const char* now;
        const char* target;
    };
    const Case cases[] = {
        {"2024-05-10T09:30:00", "2024-05-10T10:00:00"},
        {"2024-05-10T10:00:00", "2024-05-10T10:00:00"},  // equal is not earlier: delay 0
        {"2024-05-10T10:05:00", "2024-05-11T10:00:00"},
        {"2024-02-28T10:30:00", "2024-02-29T10:00:00"},  // leap day
        {"2023-02-28T10:30:00", "2023-03-01T10:00:00"},
        {"2024-02-29T11:00:00", "2024-03-01T10:00:00"},
        {"2024-12-31T10:00:01", "2025-01-01T10:00:00"},
    };
    for (const Case& c : cases) EXPECT_EQ(daily::NextActivation(T(c.now), 10, 0), T(c.target)) << c.now;

    // Re-armed after firing: strictly after the target that fired, even when the clock still reads it
    // (or a little before it).
    const pf::LocalTime fired = T("2024-05-10T10:00:00");
    EXPECT_EQ(daily::NextActivation(fired, 10, 0, fired), T("2024-05-11T10:00:00"));
    EXPECT_EQ(daily::NextActivation(T("2024-05-10T09:59:59.990"), 10, 0, fired), T("2024-05-11T10:00:00"));
    EXPECT_EQ(daily::NextActivation(T("2024-12-31T10:00:00"), 10, 0, T("2024-12-31T10:00:00")),
              T("2025-01-01T10:00:00"));
    // A clock set back: a few hours still skips the fired one; years count from now.
    EXPECT_EQ(daily::NextActivation(T("2024-05-10T08:00:00"), 10, 0, fired), T("2024-05-11T10:00:00"));
    EXPECT_EQ(daily::NextActivation(T("2014-05-10T10:00:05"), 10, 0, fired), T("2014-05-11T10:00:00"));
    EXPECT_EQ(daily::NextActivation(T("2024-05-08T12:00:00"), 10, 0, fired), T("2024-05-09T10:00:00"));
}

TEST(DailyDates, LocalTimesAcrossDaylightSavingChanges) {
    // Central Europe 2024: +1:00, +2:00 from 31 March 01:00 UTC, +1:00 again from 27 October 01:00 UTC.
    pf::StandInCalendarClock clock;
    clock.SetUtcOffset(std::chrono::hours{1});
    clock.AddOffsetChange(U("2024-03-31T01:00:00"), std::chrono::hours{2});
    clock.AddOffsetChange(U("2024-10-27T01:00:00"), std::chrono::hours{1});
    struct Case {
        const char* local;
        const char* utc;
    };
    const Case cases[] = {
        {"2024-03-31T01:30:00", "2024-03-31T00:30:00"},
        {"2024-03-31T02:30:00", "2024-03-31T01:30:00"},  // skipped: moves forward to 03:30
        {"2024-03-31T03:00:00", "2024-03-31T01:00:00"},
        {"2024-10-27T02:30:00", "2024-10-27T00:30:00"},  // repeated: the earlier instant
        {"2024-10-27T03:30:00", "2024-10-27T02:30:00"},
        {"2024-07-01T10:00:00", "2024-07-01T08:00:00"},
    };
    for (const Case& c : cases) EXPECT_EQ(clock.ToUtc(T(c.local)), U(c.utc)) << c.local;

    // A day that is 23 hours long: from 09:30 the day before to 10:00 after the change.
    clock.Set(T("2024-03-30T10:05:00"));
    const pf::LocalTime target = daily::NextActivation(clock.Now(), 10, 0);
    EXPECT_EQ(target, T("2024-03-31T10:00:00"));
    EXPECT_EQ(clock.ToUtc(target) - clock.UtcNow(), std::chrono::minutes{23 * 60 - 5});
    // The clock reads local time across the change as it runs on.
    clock.Advance(std::chrono::minutes{23 * 60 - 5});
    EXPECT_EQ(clock.Now(), target);
}
