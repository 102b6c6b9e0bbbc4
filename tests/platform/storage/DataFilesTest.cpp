// The shared file rules: a log that rotates keeps exactly one older file, each holding whole lines; a
// file replaced over something that is no file leaves that thing as it was and says so.
#include "platform/storage/DataFiles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "tests/platform/storage/TempDir.h"

namespace {

std::string Read(const std::filesystem::path& p) {
    std::stringstream s;
    s << std::ifstream(p, std::ios::binary).rdbuf();
    return s.str();
}

}  // namespace

TEST(DataFiles, AppendRotatesToOneOlderFileOfWholeLines) {
    pftest::TempDir dir;
    const auto log = dir / "events.jsonl", older = dir / "events.jsonl.1";
    std::string error;
    for (int i = 0; i < 10; ++i)
        ASSERT_EQ(pf::AppendToFile(log, "line " + std::to_string(i) + "\n", 20, older, error),
                  pf::FileAppend::Done)
            << error;
    // Three lines of 7 bytes would be 21: two to a file, the last two files kept.
    EXPECT_EQ(Read(older), "line 6\nline 7\n");
    EXPECT_EQ(Read(log), "line 8\nline 9\n");
    EXPECT_EQ(dir.Names("events"), (std::vector<std::string>{"events.jsonl", "events.jsonl.1"}));
    // A line longer than the limit still goes in, alone in its file.
    std::string longLine(30, 'x');
    longLine += '\n';
    ASSERT_EQ(pf::AppendToFile(log, longLine, 20, older, error), pf::FileAppend::Done);
    EXPECT_EQ(Read(older), "line 8\nline 9\n");
    EXPECT_EQ(Read(log).size(), 31u);
}

TEST(DataFiles, WhatIsNoRegularFileIsNeitherReadNorWrittenThrough) {
    pftest::TempDir dir;
    const auto pipe = dir / "pipe", folder = dir / "folder";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::filesystem::create_directories(folder / "inside");
    std::string text, error;
    for (const auto& p : {pipe, folder, std::filesystem::path("/dev/zero")}) {
        SCOPED_TRACE(p.string());
        EXPECT_EQ(pf::ReadRegularFile(p, 1 << 20, text, error), pf::FileRead::Refused);
        EXPECT_EQ(pf::AppendToFile(p, "x\n", 1 << 20, dir / "older", error), pf::FileAppend::NotRegular);
    }
    EXPECT_FALSE(pf::ReplaceFile(folder, "{}", error));
    EXPECT_NE(error.find(folder.string()), std::string::npos) << error;
    EXPECT_TRUE(std::filesystem::exists(folder / "inside")) << "the folder is left as it was";
    // A pipe at the temporary name is replaced by the new file, not waited on.
    ASSERT_EQ(::mkfifo((dir / "kept.json.tmp").c_str(), 0600), 0);
    ASSERT_TRUE(pf::ReplaceFile(dir / "kept.json", "{}", error)) << error;
    EXPECT_EQ(Read(dir / "kept.json"), "{}");
    EXPECT_FALSE(std::filesystem::exists(dir / "kept.json.tmp"));
}
