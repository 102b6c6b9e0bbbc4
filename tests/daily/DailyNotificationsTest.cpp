// The daily activation and the reminders on the real gameplay screen, against the stand-in calendar
// clock and the stand-in notification service kept in a data folder.
#include "daily/DailyChallengeManager.h"
#include "daily/NotificationManager.h"
#include "platform/services/StandInNotifications.h"
#include "platform/time/StandInCalendarClock.h"
#include "tests/levels/FlowFixture.h"
#include "tests/platform/storage/TempDir.h"

class DailyNotifications : public FlowFixture {
  protected:
    // A start of the program at `now` against the kept data folder.
    void StartAt(const char* now, nlohmann::json clockSettings = nlohmann::json::object(),
                 nlohmann::json notificationSettings = nlohmann::json::object(), int notifyTime = 24) {
        Reboot();
        record().notifyTime = notifyTime;
        engine->services().SetDataDir(dir.path().string());
        clockSettings["now"] = now;
        calendar().Configure(clockSettings);
        notifications().Configure(notificationSettings);
        Levels(1);
        NoOffers();
        Frames(1);  // the system's service catches up before the game's screen starts
        // The screen starts at `now` exactly, as the driver's first line sees it.
        calendar().Set(*pf::ParseLocalTime(now));
        engine->LoadScreenNow(kGamePlayScreen);
        engine->RunPendingStarts();
    }
    pf::StandInCalendarClock& calendar() {
        return dynamic_cast<pf::StandInCalendarClock&>(*engine->services().calendar);
    }
    pf::StandInNotifications& notifications() {
        return dynamic_cast<pf::StandInNotifications&>(*engine->services().notifications);
    }
    std::string Fire(int id) { return pf::FormatLocalTime(notifications().entries().at(id).fire); }
    // Runs frames of `step` real seconds until `seconds` have passed.
    void RunFor(double seconds, double step) {
        for (double t = 0; t < seconds; t += step) engine->Frame(step);
    }

    pftest::TempDir dir;
};

TEST_F(DailyNotifications, ActivationAndItsNotificationAtTenOClock) {
    const nlohmann::json dst = {
        {"utcOffsetMinutes", 60},
        {"offsetChanges", {{{"utc", "2024-03-31T01:00:00"}, {"utcOffsetMinutes", 120}}}}};
    struct Case {
        const char* now;
        nlohmann::json clock;
        const char* target;
        float delay;
    };
    const Case cases[] = {
        {"2024-05-10T09:30:00", {}, "2024-05-10T10:00:00", 1800},
        {"2024-05-10T10:00:00", {}, "2024-05-10T10:00:00", 0},
        {"2024-05-10T10:05:00", {}, "2024-05-11T10:00:00", 86100},
        {"2024-02-28T10:30:00", {}, "2024-02-29T10:00:00", 84600},
        {"2024-12-31T10:30:00", {}, "2025-01-01T10:00:00", 84600},
        {"2024-03-30T10:05:00", dst, "2024-03-31T10:00:00", 82500},  // a day of 23 hours
    };
    for (const Case& c : cases) {
        std::filesystem::remove(dir / pf::StandInNotifications::kFileName);
        StartAt(c.now, c.clock.is_null() ? nlohmann::json::object() : c.clock);
        auto armed = Events("daily_activation_scheduled");
        ASSERT_EQ(armed.size(), 1u) << c.now;
        EXPECT_EQ(armed[0]["target"], c.target) << c.now;
        EXPECT_NEAR(armed[0]["delay"].get<float>(), c.delay, 0.05) << c.now;
        EXPECT_EQ(Fire(DailyChallengeManager::kNotificationId), c.target);
        EXPECT_EQ(notifications().entries().at(DailyChallengeManager::kNotificationId).channel, "channel_id");
        EXPECT_EQ(notifications().channels().at("channel_id").importance, 4);
    }

    // It fires at its instant, records it, and the next one is a day later (not again at once).
    StartAt("2024-05-10T09:30:00");
    RunFor(1798, 1);
    EXPECT_TRUE(Events("daily_activation").empty());
    RunFor(3, 1);
    auto fired = Events("daily_activation");
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_EQ(record().LastChallengeActivation.substr(0, 16), "2024-05-10T10:00");
    auto armed = Events("daily_activation_scheduled");
    ASSERT_EQ(armed.size(), 2u);
    EXPECT_EQ(armed[1]["target"], "2024-05-11T10:00:00");
    EXPECT_GT(armed[1]["delay"].get<float>(), 86000);
}

TEST_F(DailyNotifications, ADeliveredDailyNotificationIsClearedAndTheNextScheduled) {
    StartAt("2024-05-10T09:30:00");
    EXPECT_EQ(notifications().Status(DailyChallengeManager::kNotificationId),
              pf::NotificationStatus::Scheduled);
    // Started again while it is still scheduled: the same id moves to the new target.
    StartAt("2024-05-10T09:45:00");
    EXPECT_EQ(Events("notification_scheduled").back()["how"], "replace");
    // The program is not running at 10:00; at the next start the notification is in the tray.
    StartAt("2024-05-10T10:30:00");
    auto cancelled = Events("notification_cancelled");
    ASSERT_FALSE(cancelled.empty());
    EXPECT_EQ(cancelled[0]["id"], DailyChallengeManager::kNotificationId);
    EXPECT_EQ(cancelled[0]["was"], "delivered");
    EXPECT_EQ(notifications().Status(DailyChallengeManager::kNotificationId),
              pf::NotificationStatus::Scheduled);
    EXPECT_EQ(Fire(DailyChallengeManager::kNotificationId), "2024-05-11T10:00:00");
}

TEST_F(DailyNotifications, UnreadableActivationTextDoesNotStopScheduling) {
    Levels(1);
    record().LastChallengeActivation = "10/05/2024 10:00";
    record().StartDay = "yesterday";
    Start();
    EXPECT_EQ(Events("daily_activation_scheduled").size(), 1u);
    EXPECT_EQ(record().LastChallengeActivation, "");
    EXPECT_TRUE(pf::ParseLocalTime(record().StartDay)) << "written again";
}

TEST_F(DailyNotifications, ThreeRemindersAtEachStartWhateverThePermission) {
    StartAt("2024-05-10T12:00:00");
    const int ids[] = {918273, 315475, 846687};
    const char* fires[] = {"2024-05-10T12:24:00", "2024-05-11T12:24:00", "2024-05-13T12:24:00"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Fire(ids[i]), fires[i]);
        const std::string channel = "channel_id_" + std::to_string(ids[i]);
        EXPECT_EQ(notifications().entries().at(ids[i]).channel, channel);
        EXPECT_EQ(notifications().channels().at(channel).importance, 3);
        EXPECT_EQ(notifications().entries().at(ids[i]).title, "Take a Puzzle Break!");
    }
    // Five seconds later each scheduled one is refreshed from that moment.
    Seconds(5.1);
    EXPECT_EQ(Fire(918273), "2024-05-10T12:24:05");

    // A second start within the hour: still exactly three reminders, at its times.
    StartAt("2024-05-10T12:40:00");
    int reminders = 0;
    for (const auto& [id, e] : notifications().entries())
        reminders += id != DailyChallengeManager::kNotificationId;
    EXPECT_EQ(reminders, 3);
    EXPECT_EQ(Fire(846687), "2024-05-13T13:04:00");

    // The permission changes nothing in what is scheduled.
    auto calls = [&] {
        std::vector<std::string> out;
        for (auto& e : Events("notification_scheduled"))
            out.push_back(std::to_string(e["id"].get<int>()) + " " + e["channel"].get<std::string>() + " " +
                          e["fire"].get<std::string>() + " " + e["how"].get<std::string>());
        return out;
    };
    std::filesystem::remove(dir / pf::StandInNotifications::kFileName);
    StartAt("2024-05-10T12:00:00", {}, {{"permission", "granted"}});
    const auto granted = calls();
    for (const char* permission : {"denied", "ask"}) {
        std::filesystem::remove(dir / pf::StandInNotifications::kFileName);
        StartAt("2024-05-10T12:00:00", {}, {{"permission", permission}, {"answer", "deny"}});
        EXPECT_EQ(calls(), granted) << permission;
        EXPECT_EQ(Events("notification_permission_requested").size(), 1u) << "asked when not granted";
    }
    EXPECT_EQ(granted.size(), 4u);
}

TEST_F(DailyNotifications, AReminderArrivingWhileTheGameRunsIsRemoved) {
    StartAt("2024-05-10T12:00:00", {}, {}, 0);
    Frames(2);
    auto delivered = Events("notification_delivered");
    ASSERT_FALSE(delivered.empty());
    EXPECT_EQ(delivered[0]["id"], 918273);
    EXPECT_TRUE(delivered[0]["running"]);
    EXPECT_EQ(notifications().Status(918273), pf::NotificationStatus::Unknown);
}
