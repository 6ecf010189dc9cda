#include "app/harness/LevelBot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/HostSetup.h"
#include "app/harness/GameHost.h"
#include "game/core/GameManager.h"
#include "game/core/Singleton.h"
#include "tests/LiveHeap.h"

namespace {

// The first thirty levels, tutorial, rating prompts and first fog levels
// included, played through the whole game as --bot plays them; the scene
// must not grow from level to level.
TEST(LevelBot, WinsTheFirstThirtyLevelsThroughTheWholeGame) {
    AppOptions options;
    options.headless = true;
    options.bot = true;
    GameHost host(HostSetupOf(options));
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

// With half the video loads failing, the bot still wins every level; after
// each win it asks for the double-reward video: a watched one pays the
// doubled reward on top of the win, an unready one pays nothing extra.
TEST(LevelBot, WatchesTheVideosThatAreReadyWhenHalfTheLoadsFail) {
    AppOptions options;
    options.headless = true;
    options.bot = true;
    options.adFillPercent = 50;
    GameHost host(HostSetupOf(options));
    LevelBot bot(host);
    const BotSummary summary = bot.Play(0, 19);
    ASSERT_EQ(summary.won, 20);
    EXPECT_EQ(summary.videosAsked, 20);
    EXPECT_GT(summary.videosShown, 0);
    EXPECT_LT(summary.videosShown, 20) << "now and then no video is ready";
    EXPECT_EQ(summary.rewardsPaid, summary.videosShown);
    EXPECT_GT(summary.videoLoadsFailed, 0);
    for (const BotLevelReport& r : summary.levels) {
        SCOPED_TRACE("level " + std::to_string(r.level + 1));
        const int paid = r.coinsAfter - r.coinsBefore;
        if (r.videoShown) {
            EXPECT_EQ(r.rewards, std::vector<std::string>{"rewardX2"});
            EXPECT_GT(paid, 20) << "the win's 20 coins and the doubled reward";
        } else {
            EXPECT_TRUE(r.rewards.empty());
            EXPECT_EQ(paid, 20);
        }
    }
}

// What the game holds after a win does not grow with the levels played
// before it: after a level of twelve branches (more birds, branches, perches
// and tweens than any level before), winning the tenth level again leaves
// the heap where its first win left it.
TEST(LevelBot, ABiggerLevelInBetweenLeavesTheHeapAfterAWinAsItWas) {
    if (!perch_test::LiveHeapCounted()) GTEST_SKIP() << "the sanitizer's allocator counts the heap";
    AppOptions options;
    options.headless = true;
    options.bot = true;
    options.level = 9;
    GameHost host(HostSetupOf(options));
    LevelBot bot(host);
    bot.keepLevels = false;
    game::GameManager& gm = *game::Singleton<game::GameManager>::Instance();
    // From the win panel on to the level, as the continue button goes on.
    auto playLevel = [&](int index) {
        gm.indexLevel(index - 1);
        gm.NextLevel(false);
        return bot.Play(index, index).won;
    };
    ASSERT_EQ(bot.Play(9, 9).won, 1);
    ASSERT_EQ(playLevel(9), 1);  // what a second round of the same level needs
    const long long afterTenth = perch_test::LiveHeapBytes();
    ASSERT_EQ(playLevel(135), 1);
    ASSERT_EQ(gm.currentLevel().numStack, 12);
    ASSERT_EQ(playLevel(9), 1);
    EXPECT_LE(perch_test::LiveHeapBytes(), afterTenth);
}

}  // namespace
