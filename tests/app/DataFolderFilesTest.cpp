// The files beside the record in the data folder, and the stand-ins file, as the program finds them
// damaged or replaced by what is no file at all: each is read for what can be read of it or kept aside
// with a log line, none stops the game or holds it up, none is read whole before its size is known, and
// the event log stays bounded.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/RunPlankfall.h"

namespace {

namespace fs = std::filesystem;

// One test calls FreshDir once per case, so the process id alone would give all its cases the same
// folder; this counter keeps them apart.
int runs = 0;

// The test name, process id and counter form the folder name, and anything left under that name is
// removed first, because an old ".corrupt-" file would spoil the counts that Aside returns. The
// "data" folder inside is made here so that a test can plant its files before the program starts.
fs::path FreshDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    auto dir = fs::path(::testing::TempDir()) / ("plankfall_datafiles_" + std::string(info->name()) + "_" +
                                                 std::to_string(getpid()) + "_" + std::to_string(++runs));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    return dir;
}

// The temporary stream is flushed and closed at the end of the statement, so a program started
// next finds every byte. Binary mode keeps the sizes exact, which the log rotation test relies on.
void Write(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

bool LogSays(const pftest::ProgramRun& r, const std::string& part) {
    for (auto& l : r.Events("log"))
        if (l.value("text", "").find(part) != std::string::npos) return true;
    return false;
}

// Counts the entries directly in the folder whose names begin with `name` and ".corrupt-"; rfind
// with position 0 is a prefix test. The file under its own name does not count, while a directory,
// link or pipe that was moved aside does.
int Aside(const fs::path& data, const std::string& name) {
    int n = 0;
    for (auto& e : fs::directory_iterator(data))
        if (e.path().filename().string().rfind(name + ".corrupt-", 0) == 0) ++n;
    return n;
}

// Two notifications far in the future on one channel, as the service keeps them.
nlohmann::json KeptNotifications() {
    // Each "fireUtcMs" is its "fire" time read as UTC, and the two lie one day, 86400000 ms,
    // apart. The year 2099 keeps both from falling due during a run, so they should still be
    // listed as scheduled.
    return nlohmann::json::parse(R"({
      "channels": [{"id": "kept", "name": "Kept", "description": "A channel", "importance": 3}],
      "notifications": [
        {"id": 1, "channel": "kept", "title": "First", "text": "One", "fire": "2099-01-01T10:00:00",
         "fireUtcMs": 4070944800000, "status": "scheduled"},
        {"id": 2, "channel": "kept", "title": "Second", "text": "Two", "fire": "2099-01-02T10:00:00",
         "fireUtcMs": 4071031200000, "status": "scheduled"}]})");
}

// The entry of `id` in the trace's list of notifications, or null.
nlohmann::json Listed(const pftest::ProgramRun& r, int id) {
    // The last list printed is the one searched. Null stands both for an unknown id and for a run
    // that printed no list, and calling value() on it throws, so check for null where the entry
    // may be absent.
    auto lists = r.Events("notifications");
    if (lists.empty()) return nullptr;
    for (auto& n : lists.back()["list"])
        if (n["id"] == id) return n;
    return nullptr;
}

const std::string kScript = "wait 6\nnotifications\ndump\n";

}  // namespace

TEST(DataFolderFiles, NotificationsFileWithAMemberOfTheWrongTypeLoadsTheRestAndIsKeptAside) {
    struct Case {
        const char* in;  // "channel" or "notification" (the first one)
        const char* member;
        nlohmann::json value;
    };
    // Most values have the wrong JSON type. The exceptions are 1e300, a number too big for any
    // integer, and "lost" and importance 7, which have the right type but must be refused for
    // their value.
    const Case cases[] = {
        {"channel", "name", 5},
        {"channel", "description", nlohmann::json::array()},
        {"channel", "importance", "high"},
        {"channel", "importance", 1e300},
        {"notification", "channel", 7},
        {"notification", "title", nlohmann::json::object()},
        {"notification", "text", true},
        {"notification", "status", 3},
        {"notification", "status", "lost"},
        {"channel", "importance", 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.in) + " " + c.member + " = " + c.value.dump());
        // A new folder for each case, or the files kept aside by earlier cases would add to the
        // count of one expected below.
        auto dir = FreshDir();
        nlohmann::json file = KeptNotifications();
        (std::string(c.in) == "channel" ? file["channels"][0] : file["notifications"][0])[c.member] = c.value;
        Write(dir / "data" / "notifications.json", file.dump());
        pftest::ProgramRun r =
            pftest::RunPlankfall(kScript, dir, "--data-dir " + (dir / "data").string(), 60);
        // ADD_FAILURE with continue reports this case and goes on to the next, where an ASSERT
        // would end the whole test.
        if (r.status != 0) {
            ADD_FAILURE() << "status " << r.status << "\n" << r.err;
            continue;
        }
        EXPECT_EQ(r.Events("dump").size(), 1u);
        EXPECT_TRUE(LogSays(r, "notifications.json is read in part")) << r.out;
        EXPECT_TRUE(LogSays(r, std::string("\"") + c.member + "\"")) << "the log names the member";
        EXPECT_EQ(Aside(dir / "data", "notifications.json"), 1) << "the file as it was is kept";
        // The member takes its default; the rest of the file is used.
        EXPECT_EQ(Listed(r, 2).value("title", ""), "Second");
        // The first notification must survive even when the spoiled member is its own. With status
        // 3 or "lost" the "scheduled" below is the default; in the other cases it is what the file
        // says.
        nlohmann::json first = Listed(r, 1);
        ASSERT_FALSE(first.is_null()) << r.out;
        EXPECT_EQ(first["status"], "scheduled");
        if (std::string(c.member) != "title") {
            EXPECT_EQ(first["title"], "First");
        }
    }
}

TEST(DataFolderFiles, UnreadableNotificationsFileIsKeptAsideAndTheGameStartsWithNone) {
    const char* cases[] = {"directory", "not JSON", "a list", "/dev/zero", "named pipe"};
    // Each case is copied into a std::string so that the == below compares the text and not two
    // pointers.
    for (const std::string c : cases) {
        SCOPED_TRACE(c);
        auto dir = FreshDir();
        const fs::path file = dir / "data" / "notifications.json";
        // The entry inside makes the directory non-empty, so a plain remove of it would fail.
        if (c == "directory") fs::create_directories(file / "inside");
        if (c == "not JSON") Write(file, "{\"channels\": [");
        // This is valid JSON, but its top level is an array and not the object that holds
        // "channels" and "notifications".
        if (c == "a list") Write(file, "[1, 2]");
        // Reading through this link never reaches an end of file, so a reader that goes on until
        // the end would not return.
        if (c == "/dev/zero") fs::create_symlink("/dev/zero", file);
        if (c == "named pipe") {
            // Opening a pipe for reading normally waits for a writer, and none ever comes here.
            ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
        }
        pftest::ProgramRun r =
            pftest::RunPlankfall(kScript, dir, "--data-dir " + (dir / "data").string(), 30);
        if (r.status != 0) {
            ADD_FAILURE() << "status " << r.status << " (124: it hung)\n" << r.err;
            continue;
        }
        EXPECT_EQ(r.Events("dump").size(), 1u);
        EXPECT_TRUE(LogSays(r, "notifications.json cannot be read")) << r.out;
        EXPECT_EQ(Aside(dir / "data", "notifications.json"), 1);
        // symlink_status looks at the entry itself and does not follow it, so a link left in place
        // fails here even if it led to a regular file.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file))) << "the game's reminders are kept anew";
        EXPECT_TRUE(Listed(r, 1).is_null());
    }
}

TEST(DataFolderFiles, NoNamedPipeInTheDataFolderHoldsTheGameUp) {
    // Opening a pipe for writing normally waits for a reader, and nobody reads these, so a plain
    // open of either name would hang.
    const char* cases[] = {"notifications.json.tmp", "events.jsonl"};
    for (const std::string name : cases) {
        SCOPED_TRACE(name);
        auto dir = FreshDir();
        ASSERT_EQ(::mkfifo((dir / "data" / name).c_str(), 0600), 0);
        pftest::ProgramRun r =
            pftest::RunPlankfall(kScript, dir, "--data-dir " + (dir / "data").string(), 30);
        if (r.status != 0) {
            ADD_FAILURE() << "status " << r.status << " (124: it hung)\n" << r.err;
            continue;
        }
        EXPECT_EQ(r.Events("dump").size(), 1u);
        EXPECT_FALSE(r.Events("notification_scheduled").empty());
        // Both files are written as usual from then on.
        EXPECT_TRUE(fs::is_regular_file(dir / "data" / "notifications.json"));
        EXPECT_GT(fs::file_size(dir / "data" / "events.jsonl"), 0u);
        if (name == "events.jsonl") {
            EXPECT_TRUE(LogSays(r, "events.jsonl was not a regular file")) << r.out;
            EXPECT_EQ(Aside(dir / "data", name), 1);
        }
    }
}

TEST(DataFolderFiles, OversizedNotificationsFileIsRefusedByItsSizeWithoutBeingRead) {
    constexpr long kSize = 300l << 20;
    rusage before{};
    ::getrusage(RUSAGE_CHILDREN, &before);
    // For children, ru_maxrss is the peak of the largest one waited for so far and never falls. If
    // an earlier child had already reached 307200 kB, the comparison at the end could not tell
    // anything about this run.
    if (before.ru_maxrss >= kSize / 1024) GTEST_SKIP() << "an earlier child of this process was as large";
    auto dir = FreshDir();
    const fs::path file = dir / "data" / "notifications.json";
    // Sparse: it costs no disk, only reading it costs time and memory.
    Write(file, "{\"channels\": []");
    // Growing the file fills it with zeros up to 314572800 bytes. The text before them is no
    // complete JSON either, so the log line naming the size is what shows that the size was the
    // reason for refusal.
    fs::resize_file(file, kSize);
    pftest::ProgramRun r = pftest::RunPlankfall(kScript, dir, "--data-dir " + (dir / "data").string(), 60);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(LogSays(r, "too large: " + std::to_string(kSize) + " bytes")) << r.out;
    EXPECT_EQ(Aside(dir / "data", "notifications.json"), 1);
    rusage after{};
    ::getrusage(RUSAGE_CHILDREN, &after);
    EXPECT_LT(after.ru_maxrss, kSize / 1024) << "the program held the whole file in memory (kB)";
}

TEST(DataFolderFiles, EventLogRotatesToOneOlderFileAtItsSizeLimit) {
    auto dir = FreshDir();
    const fs::path log = dir / "data" / "events.jsonl", older = dir / "data" / "events.jsonl.1";
    constexpr size_t kLimit = 1 << 20;
    // Earlier runs left the log just under its limit, and an older file of before that.
    std::string lines;
    // The loop stops once 64 bytes or fewer are left below 1048576. The last lines are 32 bytes
    // long, so at least 33 bytes stay free: the log starts under its limit, and this run's own
    // lines soon push it over.
    for (int i = 0; lines.size() + 64 < kLimit; ++i)
        lines += "{\"service\":\"earlier\",\"n\":" + std::to_string(i) + "}\n";
    Write(log, lines);
    Write(older, "{\"service\":\"oldest\"}\n");
    pftest::ProgramRun r = pftest::RunPlankfall(kScript, dir, "--data-dir " + (dir / "data").string(), 60);
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_TRUE(fs::exists(older));
    std::stringstream kept;
    kept << std::ifstream(older).rdbuf();
    // A prefix is compared and not the whole text, since a short line of this run may still have
    // fitted before the rotation. The "oldest" line must no longer stand at the front, so the
    // former older file was replaced and not appended to.
    EXPECT_EQ(kept.str().rfind(lines, 0), 0u) << "the full log became the older one, whole";
    EXPECT_LE(kept.str().size(), kLimit);
    EXPECT_LT(fs::file_size(log), kLimit) << "size " << fs::file_size(log);
    std::ifstream current(log);
    std::string first;
    ASSERT_TRUE(std::getline(current, first));
    EXPECT_EQ(first.find("earlier"), std::string::npos) << "the new file holds this run's lines";
    // The first line must parse by itself, which shows that the rotation did not cut a line in
    // two.
    EXPECT_TRUE(nlohmann::json::accept(first));
    for (auto& e : fs::directory_iterator(dir / "data"))
        EXPECT_EQ(e.path().filename().string().rfind("events.jsonl.corrupt", 0), std::string::npos);
}

TEST(DataFolderFiles, StandInsFileThatIsNoRegularFileIsRefusedWithoutWaitingOnIt) {
    const char* cases[] = {"named pipe", "/dev/zero", "directory", "over 1 MiB"};
    for (const std::string c : cases) {
        SCOPED_TRACE(c);
        auto dir = FreshDir();
        fs::path file = dir / "standins.json";
        if (c == "named pipe") {
            ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
        }
        // Here the device is named directly on the command line, with no link in the folder.
        if (c == "/dev/zero") file = "/dev/zero";
        if (c == "directory") fs::create_directories(file);
        // The JSON is well formed and holds 2097152 letters, so its size is the one thing wrong
        // with it.
        if (c == "over 1 MiB")
            Write(file, "{\"device\": {\"version\": \"" + std::string(2 << 20, 'x') + "\"}}");
        pftest::ProgramRun r = pftest::RunPlankfall(
            "dump\n", dir, "--data-dir " + (dir / "data").string() + " --stand-ins " + file.string(), 30);
        EXPECT_EQ(r.status, 2) << "124: it hung; 134: it aborted\n" << r.err;
        EXPECT_TRUE(LogSays(r, "Stand-in settings: cannot read " + file.string())) << r.out;
        EXPECT_TRUE(r.Events("dump").empty());
    }
}
