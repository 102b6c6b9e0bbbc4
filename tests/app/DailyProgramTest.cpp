// The reminders and the daily notification through the program itself: the notification service keeps
// them in the data folder across `restart` and `kill`, each start leaves exactly three reminders and one
// daily notification, and the system's permission changes nothing in what the game schedules.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/platform/storage/TempDir.h"
#include "tests/support/RunPlankfall.h"

namespace {

pftest::ProgramRun RunDaily(const pftest::TempDir& dir, const std::string& script,
                            const std::string& permission) {
    std::ofstream(dir / "standins.json")
        << R"({"clock": {"now": "2024-05-10T12:00:00"}, "notifications": {"permission": ")" + permission +
               R"(", "answer": "deny"}})";
    return pftest::RunPlankfall(script, dir.path(),
                                "--network on --data-dir " + (dir / "data").string() + " --stand-ins " +
                                    (dir / "standins.json").string());
}

// The ids and fire times of one `notifications` line, in id order.
std::vector<std::string> Listed(const nlohmann::json& line) {
    std::vector<std::string> out;
    for (const auto& n : line["list"])
        out.push_back(std::to_string(n["id"].get<int>()) + " " + n["channel"].get<std::string>() + " " +
                      n["fire"].get<std::string>().substr(0, 16) + " " + n["status"].get<std::string>());
    return out;
}

}  // namespace

TEST(DailyProgram, ExactlyThreeRemindersAndOneDailyNotificationAcrossRestartAndKill) {
    for (const char* permission : {"granted", "denied"}) {
        pftest::TempDir dir;
        auto first = RunDaily(
            dir, "wait 6\nnotifications\nclock +2400\nrestart\nwait 6\nnotifications\nkill\n", permission);
        ASSERT_EQ(first.status, 0) << first.err;
        auto lists = first.Events("notifications");
        ASSERT_EQ(lists.size(), 2u);
        const std::vector<std::string> atFirstStart = {
            "74187 channel_id 2024-05-11T10:00 scheduled",
            "315475 channel_id_315475 2024-05-11T12:24 scheduled",
            "846687 channel_id_846687 2024-05-13T12:24 scheduled",
            "918273 channel_id_918273 2024-05-10T12:24 scheduled",
        };
        EXPECT_EQ(Listed(lists[0]), atFirstStart) << permission;
        // 40 minutes later: the first reminder fell due in between (shown only with the permission) and
        // the new start schedules all three again from its own time.
        const std::vector<std::string> atSecondStart = {
            "74187 channel_id 2024-05-11T10:00 scheduled",
            "315475 channel_id_315475 2024-05-11T13:04 scheduled",
            "846687 channel_id_846687 2024-05-13T13:04 scheduled",
            "918273 channel_id_918273 2024-05-10T13:04 scheduled",
        };
        EXPECT_EQ(Listed(lists[1]), atSecondStart) << permission;

        // After the kill the system's store holds the same four, and the next program's start (at the
        // configured 12:00 again) still leaves exactly four.
        nlohmann::json kept = nlohmann::json::parse(std::ifstream(dir / "data" / "notifications.json"));
        EXPECT_EQ(Listed({{"list", kept["notifications"]}}), atSecondStart) << permission;
        auto next = RunDaily(dir, "notifications\n", permission);
        ASSERT_EQ(next.Events("notifications").size(), 1u);
        EXPECT_EQ(Listed(next.Events("notifications")[0]), atFirstStart) << permission;
        EXPECT_EQ(next.Events("notifications")[0]["permission"], permission);
    }
}

namespace {

pftest::ProgramRun RunAt(const pftest::TempDir& dir, const std::string& now, const std::string& script) {
    std::ofstream(dir / "standins.json") << R"({"clock": {"now": ")" + now + R"("}})";
    return pftest::RunPlankfall(script, dir.path(),
                                "--network on --data-dir " + (dir / "data").string() + " --stand-ins " +
                                    (dir / "standins.json").string());
}

}  // namespace

// The calendar clock thrown back ten years while the activation is armed: the activation that then fires
// arms the next for the next 10:00 of the clock as it now reads, and the daily notification moves there.
TEST(DailyProgram, AClockThrownBackArmsTheNextActivationFromNowNotTenYearsAway) {
    pftest::TempDir dir;
    auto r =
        RunAt(dir, "2027-01-03T09:59:00", "wait 30\nclock 2017-01-03T09:59:50\nwait 40\nnotifications\n");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.Events("daily_activation").size(), 1u) << r.out;
    auto armed = r.Events("daily_activation_scheduled");
    ASSERT_EQ(armed.size(), 2u);
    EXPECT_EQ(armed[0]["target"], "2027-01-03T10:00:00");
    EXPECT_EQ(armed[1]["target"], "2017-01-04T10:00:00");
    std::string daily;
    const nlohmann::json list = r.Events("notifications")[0]["list"];
    for (const auto& n : list)
        if (n["id"] == 74187) daily = n["fire"];
    EXPECT_EQ(daily, "2017-01-04T10:00:00");
}

// The calendar opened on 28 February just before midnight and used on 1 March: a February day chosen
// then is neither today nor an earlier day of this month, so its label offers what the play controls do.
TEST(DailyProgram, ADayChosenAfterMidnightIsJudgedAgainstTheDateOfTheTap) {
    struct Case {
        const char* cell;
        const char* opened;
        const char* playText;
        bool adButton;
    };
    const Case cases[] = {
        {"CalendarDay0", "2026-02-28T23:59:40", "Finished", false},   // 1 February
        {"CalendarDay27", "2026-02-28T23:59:40", "Finished", false},  // 28 February, yesterday now
        {"CalendarDay8", "2026-03-09T23:59:40", "Finished", true},    // 9 March, yesterday now
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cell) + " opened " + c.opened);
        pftest::TempDir dir;
        auto r = RunAt(dir, c.opened,
                       std::string("wait 5\nclick DailyButton\nwait 20\nclick ") + c.cell +
                           "\nclick DailyPlayButton\nframes 2\ndump\n");
        ASSERT_EQ(r.status, 0) << r.err;
        auto calendars = r.Events("calendar");
        ASSERT_GE(calendars.size(), 2u) << r.out;
        const nlohmann::json& chosen = calendars.back();
        EXPECT_EQ(chosen["playText"], c.playText);
        EXPECT_EQ(chosen["adButton"], c.adButton);
        EXPECT_EQ(chosen["marker"], 0) << "no play marker on a day that is not today";
        auto dumps = r.Events("dump");
        ASSERT_EQ(dumps.size(), 1u);
        EXPECT_EQ(dumps[0]["flags"]["isDailyLevel"], false)
            << "the play control refuses it, as the label says";
    }
}
