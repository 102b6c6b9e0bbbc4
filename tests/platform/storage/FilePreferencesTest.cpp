/*
 * Runs the preferences store on real files in a temporary folder and checks what is on disk after
 * normal writes, failed system calls, processes stopped midway and damaged files. ScriptedCalls
 * sits between the store and the system: it logs each durability call, can fail or interrupt a
 * chosen one, and otherwise passes it on. The fixture holds the folder, the captured log and the
 * two paths, and TwoGenerations gives many tests their start, "2" in the main file and "1" in the
 * backup. Tests write through one store and often open another on the same folder, because what a
 * fresh start reads is the real result.
 */
#include "platform/storage/FilePreferences.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <future>

#include "tests/platform/storage/LogCapture.h"
#include "tests/platform/storage/TempDir.h"

namespace {

using pf::FilePreferences;
using pftest::ReadAll;
using pftest::WriteAll;
using Source = FilePreferences::Source;

// Records every durability call as "op path" and fails the ones `fail` picks; `noExchange` stands for a
// filesystem that cannot exchange two names; `around` sees each call (by number) before and after it.
class ScriptedCalls : public pf::FileCalls {
  public:
    // Asked before the real call is made, so a call failed here has changed nothing on disk. Left
    // empty, no call is failed this way.
    std::function<bool(const std::string& op, const std::string& path)> fail;
    // Read at the moment a call is failed. The value matters for link: with EPERM the store goes
    // on to make the backup by copying, while EIO stands for a disk error.
    std::function<int()> failErrno = [] { return EIO; };
    bool noExchange = false;
    // The number is the call's index in `log`, counted from 0 over the life of this object, so
    // calls made while a store opens count too. A call that `fail` picks is seen before but not
    // after.
    std::function<void(size_t call, bool done)> around;
    // Holds file names without their folder, such as "rename prefs.json", so tests can compare
    // entries although the temporary folder's name varies.
    std::vector<std::string> log;

    // Only a descriptor arrives here, so the path is read back from its link under /proc/self/fd.
    // readlink adds no terminating zero, hence the explicit length; if it fails the path is empty
    // and the sync still goes ahead.
    int Fsync(int fd) override {
        char buf[4096];
        ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), buf, sizeof buf - 1);
        std::string path(buf, n > 0 ? static_cast<size_t>(n) : 0);
        return Run("fsync", path, [&] { return pf::FileCalls::Fsync(fd); });
    }
    // The destination is the name logged and matched, here and in Link, so a case picks a step by
    // the file it produces or replaces.
    int Rename(const char* from, const char* to) override {
        return Run("rename", to, [&] { return pf::FileCalls::Rename(from, to); });
    }
    int Link(const char* from, const char* to) override {
        return Run("link", to, [&] { return pf::FileCalls::Link(from, to); });
    }
    // The missing exchange is played inside the real step, so the attempt is still logged,
    // numbered and shown to `around` on both sides. EINVAL is what Linux reports when a filesystem
    // does not support the exchange flag.
    int Exchange(const char* a, const char* b) override {
        return Run("exchange", b, [&] {
            if (!noExchange) return pf::FileCalls::Exchange(a, b);
            errno = EINVAL;
            return -1;
        });
    }

  private:
    // The order is fixed: log, `around` before, `fail`, the real call, `around` after. Stopping at
    // "before" therefore leaves the disk without this step, and stopping at "after" leaves it with
    // the step done.
    int Run(const std::string& op, const std::string& path, const std::function<int()>& real) {
        log.push_back(op + " " + std::filesystem::path(path).filename().string());
        const size_t call = log.size() - 1;
        if (around) around(call, false);
        if (fail && fail(op, path)) {
            errno = failErrno();
            return -1;
        }
        int result = real();
        if (around) around(call, true);
        return result;
    }
};

// Keys the store lacks are left out of the map. GetString gives an empty text for a missing key,
// so comparing texts alone would not tell a missing key from an empty value.
std::map<std::string, std::string> Values(const FilePreferences& p, std::initializer_list<const char*> keys) {
    std::map<std::string, std::string> out;
    for (const char* k : keys)
        if (p.HasKey(k)) out[k] = p.GetString(k);
    return out;
}

class FilePreferencesTest : public ::testing::Test {
  protected:
    pftest::TempDir dir;
    pftest::LogCapture logs;
    std::filesystem::path main = dir / "prefs.json";
    std::filesystem::path backup = dir / "prefs.json.bak";

    // Leaves main holding {"k": "2"} and the backup {"k": "1"}; returns the two files' bytes.
    std::pair<std::string, std::string> TwoGenerations(const std::string& extra = "") {
        // The last write turns the file holding "1" into the backup. With `extra` set, it is
        // written in between, so both files carry it: backup {"extra", "k": "1"}, main {"extra",
        // "k": "2"}. The bytes are read while the store is still open, so a write must have
        // reached its file when SetString returns.
        FilePreferences p(dir.path());
        EXPECT_TRUE(p.SetString("k", "1"));
        if (!extra.empty()) {
            EXPECT_TRUE(p.SetString("extra", extra));
        }
        EXPECT_TRUE(p.SetString("k", "2"));
        return {ReadAll(main), ReadAll(backup)};
    }

    // remove_all also handles a copy that is a folder. Clearing between rounds lets the next one
    // expect an exact number of copies.
    void RemoveCorruptCopies() {
        for (auto& n : dir.Names("prefs.json.corrupt-")) std::filesystem::remove_all(dir / n);
    }
};

// Covers texts that need care in a JSON file: one that is itself JSON with quotes and line breaks,
// and one with a two-byte UTF-8 letter. The deleted key must stay gone after reopening.
TEST_F(FilePreferencesTest, ValuesSurviveReopeningAndNoTemporaryFileStays) {
    {
        FilePreferences p(dir.path());
        EXPECT_EQ(p.loadedFrom(), Source::Nothing);
        EXPECT_TRUE(p.SetString("GameData", "{\n    \"Coins\": 3\n}"));
        EXPECT_TRUE(p.SetString("other", "x"));
        p.DeleteKey("other");
        EXPECT_TRUE(p.SetString("unicode", "R\xc3\xa4tsel"));
    }
    FilePreferences again(dir.path());
    EXPECT_EQ(again.loadedFrom(), Source::Main);
    EXPECT_EQ(Values(again, {"GameData", "other", "unicode"}),
              (std::map<std::string, std::string>{{"GameData", "{\n    \"Coins\": 3\n}"},
                                                  {"unicode", "R\xc3\xa4tsel"}}));
    // Byte for byte as the library writes the object.
    EXPECT_EQ(ReadAll(main),
              (nlohmann::json{{"GameData", "{\n    \"Coins\": 3\n}"}, {"unicode", "R\xc3\xa4tsel"}}).dump(2) +
                  "\n");
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"prefs.json", "prefs.json.bak"}));
    EXPECT_FALSE(logs.AnyErrors()) << logs.All();
}

TEST_F(FilePreferencesTest, BackupIsTheFileBeforeTheLastWrite) {
    auto [mainBytes, backupBytes] = TwoGenerations();
    EXPECT_EQ(nlohmann::json::parse(mainBytes)["k"], "2");
    EXPECT_EQ(nlohmann::json::parse(backupBytes)["k"], "1");
    struct stat a {
    }, b{};
    ASSERT_EQ(::stat(main.c_str(), &a), 0);
    ASSERT_EQ(::stat(backup.c_str(), &b), 0);
    // Inodes are compared because the contents cannot show this: two names for one file would
    // change together if it were written in place.
    EXPECT_NE(a.st_ino, b.st_ino) << "the backup must not be the file that is written next";
}

// Earlier versions linked the backup to the main file before renaming the new one over it; a process
// stopped between the two (or a failed rename) left one file under both names.
TEST_F(FilePreferencesTest, OneFileUnderBothNamesAtStartStaysTheBackupOfTheNextWrite) {
    TwoGenerations();
    std::filesystem::remove(backup);
    std::filesystem::create_hard_link(main, backup);
    FilePreferences p(dir.path());
    // The first round starts with both names on one file holding "2", the second from whatever the
    // first left. The backup must then hold "2" and after that "3".
    for (const char* v : {"3", "4"}) {
        SCOPED_TRACE(v);
        const std::string before = ReadAll(main);
        ASSERT_TRUE(p.SetString("k", v));
        EXPECT_EQ(nlohmann::json::parse(ReadAll(main))["k"], v);
        EXPECT_EQ(ReadAll(backup), before);
        EXPECT_EQ(dir.Names(), (std::vector<std::string>{"prefs.json", "prefs.json.bak"}));
        struct stat a {
        }, b{};
        ASSERT_EQ(::stat(main.c_str(), &a), 0);
        ASSERT_EQ(::stat(backup.c_str(), &b), 0);
        EXPECT_NE(a.st_ino, b.st_ino);
    }
}

// A process stopped just before and just after each durability call of a write, for each way of keeping
// the backup: the main file is the old or the new one, the backup is whole, and the next start and write
// go on from there with no file left over.
TEST_F(FilePreferencesTest, StoppedAtEveryStepOfAWriteLeavesTheOldOrNewFileAndAWholeBackup) {
    for (const char* backupBy : {"exchange", "link", "copy"}) {
        bool finished = false;
        // The number of calls in a write is not known beforehand, so `step` grows until a child
        // gets through its write without reaching that call.
        for (size_t step = 0; !finished; ++step) {
            for (bool after : {false, true}) {
                SCOPED_TRACE(std::string("backup by ") + backupBy + ", stopped " +
                             (after ? "after" : "before") + " call " + std::to_string(step));
                // The folder goes as well; opening the store in TwoGenerations makes it again.
                // Each stop thus starts from the same two files.
                std::filesystem::remove_all(dir.path());
                TwoGenerations();  // main "2", backup "1"
                // The child is a separate process so that it can end in the middle of a write.
                // _exit skips destructors and buffered output, so nothing tidies up on the way
                // out, and the parent then examines the files.
                pid_t child = ::fork();
                ASSERT_GE(child, 0);
                if (child == 0) {
                    ScriptedCalls calls;
                    // Without exchange the store links the backup. For "copy" the link is refused
                    // too, with EPERM, which leaves copying.
                    calls.noExchange = std::string(backupBy) != "exchange";
                    if (std::string(backupBy) == "copy") {
                        calls.fail = [](const std::string& op, const std::string&) { return op == "link"; };
                        calls.failErrno = [] { return EPERM; };
                    }
                    calls.around = [&](size_t call, bool done) {
                        if (call == step && done == after) _exit(0);
                    };
                    FilePreferences p(dir.path(), {.calls = &calls});
                    // Exit codes tell the parent what happened: 0 stopped at the chosen call, 3
                    // write finished, 4 write reported failure.
                    _exit(p.SetString("k", "3") ? 3 : 4);  // the write ran to its end
                }
                int status = 0;
                ASSERT_EQ(::waitpid(child, &status, 0), child);
                ASSERT_TRUE(WIFEXITED(status));
                ASSERT_NE(WEXITSTATUS(status), 4) << "the write failed";
                finished = WEXITSTATUS(status) == 3;

                const std::string m = nlohmann::json::parse(ReadAll(main))["k"];
                const std::string b = nlohmann::json::parse(ReadAll(backup))["k"];
                EXPECT_TRUE(m == "2" || m == "3") << m;
                EXPECT_TRUE(b == "1" || b == "2") << b;
                if (finished) {
                    // The new main "3" followed by the backup "2" gives "32"; a backup still at
                    // "1" would mean the replaced file was lost.
                    EXPECT_EQ(m + b, "32") << "a finished write keeps the file it replaced";
                }

                FilePreferences again(dir.path());
                // Loading from the main file after every stop shows that its name never goes
                // missing, whichever way the backup is kept.
                EXPECT_EQ(again.loadedFrom(), Source::Main);
                EXPECT_EQ(again.GetString("k"), m);
                EXPECT_EQ(dir.Names(), (std::vector<std::string>{"prefs.json", "prefs.json.bak"}));
                const std::string last = ReadAll(main);
                ASSERT_TRUE(again.SetString("k", "4"));
                EXPECT_EQ(ReadAll(backup), last);
                EXPECT_FALSE(logs.AnyErrors()) << logs.All();
                // If the write finished without meeting this call number beforehand, stopping
                // after the same number would only repeat the run.
                if (finished) break;
            }
        }
    }
}

TEST_F(FilePreferencesTest, UnreadableMainFileIsMovedAsideAndTheBackupUsed) {
    // Ten arrays inside one object make 11 levels. The text is well-formed JSON, so its depth is
    // the one reason to refuse it.
    const std::string deep = "{\"a\": " + std::string(10, '[') + std::string(10, ']') + "}";
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The binary case passes its length, 4, because its first byte is zero and would otherwise end
    // the text. The large one holds 20 << 20 = 20971520 characters in otherwise valid JSON, so
    // size alone decides.
    const Case cases[] = {
        {"empty", ""},
        {"truncated", "{\n  \"k\": \"2"},
        {"not JSON", "hello"},
        {"binary", std::string("\0\xff\xfe{", 4)},
        {"array", "[\"k\", \"2\"]"},
        {"too deep", deep},
        {"too large", "{\"k\": \"" + std::string(20 << 20, 'x') + "\"}"},
        {"directory", ""},
    };
    for (const Case& c : cases) {
        for (bool withBackup : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (withBackup ? " with backup" : " without backup"));
            std::filesystem::remove_all(dir.path());
            std::filesystem::create_directories(dir.path());
            if (withBackup) TwoGenerations();
            std::filesystem::remove(main);
            if (std::string(c.name) == "directory")
                std::filesystem::create_directories(main / "inside");
            else
                WriteAll(main, c.bytes);
            // Drops what the setup logged, so the messages checked below come from this opening.
            logs.lines.clear();

            FilePreferences p(dir.path());
            EXPECT_EQ(p.loadedFrom(), withBackup ? Source::Backup : Source::Nothing);
            EXPECT_EQ(p.GetString("k"), withBackup ? "1" : "");
            auto aside = dir.Names("prefs.json.corrupt-");
            // Must stop the test on a mismatch, since aside[0] is used right after. For the folder
            // case the bytes are not compared, as a folder has none to read.
            ASSERT_EQ(aside.size(), 1u);
            if (std::string(c.name) != "directory") {
                EXPECT_EQ(ReadAll(dir / aside[0]), c.bytes);
            }
            EXPECT_TRUE(logs.Has(pf::LogLevel::Error, "kept as " + (dir / aside[0]).string())) << logs.All();
            EXPECT_TRUE(
                logs.Has(pf::LogLevel::Error, withBackup ? "restored the last good copy" : "no backup"))
                << logs.All();

            // The next write makes a good main file and leaves the good backup alone.
            EXPECT_TRUE(p.SetString("k", "3"));
            EXPECT_EQ(FilePreferences(dir.path()).GetString("k"), "3");
            if (withBackup) {
                EXPECT_EQ(nlohmann::json::parse(ReadAll(backup))["k"], "1");
            }
        }
    }
}

TEST_F(FilePreferencesTest, BothCopiesUnreadableStartsEmptyAndKeepsBoth) {
    TwoGenerations();
    WriteAll(main, "{\"k\": ");
    // Valid JSON is not enough: the top level must be an object, so this backup is set aside just
    // like the cut-off main file.
    WriteAll(backup, "[\"k\", 1]");
    FilePreferences p(dir.path());
    EXPECT_EQ(p.loadedFrom(), Source::Nothing);
    EXPECT_FALSE(p.HasKey("k"));
    EXPECT_EQ(dir.Names("prefs.json.corrupt-").size(), 1u);
    EXPECT_EQ(dir.Names("prefs.json.bak.corrupt-").size(), 1u);
    EXPECT_TRUE(logs.Has(pf::LogLevel::Error, "no readable copy left")) << logs.All();
}

TEST_F(FilePreferencesTest, AValueThatIsNotTextIsToldAsItsJsonAndTheBackupReadsOnRequest) {
    TwoGenerations();
    // The file as a whole is readable, so it stays the source, and only "k" is refused. "t" is
    // absent from the backup, which is why it has no earlier value below.
    WriteAll(main, R"({"k": {"n": 5}, "t": "x"})");
    {
        FilePreferences p(dir.path());
        EXPECT_FALSE(p.HasKey("k"));
        EXPECT_EQ(p.Refused("k"), R"({"n":5})");
        EXPECT_EQ(p.Refused("t"), std::nullopt) << "a text is no refused value";
        EXPECT_EQ(p.EarlierValue("k"), "1") << "the backup is the older file";
        EXPECT_EQ(p.EarlierValue("t"), std::nullopt);
        ASSERT_TRUE(p.SetString("k", "3"));
        EXPECT_EQ(p.Refused("k"), std::nullopt) << "set again, the key is text";
    }
    // Loaded from the backup, there is no older copy to read.
    std::filesystem::remove(main);
    FilePreferences p(dir.path());
    ASSERT_EQ(p.loadedFrom(), Source::Backup);
    EXPECT_EQ(p.EarlierValue("k"), std::nullopt);
}

TEST_F(FilePreferencesTest, MissingMainFileFallsBackToTheBackupWithAWarning) {
    TwoGenerations();
    std::filesystem::remove(main);
    FilePreferences p(dir.path());
    EXPECT_EQ(p.loadedFrom(), Source::Backup);
    EXPECT_EQ(p.GetString("k"), "1");
    // A missing file is told as a warning, unlike a damaged one, which is an error and is kept
    // under another name.
    EXPECT_TRUE(logs.Has(pf::LogLevel::Warning, "is missing")) << logs.All();
}

TEST_F(FilePreferencesTest, EveryTruncationOfTheFileLoadsTheNewestReadableCopy) {
    // Quotes, backslashes and line breaks in the extra value are escaped in the file, so some of
    // the cuts fall inside an escape sequence.
    auto [full, older] =
        TwoGenerations("{\n    \"Coins\": 12,\n    \"notifyTitle\": \"a \\\"b\\\" \\u00e4\"\n}");
    // The file ends with a brace and a line break, so the single shortened length that still
    // parses is the one lacking just that line break. The search runs from the end because the
    // extra value contains a closing brace too.
    const size_t complete = full.rfind('}') + 1;
    for (size_t len = 0; len < full.size(); ++len) {
        SCOPED_TRACE("prefix of " + std::to_string(len) + " bytes");
        for (bool withBackup : {true, false}) {
            WriteAll(main, full.substr(0, len));
            if (withBackup)
                WriteAll(backup, older);
            else
                std::filesystem::remove(backup);
            FilePreferences p(dir.path());
            if (len >= complete)
                EXPECT_EQ(p.GetString("k"), "2");
            else
                EXPECT_EQ(p.GetString("k"), withBackup ? "1" : "");
            // The cut file is set aside whether or not there is a backup to fall back on.
            EXPECT_EQ(dir.Names("prefs.json.corrupt-").size(), len >= complete ? 0u : 1u);
            RemoveCorruptCopies();
        }
    }
}

TEST_F(FilePreferencesTest, LeftoversOfAnInterruptedWriteAreRemoved) {
    TwoGenerations();
    WriteAll(dir / "prefs.json.tmp", "{\"k\": \"ha");
    WriteAll(dir / "prefs.json.bak.tmp", "{");
    // Opening has to clear both leftovers by itself, as nothing is written afterwards. The main
    // file is whole, so their half-written contents must not count.
    FilePreferences p(dir.path());
    EXPECT_EQ(p.GetString("k"), "2");
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"prefs.json", "prefs.json.bak"}));
}

TEST_F(FilePreferencesTest, FailedDurabilityStepIsReportedAndNeverRetried) {
    struct Case {
        const char* name;
        const char* op;
        // An empty name stands for the folder itself, whose name is known only when the test runs.
        const char* file;    // the failing call's file name
        // Failures before the new file takes the main name leave "2". When the folder's sync
        // fails, the new file is already in place, so "3" is read although the write is reported
        // as failed.
        const char* onDisk;  // value of "k" in the main file afterwards
        const char* logged;
        // Set for the rename case, because the store renames over the main file when it cannot
        // exchange the two.
        bool noExchange = false;
    };
    const Case cases[] = {
        {"fsync of the new file", "fsync", "prefs.json.tmp", "2", "fsync of"},
        {"exchange with the old file", "exchange", "prefs.json", "2", "exchange of"},
        {"rename over the old file", "rename", "prefs.json", "2", "rename of", true},
        {"fsync of the directory", "fsync", "", "3", "may not last"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dir.path());
        TwoGenerations();
        ScriptedCalls calls;
        const std::string dirName = dir.path().filename().string();
        const std::string target = *c.file ? c.file : dirName;
        calls.fail = [&](const std::string& op, const std::string& path) {
            return op == c.op && std::filesystem::path(path).filename() == target;
        };
        calls.noExchange = c.noExchange;
        FilePreferences p(dir.path(), {.calls = &calls});
        logs.lines.clear();
        // Forgets the calls made by opening, so the count below covers this one write.
        calls.log.clear();

        EXPECT_FALSE(p.SetString("k", "3"));
        EXPECT_TRUE(logs.Has(pf::LogLevel::Error, c.logged)) << logs.All();
        EXPECT_EQ(nlohmann::json::parse(ReadAll(main))["k"], c.onDisk);
        EXPECT_EQ(dir.Names("prefs.json.tmp").size(), 0u);
        const std::string failed = std::string(c.op) + " " + target;
        auto at = std::find(calls.log.begin(), calls.log.end(), failed);
        ASSERT_NE(at, calls.log.end());
        // After a failed fsync Linux may treat the unwritten data as clean, so a second call can
        // succeed without the data being on disk. One failure therefore has to fail the write.
        EXPECT_EQ(std::count(calls.log.begin(), calls.log.end(), failed), 1) << "retried";
        if (std::string(c.op) == "fsync" && *c.file) {
            // The search starts at the failed sync and runs to the end of the write, covering both
            // ways of putting the new file in place.
            for (const char* replace : {"rename prefs.json", "exchange prefs.json"}) {
                EXPECT_EQ(std::find(at, calls.log.end(), replace), calls.log.end())
                    << "an unsynced file must not replace the old one";
            }
        }

        // Kept in memory, so the next successful write carries it.
        EXPECT_EQ(p.GetString("k"), "3");
        calls.fail = nullptr;
        EXPECT_TRUE(p.SetString("j", "4"));
        FilePreferences again(dir.path());
        // Only "j" was set after the failure, so finding "k" as "3" on disk shows the good write
        // carried the earlier value along.
        EXPECT_EQ(Values(again, {"k", "j"}), (std::map<std::string, std::string>{{"k", "3"}, {"j", "4"}}));
    }
}

TEST_F(FilePreferencesTest, WithoutHardLinksTheBackupIsACopy) {
    ScriptedCalls calls;
    calls.noExchange = true;
    calls.fail = [](const std::string& op, const std::string&) { return op == "link"; };
    calls.failErrno = [] { return EPERM; };
    FilePreferences p(dir.path(), {.calls = &calls});
    // The first write has no older file to keep; the third copies the file holding "2". Refused
    // links are an expected condition here and must log no error.
    for (const char* v : {"1", "2", "3"}) EXPECT_TRUE(p.SetString("k", v));
    EXPECT_EQ(nlohmann::json::parse(ReadAll(main))["k"], "3");
    EXPECT_EQ(nlohmann::json::parse(ReadAll(backup))["k"], "2");
    EXPECT_FALSE(logs.AnyErrors()) << logs.All();
}

TEST_F(FilePreferencesTest, ValueThatCannotBeWrittenIsRefusedAndNotKept) {
    // The first limit, 4096, is the one the 5000-character value exceeds.
    FilePreferences p(dir.path(), {.limits = {4096, 4}});
    ASSERT_TRUE(p.SetString("k", "1"));
    const std::string before = ReadAll(main);
    struct Case {
        const char* name;
        std::string value;
    };
    for (const Case& c :
         {Case{"over the size limit", std::string(5000, 'x')}, Case{"not UTF-8", "a\xff\xfe"}}) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(p.SetString("big", c.value));
        // A value refused for itself is dropped from memory, unlike one whose disk write failed.
        // If kept, it would spoil every later write, as the whole set goes into one file. An
        // existing key keeps its old value, "1".
        EXPECT_FALSE(p.HasKey("big"));
        EXPECT_FALSE(p.SetString("k", c.value));
        EXPECT_EQ(p.GetString("k"), "1");
        EXPECT_EQ(ReadAll(main), before);
    }
    EXPECT_TRUE(p.SetString("k", "2")) << "a refused value must not block later writes";
    EXPECT_EQ(FilePreferences(dir.path(), {.limits = {4096, 4}}).GetString("k"), "2");
}

}  // namespace

namespace {

TEST_F(FilePreferencesTest, FailedSaveThenGoodSaveLeavesNoTemporaryFile) {
    struct Case {
        const char* op;
        const char* file;
        int err;
    };
    // Link appears with two errors because they lead to different paths: EPERM allows a copy
    // instead, EIO is a disk error.
    const Case cases[] = {
        {"exchange", "prefs.json", EIO},
        {"link", "prefs.json.bak.tmp", EIO},
        {"link", "prefs.json.bak.tmp", EPERM},
        {"rename", "prefs.json.bak", EIO},
        {"fsync", "prefs.json.tmp", EIO},
        {"rename", "prefs.json", EIO},
        {"fsync", "", EIO},
    };
    for (const Case& c : cases) {
        for (const char* backupBy : {"exchange", "link", "copy"}) {
            const bool copyBackup = std::string(backupBy) == "copy";
            SCOPED_TRACE(std::string(c.op) + " " + c.file + " errno " + std::to_string(c.err) +
                         ", backup by " + backupBy);
            std::filesystem::remove_all(dir.path());
            TwoGenerations();
            ScriptedCalls calls;
            calls.noExchange = std::string(backupBy) != "exchange";
            const std::string target = *c.file ? c.file : dir.path().filename().string();
            bool failOnce = true;
            calls.fail = [&](const std::string& op, const std::string& path) {
                // For "copy" the link fails on both writes, while the case's own failure happens
                // once, so the second write meets a working disk apart from links.
                if (copyBackup && op == "link") return true;
                if (!failOnce || op != c.op || std::filesystem::path(path).filename() != target) return false;
                failOnce = false;
                return true;
            };
            // In the copy rounds every failure reports EPERM, since any other value on the link
            // would not lead to copying; the case's own error applies in the other rounds.
            calls.failErrno = [&] { return copyBackup ? EPERM : c.err; };
            FilePreferences p(dir.path(), {.calls = &calls});
            // The result is left unchecked because it differs by round: some ways of keeping the
            // backup never make the failing call, and a link refused with EPERM is no failure.
            p.SetString("k", "3");
            EXPECT_TRUE(p.SetString("k", "4"));
            EXPECT_EQ(dir.Names(), (std::vector<std::string>{"prefs.json", "prefs.json.bak"})) << logs.All();
            EXPECT_EQ(FilePreferences(dir.path()).GetString("k"), "4");
        }
    }
}

}  // namespace

namespace {

TEST_F(FilePreferencesTest, ValueThatIsNotTextCostsOnlyItsOwnKey) {
    for (const char* bad : {"2", "null", "{\"v\": \"2\"}", "[1]", "true"}) {
        SCOPED_TRACE(bad);
        std::filesystem::remove_all(dir.path());
        std::filesystem::create_directories(dir.path());
        // The bad value sits between two good ones, so both the key before it and the key after it
        // must survive.
        const std::string bytes = std::string("{\"GameData\": \"{}\", \"k\": ") + bad + ", \"z\": \"9\"}";
        WriteAll(main, bytes);
        FilePreferences p(dir.path());
        EXPECT_EQ(p.loadedFrom(), Source::Main);
        EXPECT_EQ(Values(p, {"GameData", "k", "z"}),
                  (std::map<std::string, std::string>{{"GameData", "{}"}, {"z", "9"}}));
        // The next write puts only texts into the main file, so this copy is where the refused
        // value can still be found.
        auto aside = dir.Names("prefs.json.corrupt-");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadAll(dir / aside[0]), bytes) << "the file as it was is kept";
        EXPECT_TRUE(logs.Has(pf::LogLevel::Error, "value of \"k\"")) << logs.All();
        EXPECT_TRUE(p.SetString("z", "10"));
        EXPECT_EQ(FilePreferences(dir.path()).GetString("GameData"), "{}");
    }
}

TEST_F(FilePreferencesTest, NamedPipeInPlaceOfTheFileDoesNotHoldUpTheStart) {
    TwoGenerations();
    std::filesystem::remove(main);
    // Opening a pipe for reading normally waits until someone opens it for writing, and nobody
    // does here.
    ASSERT_EQ(::mkfifo(main.c_str(), 0600), 0);
    // Runs on its own thread so that the wait below can time out even if the opening blocks.
    auto opened = std::async(std::launch::async, [&] { return FilePreferences(dir.path()).GetString("k"); });
    if (opened.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        // Let the blocked open go, so the test ends with its failure instead of hanging.
        int fd = ::open(main.c_str(), O_WRONLY | O_NONBLOCK);
        // A non-blocking open for writing fails when no reader is waiting, hence the check.
        // Closing gives the reader an end of file; without this, the future would wait for its
        // thread forever.
        if (fd >= 0) ::close(fd);
        ADD_FAILURE() << "opening the store blocked on a named pipe";
    }
    EXPECT_EQ(opened.get(), "1") << "the backup is used";
    EXPECT_EQ(dir.Names("prefs.json.corrupt-").size(), 1u);
    EXPECT_TRUE(logs.Has(pf::LogLevel::Error, "not a regular file")) << logs.All();
}

}  // namespace
