// The local notification stand-in: kept in the data folder, delivered when due on the calendar clock,
// shown only with the permission, reported to the received handlers while the program runs.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/Trace.h"
#include "platform/services/StandInNotifications.h"
#include "platform/time/StandInCalendarClock.h"
#include "tests/platform/storage/TempDir.h"

namespace {

pf::LocalTime T(const char* text) {
    return *pf::ParseLocalTime(text);
}

// One program's view of the system service: its own trace and calendar, the shared folder.
struct Device {
    explicit Device(const std::string& dir, const char* now = "2024-05-10T12:00:00") {
        clock.Set(T(now));
        service.SetFolder(dir);
    }
    pf::Trace ownTrace;
    pf::Trace* trace = &ownTrace;
    pf::StandInCalendarClock concrete;
    pf::ICalendarClock* calendar = &concrete;
    pf::StandInCalendarClock& clock = concrete;
    pf::StandInNotifications service{trace, calendar};
};

}  // namespace

TEST(StandInNotifications, KeptAcrossProgramsAndDeliveredWhenDue) {
    pftest::TempDir dir;
    {
        Device d(dir.path().string());
        d.service.RegisterChannel({"c", "Notification Channel", "Generic notifications", 3});
        d.service.Send({"Hello", "Come back", T("2024-05-10T12:24:00")}, 7, "c");
        d.service.Send({"Later", "Days later", T("2024-05-13T12:24:00")}, 8, "c");
        d.service.Send({"Moved", "Replaced", T("2024-05-10T13:00:00")}, 8, "c");  // same id: replaced
        EXPECT_EQ(d.service.Status(7), pf::NotificationStatus::Scheduled);
        EXPECT_EQ(d.service.Status(9), pf::NotificationStatus::Unknown);
    }
    {
        // The next program finds them; the one due while it was not running is delivered at its first
        // frame, without reaching the handlers.
        Device d(dir.path().string(), "2024-05-10T12:30:00");
        ASSERT_EQ(d.service.entries().size(), 2u);
        EXPECT_EQ(d.service.entries().at(8).title, "Moved");
        std::vector<int> received;
        d.service.Subscribe([&](int id) { received.push_back(id); });
        d.service.Poll();
        EXPECT_EQ(d.service.Status(7), pf::NotificationStatus::Delivered);
        EXPECT_TRUE(received.empty());
        // Due while running: delivered and reported.
        d.clock.Advance(std::chrono::minutes{30});
        d.service.Poll();
        EXPECT_EQ(d.service.Status(8), pf::NotificationStatus::Delivered);
        EXPECT_EQ(received, std::vector<int>{8});
        d.service.Cancel(7);
    }
    {
        Device d(dir.path().string());
        EXPECT_EQ(d.service.Status(7), pf::NotificationStatus::Unknown);
        EXPECT_EQ(d.service.Status(8), pf::NotificationStatus::Delivered);
        EXPECT_EQ(d.service.channels().count("c"), 1u);
    }
}

TEST(StandInNotifications, PermissionDecidesWhatIsShown) {
    pftest::TempDir dir;
    struct Case {
        const char* permission;
        const char* answer;
        bool grantedAfterAsk;
    };
    const Case cases[] = {{"granted", "deny", true},
                          {"denied", "grant", false},
                          {"ask", "grant", true},
                          {"ask", "deny", false}};
    for (const Case& c : cases) {
        std::filesystem::remove(dir / pf::StandInNotifications::kFileName);
        Device d(dir.path().string());
        d.service.Configure({{"permission", c.permission}, {"answer", c.answer}});
        const std::string p = "android.permission.POST_NOTIFICATIONS";
        if (!d.service.PermissionGranted(p)) d.service.RequestPermission(p);
        EXPECT_EQ(d.service.PermissionGranted(p), c.grantedAfterAsk) << c.permission << " " << c.answer;
        d.service.Send({"t", "x", T("2024-05-10T12:00:00")}, 1, "c");
        d.service.Poll();
        // Without the permission the system drops the notification instead of showing it.
        EXPECT_EQ(d.service.Status(1),
                  c.grantedAfterAsk ? pf::NotificationStatus::Delivered : pf::NotificationStatus::Unknown)
            << c.permission;
        // An answered prompt is kept as the system keeps it; "ask" in the settings does not undo it.
        Device next(dir.path().string());
        next.service.Configure({{"permission", "ask"}});
        if (std::string(c.permission) == "ask") {
            EXPECT_EQ(next.service.PermissionGranted(p), c.grantedAfterAsk) << c.answer;
        }
    }
}

TEST(StandInNotifications, UnreadableStoreStartsEmptyAndIsWrittenAgain) {
    pftest::TempDir dir;
    {
        std::ofstream out(dir / pf::StandInNotifications::kFileName);
        out << "{\"notifications\": [{\"id\": 1, \"fire\": \"not a time\", \"fireUtcMs\": 0}, 17";
    }
    Device d(dir.path().string());
    EXPECT_TRUE(d.service.entries().empty());
    d.service.Send({"t", "x", T("2024-05-11T12:00:00")}, 2, "c");
    Device next(dir.path().string());
    EXPECT_EQ(next.service.Status(2), pf::NotificationStatus::Scheduled);
}
