// The game's board search on a worker beside a running game (the dead-end notice and the hint): the
// search's boards live in engines of their own, with the controller and the run-time flags of their own
// thread, so the game's frames go on untouched and the answer is the one the same search gives alone.
// Built under the thread sanitizer too.
#include <gtest/gtest.h>

#include "board/Controller.h"
#include "platform/core/Background.h"
#include "platform/core/Log.h"
#include "platform/scene/Engine.h"
#include "state/GameConstants.h"
#include "tools/BoardSim.h"
#include "tools/LevelSearch.h"

namespace {

SearchResult Search(const LevelLayout& board) {
    SearchOptions o;
    o.host = SimHost::Aside;
    o.startFrames = 2;
    StepSearch search(board, PartKind::Normal, o);
    while (!search.Step(3)) {
    }
    return search.result();
}

TEST(BoardSearchThread, AnAsideSearchOnAWorkerLeavesTheRunningGameAlone) {
    pf::Log::SetQuiet(true);
    const std::string file = PLANKFALL_SOURCE_DIR "/assets/levels/hard/level_100.json";
    LevelLayout layout = LoadLevelFile(file);
    SearchResult alone = Search(layout);
    ASSERT_TRUE(alone.solved) << alone.reason;

    BoardSim game(layout, PartKind::Normal);  // the running game, on this thread
    Controller* controller = Controller::Instance;
    pf::Engine* current = pf::Engine::Current();
    ASSERT_NE(controller, nullptr);
    pf::ThreadedExecutor workers;
    auto pending = pf::RunInBackground([&layout] { return Search(layout); }, workers);
    while (!pending.ready()) {
        game.Frames(1);
        ASSERT_EQ(Controller::Instance, controller);
        ASSERT_TRUE(GameConstants::LevelStarted);
        ASSERT_EQ(pf::Engine::Current(), current);
    }
    SearchResult beside = pending.get();
    ASSERT_TRUE(beside.solved) << beside.reason;
    ASSERT_EQ(beside.moves.size(), alone.moves.size());
    for (size_t i = 0; i < alone.moves.size(); ++i) {
        EXPECT_EQ(beside.moves[i].screw, alone.moves[i].screw);
        EXPECT_EQ(beside.moves[i].to, alone.moves[i].to);
    }
    // The game plays on as it would have: its first move is taken as before.
    EXPECT_TRUE(game.Move(alone.moves[0].screw, alone.moves[0].to));
}

}  // namespace
