// The checker over several files in worker processes: one report per file, in the files' order, each
// with its verdict, and the totals over them.
#include <gtest/gtest.h>

#include "tests/tools/CheckerLayouts.h"
#include "tools/CheckRunner.h"

namespace {

// The three files bring three different outcomes into one run: a file that does not load, a layout
// that is solved, and one that is searched without success. Comparing "file" index by index ties
// each verdict below to its input.
TEST(CheckRunner, ReportsEveryFileInOrderFromItsWorkers) {
    std::vector<std::string> files = {checker_test::Data("checker_malformed.json"),
                                      checker_test::Data("two_screws.json"),
                                      checker_test::Data("checker_unsolvable.json")};
    auto reports = CheckParts(files, {}, 2, nullptr);
    ASSERT_EQ(reports.size(), files.size());
    for (size_t i = 0; i < files.size(); ++i) EXPECT_EQ(reports[i]["file"], files[i]);
    EXPECT_FALSE(reports[0]["ok"].get<bool>());
    // Null is kept apart from false: null means no search ran, while the false expected of the
    // third file means a search ran and found no solution.
    EXPECT_TRUE(reports[0]["solvable"].is_null()) << "a file the loader refuses is never searched";
    EXPECT_TRUE(reports[1]["ok"].get<bool>());
    EXPECT_EQ(reports[1]["moves"], 2);
    // Just the first letter is compared, so any screw whose id starts with "s" may open the
    // solution.
    EXPECT_EQ(reports[1]["solution"][0]["screw"].get<std::string>().substr(0, 1), "s");
    EXPECT_FALSE(reports[2]["ok"].get<bool>());
    EXPECT_EQ(reports[2]["solvable"], false);

    auto summary = Summary(reports, 1.0, 2);
    // The malformed and the unsolvable file both count as failed, and the malformed one's null is
    // not counted as solvable.
    EXPECT_EQ(summary["failed"], 2);
    EXPECT_EQ(summary["solvable"], 1);
}

TEST(CheckRunner, FindsTheLayoutsUnderAFolderAndNamesWhatIsMissing) {
    std::vector<std::string> missing;
    // A path that does not exist goes into `missing` and does not stop the collection, so the real
    // folder's files still come back.
    auto files = CollectLevelFiles({std::string(PLANKFALL_TEST_DATA) + "/levels", "no/such/folder"}, missing);
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_EQ(missing[0], "no/such/folder");
    EXPECT_TRUE(std::is_sorted(files.begin(), files.end()));
    EXPECT_NE(std::find(files.begin(), files.end(), checker_test::Data("two_screws.json")), files.end());
}

}  // namespace
