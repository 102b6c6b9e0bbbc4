// The designer's views of the levels: the curve table and plot over the level numbers, and the viewer's
// picture of a layout drawn as the game draws it, with the moves of its solution.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/sdl/Screenshot.h"
#include "tests/tools/CheckerLayouts.h"
#include "tools/CurveCommand.h"
#include "tools/ShowCommand.h"

namespace {

// The points come one per part, easy before hard, and the table joins the two parts of a level
// into one row. The sixth and seventh values appear swapped round "of": 8, 6 on the hard part of
// level 1 reads "6 of 8".
TEST(Curve, TabulatesBothPartsOfALevelAndDrawsTheirLines) {
    std::vector<CurvePoint> points = {{1, false, true, 2, 7, 4, 4, 60},
                                      {1, true, true, 4, 21, 8, 6, 90},
                                      {2, false, true, 3, 12, 6, 5, 60},
                                      {2, true, false, 0, 0, 0, 0, 0}};
    std::string table = CurveTable(points);
    EXPECT_NE(
        table.find("| 1 | 2 | 7 | 4 of 4 | 4 | 21 | 6 of 8 | planks pinned at both ends, spare holes |"),
        std::string::npos)
        << table;
    // A point whose third value is false shows "unsolved" and a blank cell in place of its zeros.
    EXPECT_NE(table.find("| 2 | 3 | 12 | 5 of 6 | unsolved | | "), std::string::npos) << table;
    std::string svg = CurveSvg(points);
    EXPECT_EQ(svg.rfind("<svg ", 0), 0u);
    size_t paths = 0;
    for (size_t at = svg.find("<path "); at != std::string::npos; at = svg.find("<path ", at + 1)) ++paths;
    // Two lines in three panels make 6, even though the hard part of level 2 is unsolved.
    EXPECT_EQ(paths, 6u) << "an easy and a hard line in each of the three panels";
}

TEST(Viewer, DrawsALayoutWithItsMovesIntoAPicture) {
    // The process id keeps test processes running at the same time from writing over each other's
    // picture.
    std::string out = ::testing::TempDir() + "plankfall_show_" + std::to_string(getpid()) + ".png";
    std::string file = checker_test::Data("two_screws.json");
    const char* argv[] = {"plankfall-levels", "show", file.c_str(), "--png", out.c_str(), "--solution"};
    // The counts 6 and 3 are the lengths of the arrays, which have no closing null pointer, so
    // they must change along with the arguments.
    ASSERT_EQ(ShowCommand(6, const_cast<char**>(argv), 2), 0);
    pf::RgbaImage image;
    std::string error;
    ASSERT_TRUE(pf::LoadPng(out, image, error)) << error;
    EXPECT_EQ(image.width, 720);
    EXPECT_EQ(image.height, 1280);
    std::filesystem::remove(out);

    const char* missing[] = {"plankfall-levels", "show", file.c_str()};
    EXPECT_EQ(ShowCommand(3, const_cast<char**>(missing), 2), 2) << "no picture to write";
}

}  // namespace
