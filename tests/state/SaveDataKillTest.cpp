// A process killed at any moment of a save leaves a readable record no older than its last finished save.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "platform/lifecycle/Lifecycle.h"
#include "platform/storage/FilePreferences.h"
#include "state/GameConstants.h"
#include "state/GameConstantsJson.h"
#include "state/SaveDataProgress.h"
#include "tests/platform/storage/LogCapture.h"
#include "tests/platform/storage/TempDir.h"

namespace {

// Child: loads as a new run would, then changes and saves the record forever, reporting the level number
// of every save that returned through the pipe. Each level number is one save's sequence number.
[[noreturn]] void SaveForever(const std::filesystem::path& dir, int reportFd) {
    SaveDataProgress::ResetRun();
    GameConstants::ResetInstance();
    pf::FilePreferences prefs(dir);
    pf::Lifecycle lifecycle;
    SaveDataProgress::Bind(prefs, lifecycle);
    SaveDataProgress::LoadData();
    for (;;) {
        GameConstants& r = GameConstants::Instance();
        int seq = r.currentLevelNo + 1;
        r.currentLevelNo = seq;
        r.Coins = seq * 3;
        r.storeScrews.assign(seq % 17, StoreItem{seq, seq % 2 == 0});
        if (SaveDataProgress::SaveData() && ::write(reportFd, &seq, sizeof seq) != sizeof seq) _exit(2);
    }
}

// The highest sequence number the child reported before it died, at least `last`.
int LastReported(int fd, int last) {
    int seq = 0;
    while (::read(fd, &seq, sizeof seq) == sizeof seq) last = seq;
    return last;
}

// Kills and reaps the child however the round ends, so a failed assertion leaves no process behind.
struct Child {
    pid_t pid;
    ~Child() {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
    // True when it was our SIGKILL that ended it.
    bool KillAndReap() {
        ::kill(pid, SIGKILL);
        int status = 0;
        pid_t reaped = ::waitpid(pid, &status, 0);
        pid = 0;
        return reaped > 0 && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }
};

TEST(SaveDataKill, KilledAtRandomMomentsTheFileIsReadableAndNotOlderThanTheLastFinishedSave) {
    pftest::TempDir dir;
    pftest::LogCapture logs;
    std::mt19937 rng(20240229);
    std::uniform_int_distribution<int> delayMicros(0, 12000);
    int lastFinished = 0;
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        Child child{::fork()};
        ASSERT_GE(child.pid, 0);
        if (child.pid == 0) {
            ::close(fds[0]);
            SaveForever(dir.path(), fds[1]);
        }
        ::close(fds[1]);
        // Every other round counts from the first finished save, so kills land between saves however
        // slow the start is; the others count from the fork and also hit the load and the first save.
        int first = 0;
        if (round % 2 == 1) {
            pollfd ready{fds[0], POLLIN, 0};
            ASSERT_EQ(::poll(&ready, 1, 30000), 1) << "the child never finished a save";
            ASSERT_EQ(::read(fds[0], &first, sizeof first), static_cast<ssize_t>(sizeof first));
        }
        ::usleep(static_cast<useconds_t>(delayMicros(rng)));
        ASSERT_TRUE(child.KillAndReap()) << "the child stopped by itself";
        int reported = LastReported(fds[0], first);
        ::close(fds[0]);
        lastFinished = std::max(lastFinished, reported);
        if (lastFinished == 0) continue;  // killed before its first save finished

        // The main file itself, not a fallback, must hold a whole record.
        std::string error;
        auto file = pf::ParseJsonGuarded(pftest::ReadAll(dir / "prefs.json"), error);
        ASSERT_TRUE(file && file->is_object() && (*file)["GameData"].is_string()) << error;
        GameConstants saved;
        ASSERT_TRUE(GameConstantsFromText((*file)["GameData"].get<std::string>(), saved, error)) << error;
        ASSERT_GE(saved.currentLevelNo, lastFinished);
        ASSERT_EQ(saved.Coins, saved.currentLevelNo * 3) << "a record mixed from two saves";
        ASSERT_EQ(saved.storeScrews.size(), static_cast<size_t>(saved.currentLevelNo % 17));
        ASSERT_TRUE(dir.Names("prefs.json.corrupt-").empty()) << logs.All();
    }
}

}  // namespace
