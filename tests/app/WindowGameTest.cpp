// The game in a window driven one frame at a time from outside, as the browser's animation frames drive
// it: it runs until the player quits and Finish() then closes it (once) with status 0; bad level content,
// found by a frame once the files are in, ends the run with status 1. No frame waits for the files.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "app/WindowMain.h"
#include "startup/RunReset.h"
#include "tests/platform/storage/TempDir.h"
#include "tests/sdl/SdlTestSupport.h"

namespace {

namespace fs = std::filesystem;

TEST(WindowGame, DrivenFrameByFrameItEndsOnQuitAndOnBadContent) {
    sdltest::UseDummyDrivers();
    for (bool bad : {false, true}) {
        SCOPED_TRACE(bad ? "bad content" : "quit");
        pftest::TempDir dir;
        fs::copy(fs::path(PLANKFALL_SOURCE_DIR) / "assets", dir / "assets", fs::copy_options::recursive);
        if (bad) pftest::WriteAll(dir / "assets/levels/easy/zz.json", "[]");
        Options options;
        options.assetsDir = (dir / "assets").string();
        options.dataDir = (dir / "data").string();
        sdltest::LogCapture logs;
        int frames = 0;
        {
            WindowGame game;
            ASSERT_TRUE(game.Start(options));
            while (frames < 600 && game.Frame()) {
                if (++frames == 30 && !bad) {
                    SDL_Event quit{};
                    quit.type = SDL_QUIT;
                    SDL_PushEvent(&quit);
                }
            }
            EXPECT_EQ(game.Finish(), bad ? 1 : 0);
            EXPECT_EQ(game.Finish(), bad ? 1 : 0) << "finished once";
            EXPECT_FALSE(game.Frame()) << "no frame after the end";
        }
        if (bad) {
            EXPECT_LT(frames, 600) << "the run did not end on the refused file";
            EXPECT_EQ(logs.Count("Level content refused"), 1);
        } else {
            EXPECT_EQ(frames, 30) << "the frame after the quit event is not run";
            EXPECT_EQ(logs.Count("Level content refused"), 0);
        }
        ResetRunStatics();
    }
}

}  // namespace
