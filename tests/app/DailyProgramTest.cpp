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
