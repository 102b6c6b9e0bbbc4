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

// Feeds hand-made points to the table and the plot, with a different figure in most columns so
// that a swapped column shows up in the expected rows.
TEST(Curve, TabulatesEveryMeasureOfEachPartAndDrawsTheirLines) {
    auto point = [](const char* set, int level, int moves, int boards, bool complete, double dead, int first,
                    int losing, double random, double dropper) {
        CurvePoint p;
        p.set = set;
        p.level = level;
        p.measured = true;
        p.moves = moves;
        p.boards = boards;
        p.complete = complete;
        p.deadShare = dead;
        p.firstMoves = first;
        p.losingFirstMoves = losing;
        p.randomWin = random;
        p.dropperWin = dropper;
        return p;
    };
    std::vector<CurvePoint> points = {
        point("easy", 1, 2, 7, true, 0, 4, 0, 1, 1), point("hard", 1, 4, 21, true, 0.1, 8, 1, 0.75, 0.5),
        point("easy", 2, 3, 400, false, 0.25, 6, 2, 0.5, 0.25), point("cage", 1, 5, 30, true, 0, 6, 0, 1, 1)};
    // Keeps `measured` at its default; the hard half of level 2's row must then say so in words
    // instead of printing zeros.
    CurvePoint unmeasured;
    unmeasured.set = "hard";
    unmeasured.level = 2;
    points.push_back(unmeasured);
    std::string table = CurveTable(points);
    // The easy and the hard part of a level share one row, easy first; shares are printed as
    // percentages, 0.1 as 10%.
    EXPECT_NE(table.find("| 1 | 2 | 7 | 0% | 0 of 4 | 100% | 100% | 4 | 21 | 10% | 1 of 8 | 75% | 50% | "
                         "planks pinned at both ends, spare holes |"),
              std::string::npos)
        << table;
    // The search of this part was not complete, so its 400 boards are a lower bound and carry a
    // plus sign.
    EXPECT_NE(table.find("| 2 | 3 | 400+ | 25% | 2 of 6 | 50% | 25% | not measured | "), std::string::npos)
        << table;
    EXPECT_NE(table.find("| 1 | 4 | 5 | 30 | 0% | 0 of 6 | 100% | 100% |"), std::string::npos)
        << "the cage layout at its level on the hard ramp\n"
        << table;
    std::string svg = CurveSvg(points);
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test.
    EXPECT_EQ(svg.rfind("<svg ", 0), 0u);
    size_t paths = 0;
    for (size_t at = svg.find("<path "); at != std::string::npos; at = svg.find("<path ", at + 1)) ++paths;
    // Two lines in six panels make 12, so the cage point adds no path.
    EXPECT_EQ(paths, 12u) << "an easy and a hard line in each of the six panels";
}

TEST(Viewer, DrawsALayoutWithItsMovesIntoAPicture) {
    // The process id keeps test programs running at the same time from writing the same picture.
    std::string out = ::testing::TempDir() + "plankfall_show_" + std::to_string(getpid()) + ".png";
    std::string file = checker_test::Data("two_screws.json");
    const char* argv[] = {"plankfall-levels", "show", file.c_str(), "--png", out.c_str(), "--solution"};
    // The 2 is the index in `argv` at which the layout's file name stands, after the program and
    // command names.
    ASSERT_EQ(ShowCommand(6, const_cast<char**>(argv), 2), 0);
    pf::RgbaImage image;
    std::string error;
    ASSERT_TRUE(pf::LoadPng(out, image, error)) << error;
    EXPECT_EQ(image.width, 720);
    EXPECT_EQ(image.height, 1280);
    std::filesystem::remove(out);

    // Without --png the command has nowhere to draw and returns 2, where a finished picture
    // returns 0.
    const char* missing[] = {"plankfall-levels", "show", file.c_str()};
    EXPECT_EQ(ShowCommand(3, const_cast<char**>(missing), 2), 2) << "no picture to write";
}

}  // namespace
