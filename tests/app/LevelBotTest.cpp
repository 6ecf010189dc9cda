#include "app/LevelBot.h"

#include <gtest/gtest.h>

#include "app/GameHost.h"
#include "engine/core/Object.h"

namespace {

// The first thirty levels, tutorial and first fog levels included, played
// through the whole game; the scene must not grow from level to level.
TEST(LevelBot, WinsTheFirstThirtyLevelsThroughTheWholeGame) {
    AppOptions options;
    options.headless = true;
    options.bot = true;
    GameHost host(options);
    LevelBot bot(host);
    std::vector<size_t> objects;
    for (int level = 0; level < 30; ++level) {
        const BotLevelReport r = bot.PlayCurrentLevel();
        ASSERT_TRUE(r.won) << "level " << level + 1 << ": " << r.problem;
        EXPECT_EQ(r.level, level);
        EXPECT_GE(r.moves, r.solverMoves);
        host.StepFrames(180);
        objects.push_back(engine::Object::LiveCount());
        ASSERT_TRUE(host.ContinueAfterWin());
    }
    EXPECT_EQ(objects.front(), objects.back());
    EXPECT_EQ(host.State()["level"], 30);
}

}  // namespace
