#include "app/LevelBot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/GameHost.h"

namespace {

// The first thirty levels, tutorial, rating prompts and first fog levels
// included, played through the whole game as --bot plays them; the scene
// must not grow from level to level.
TEST(LevelBot, WinsTheFirstThirtyLevelsThroughTheWholeGame) {
    AppOptions options;
    options.headless = true;
    options.bot = true;
    GameHost host(options);
    LevelBot bot(host);
    const BotSummary summary = bot.Play(0, 29);
    ASSERT_EQ(summary.levels.size(), 30u);
    EXPECT_EQ(summary.won, 30);
    EXPECT_EQ(summary.lost, 0);
    for (size_t i = 0; i < summary.levels.size(); ++i) {
        const BotLevelReport& r = summary.levels[i];
        SCOPED_TRACE("level " + std::to_string(i + 1));
        ASSERT_TRUE(r.won) << r.problem;
        EXPECT_EQ(r.level, int(i));
        if (i == 1) {
            // The second level starts one branch short and stuck, until the tutorial's extra
            // branch.
            EXPECT_EQ(r.solverMoves, -1);
            EXPECT_GT(r.moves, 0);
        } else if (i == 4) {
            // On the fifth the tutorial blows the fog away, which can open a shorter way.
            EXPECT_GT(r.solverMoves, 0);
            EXPECT_GT(r.moves, 0);
        } else {
            EXPECT_GT(r.solverMoves, 0);
            EXPECT_GE(r.moves, r.solverMoves);
        }
        // Every win pays, the ones behind a rating prompt too.
        EXPECT_GT(r.coinsAfter, r.coinsBefore);
        const std::string win = "win_level" + std::to_string(i + 1);
        EXPECT_NE(std::find(r.events.begin(), r.events.end(), win), r.events.end());
    }
    EXPECT_EQ(summary.levels[9].liveObjects, summary.levels.back().liveObjects);
    // The last win is left on its panel; the way on is one tap.
    EXPECT_TRUE(bot.ContinueAfterWin());
    host.StepFrames(120);
    EXPECT_EQ(host.State()["level"], 30);
}

}  // namespace
