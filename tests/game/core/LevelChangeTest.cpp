// Leaving a level while its birds are still in the air: the next level's setup ends every flight
// of the old board, whether or not the new level deals that bird again, and every undo still
// bringing birds back.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/GameFixture.h"

namespace {

using perch_test::AtLevel;
using perch_test::GameFixture;
using perch_test::LevelJson;

// Seven branches, five of them dealt: the top bird of branch 4 is pool bird 19, which a level of
// six branches (sixteen birds) does not deal.
const std::string kSevenBranches =
    LevelJson(7, {0, 0, 0, 1, 1, 1, 1, 0, 2, 2, 2, 3, 3, 3, 4, 4, 4, 4, 3, 2});
const std::string kSixBranches = LevelJson(6, {3, 1, 2, 2, 1, 2, 3, 0, 2, 3, 1, 0, 0, 3, 1, 0});

TEST(LevelChangeTest, ABirdTheNextLevelDoesNotDealLandsNowhereOnIt) {
    GameFixture game(AtLevel(5));
    game.SetLevel(5, kSevenBranches);
    game.SetLevel(6, kSixBranches);
    game.Start();
    game::Bird* bird = game.stack(4).lstCurBird.back();
    game.TapStack(4);
    game.TapStack(5);
    ASSERT_TRUE(bird->inFlight());
    game.gm().NextLevel(true);
    ASSERT_EQ(game.gm().indexLevel(), 6);
    EXPECT_FALSE(bird->inFlight());
    // Branch 5 of the new level is empty and nothing lands on it: it never wobbles.
    for (int f = 0; f < 180; ++f) {
        game.Frames(1);
        ASSERT_NEAR(game.stack(5).transform()->localEulerAngles().z, 0, 1e-4) << "frame " << f;
    }
    EXPECT_TRUE(game.stack(5).lstCurBird.empty());
}

TEST(LevelChangeTest, AnUndoStillReturningDoesNotLiftTheNextLevelsBlock) {
    GameFixture game(AtLevel(3));
    game.SetLevel(3, kSevenBranches);
    game.SetLevel(4, kSixBranches);
    game.Start();
    game.TapStack(4);
    game.TapStack(5);
    game.Seconds(2.5f);  // landed
    game.gm().OnClickUndo();
    ASSERT_TRUE(game.ui().inputBlocked());
    game.gm().NextLevel(true);
    ASSERT_EQ(game.gm().indexLevel(), 4);
    // The guided fifth level holds the block while its birds settle, three seconds.
    for (int f = 0; f < 170; ++f) {
        game.Frames(1);
        ASSERT_TRUE(game.ui().inputBlocked()) << "frame " << f;
    }
    EXPECT_GT(game.StepUntil([&] { return !game.ui().inputBlocked(); }, 1), 0);
}

}  // namespace
