// The stand-ins' event log is bounded in memory as it is on disk: after many lines, the latest are kept,
// no more than the file and its older one would hold.
#include <gtest/gtest.h>

#include "platform/services/EventLog.h"

TEST(EventLog, LinesKeptInMemoryAreBoundedLikeTheFile) {
    pf::EventLog log;
    const std::string filler(200, 'x');
    const int lines = 3 * pf::EventLog::kRotateBytes / 200;
    for (int i = 0; i < lines; ++i) log.Write({{"n", i}, {"filler", filler}});
    auto kept = log.memoryLines();
    size_t bytes = 0;
    for (auto& l : kept) bytes += l.size() + 1;
    EXPECT_LE(bytes, 2 * pf::EventLog::kRotateBytes);
    EXPECT_GE(bytes, pf::EventLog::kRotateBytes);
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(nlohmann::json::parse(kept.back())["n"], lines - 1) << "the latest line is kept";
}
