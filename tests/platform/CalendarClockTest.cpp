// The calendar clock: reading and writing local times, the stand-in that runs on with the frames, and a
// set clock that keeps running across a restart of the headless program.
#include <gtest/gtest.h>

#include "platform/scene/Engine.h"
#include "platform/time/StandInCalendarClock.h"
#include "tests/platform/storage/LogCapture.h"
#include "tests/platform/storage/TempDir.h"
#include "tests/support/RunPlankfall.h"

using namespace std::chrono;
using pf::LocalTime;

namespace {

// Starting the chain with year{y} makes each slash build a calendar date; plain ints would divide
// instead.
LocalTime At(int y, unsigned mo, unsigned d, int h, int mi, int s = 0) {
    return local_days{year{y} / mo / d} + hours{h} + minutes{mi} + seconds{s};
}

TEST(CalendarClock, LocalTimesReadBackAsWrittenAndImpossibleOnesAreRefused) {
    struct Case {
        const char* text;
        // No value means the text must be refused.
        std::optional<LocalTime> expected;
    } cases[] = {
        {"2024-02-29T09:30:00", At(2024, 2, 29, 9, 30)},
        {"2024-02-29T09:30", At(2024, 2, 29, 9, 30)},
        {"1999-12-31T23:59:59.250", At(1999, 12, 31, 23, 59, 59) + milliseconds{250}},
        {"2023-02-29T09:30:00", std::nullopt},  // not a leap year
        {"2024-04-31T09:30:00", std::nullopt},
        {"2024-02-29T24:00:00", std::nullopt},
        {"2024-02-29T09:60:00", std::nullopt},
        {"2024-02-29 09:30:00", std::nullopt},
        {"2024-2-29T09:30:00", std::nullopt},
        {"2024-02-29T09:30:00Z", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pf::ParseLocalTime(c.text), c.expected) << c.text;
        if (c.expected) {
            // The comparison is between times, not texts, since "2024-02-29T09:30" is written back
            // with ":00" added. The 250 ms case also requires the writer to keep fractions of a
            // second.
            EXPECT_EQ(pf::ParseLocalTime(pf::FormatLocalTime(*c.expected)), c.expected) << c.text;
        }
    }
    EXPECT_EQ(pf::FormatLocalTime(At(2024, 2, 29, 9, 30)), "2024-02-29T09:30:00");
    pf::StandInCalendarClock clock;
    EXPECT_EQ(clock.MonthName(February), "February");
    EXPECT_EQ(clock.MonthName(December), "December");
}

TEST(CalendarClock, TheStandInRunsOnWithTheRealTimeOfTheFramesAcrossMidnightAndALeapDay) {
    pf::Engine engine;
    // The reference cast throws if the engine carries another kind of calendar, so the test fails
    // here and not further down.
    auto& clock = dynamic_cast<pf::StandInCalendarClock&>(*engine.services().calendar);
    clock.Configure({{"now", "2024-02-28T23:59:30"}, {"utcOffsetMinutes", 90}});
    engine.clock().SetRate(0);  // a stopped game clock does not stop the calendar
    // 2700 frames of 1/60 s make 45 s, which takes 23:59:30 to 00:00:15 on the leap day.
    for (int i = 0; i < 60 * 45; ++i) engine.Frame(1.0 / 60);
    LocalTime now = clock.Now();
    // Rounding down accepts anything from 00:00:15 to just under 00:00:16. A sum of frame times
    // that ended slightly short would read as 14 and fail.
    EXPECT_EQ(floor<seconds>(now), At(2024, 2, 29, 0, 0, 15));
    year_month_day date{floor<days>(now)};
    EXPECT_EQ(date, year{2024} / February / 29);
    EXPECT_EQ(clock.UtcOffset(clock.UtcNow()), minutes{90});
    // 00:00:15 local less 90 minutes is 22:30:15 on the day before. UTC and local times are
    // different types in chrono, so both sides are reduced to a duration since their epoch.
    EXPECT_EQ(floor<seconds>(clock.UtcNow()).time_since_epoch(), (At(2024, 2, 28, 22, 30, 15) - LocalTime{}));
    clock.Advance(hours{24});
    EXPECT_EQ(year_month_day{floor<days>(clock.Now())}, year{2024} / March / 1);

    pftest::LogCapture logs;
    // Both values are out of range: there is no month 13, and 20000 minutes is almost 14 days.
    // Each needs its own warning, and the offset set earlier has to survive.
    clock.Configure({{"now", "2024-13-01T00:00:00"}, {"utcOffsetMinutes", 20000}});
    EXPECT_TRUE(logs.Has(pf::LogLevel::Warning, "\"now\" must read like"));
    EXPECT_TRUE(logs.Has(pf::LogLevel::Warning, "utcOffsetMinutes"));
    EXPECT_EQ(clock.utcOffset(), minutes{90});
}

TEST(CalendarClock, ASetClockKeepsRunningAcrossARestartOfTheProgram) {
    pftest::TempDir dir;
    pftest::ProgramRun r =
        pftest::RunPlankfall("clock 2024-02-29T09:30:00\nwait 2\nrestart\nwait 1\nclock +0\nclock +3600\n",
                             dir.path(), "--data-dir " + (dir / "data").string() + " --network on");
    ASSERT_EQ(r.status, 0) << r.err;
    auto clocks = r.Events("clock");
    // The indexing below needs all three entries, so a wrong count ends the test.
    ASSERT_EQ(clocks.size(), 3u);
    EXPECT_EQ(clocks[0]["now"], "2024-02-29T09:30:00");
    // 2 s before the restart and 1 s after it add up to 3; "+0" moves nothing and just reports the
    // time.
    EXPECT_EQ(clocks[1]["now"], "2024-02-29T09:30:03");
    EXPECT_EQ(clocks[2]["now"], "2024-02-29T10:30:03");
}

}  // namespace
