// The extra branch: the first hidden branch of the board, from the stock, a
// video or for free.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/GameFixture.h"
#include "game/services/AdManager.h"

namespace {

using perch_test::AtLevel;
using perch_test::GameFixture;
using perch_test::GameFixtureOptions;
using perch_test::LevelJson;

constexpr int kLevel = 6;

// n − 2 filled branches of n − 2 types, each type once on every perch height.
std::string Board(int numStack) {
    const int filled = numStack - 2;
    std::vector<int> types;
    for (int j = 0; j < filled; ++j)
        for (int k = 0; k < 4; ++k) types.push_back((j + k) % filled);
    return LevelJson(numStack, types);
}

TEST(AddStackTest, TenBranchLevelShowsTheEleventhAfterAReward) {
    GameFixture game(AtLevel(kLevel));
    game.SetLevel(kLevel, Board(10));
    game.Start();
    game::GameManager& gm = game.gm();
    EXPECT_EQ(gm.numAddStack, 0);  // the scene starts later levels without a stock
    EXPECT_TRUE(gm.imgAdsAdd->gameObject()->activeSelf());
    EXPECT_FALSE(game.stack(10).gameObject()->activeSelf());
    gm.RewardAddStack();
    EXPECT_EQ(gm.txtNumAdd->text(), "1");
    EXPECT_FALSE(gm.imgAdsAdd->gameObject()->activeSelf());
    game.Tap(*gm.btnAddStack);
    EXPECT_TRUE(game.stack(10).gameObject()->activeSelf());
    EXPECT_TRUE(game.stack(10).lstCurBird.empty());
    EXPECT_FALSE(game.stack(11).gameObject()->activeSelf());
    EXPECT_EQ(gm.numAddStack, 0);
    EXPECT_FALSE(gm.btnAddStack->interactable());
    // The new branch takes birds at once.
    game.TapStack(0);
    game.TapStack(10);
    EXPECT_EQ(game.stack(10).lstCurBird.size(), 1u);
}

TEST(AddStackTest, TwelveBranchLevelHasNoSpare) {
    GameFixture game(AtLevel(kLevel));
    game.SetLevel(kLevel, Board(12));
    game.Start();
    game::GameManager& gm = game.gm();
    EXPECT_FALSE(gm.btnAddStack->interactable());
    gm.RewardAddStack();  // refreshing makes it pressable again
    ASSERT_TRUE(gm.btnAddStack->interactable());
    game.Tap(*gm.btnAddStack);
    EXPECT_EQ(gm.numAddStack, 1);  // no hidden branch: nothing changes
    for (game::Stack* s : gm.LstStack()) EXPECT_TRUE(s->gameObject()->activeSelf());
}

TEST(AddStackTest, TwelveBranchLevelAfterAFlyAwayStillTakesTheAdvertPath) {
    GameFixture game(AtLevel(kLevel));
    // Branch 0 completes an empty branch; branches 1 to 9 hold the types 1 to 9.
    std::vector<int> types{0, 0, 0, 0};
    for (int j = 1; j < 10; ++j)
        for (int k = 0; k < 4; ++k) types.push_back(1 + (j - 1 + k) % 9);
    game.SetLevel(kLevel, LevelJson(12, types));
    game.Start();
    game::GameManager& gm = game.gm();
    gm._adsHint = true;
    ASSERT_EQ(gm.numAddStack, 0);
    ASSERT_FALSE(gm.btnAddStack->interactable());
    game.TapStack(0);
    game.TapStack(10);
    game.Seconds(5);
    ASSERT_TRUE(gm.btnAddStack->interactable());  // the unlock after the fly-away
    game.Tap(*gm.btnAddStack);
    EXPECT_TRUE(game::AdManager::instance->addStack);
    EXPECT_EQ(game::AdManager::instance->videoRequests(), 1);
    gm.RewardAddStack();
    EXPECT_EQ(gm.numAddStack, 1);
    EXPECT_EQ(gm.txtNumAdd->text(), "1");
    game.Tap(*gm.btnAddStack);  // no branch left to show
    EXPECT_EQ(gm.numAddStack, 1);
}

TEST(AddStackTest, EmptyStockWithTheSwitchOffAddsForFreeAndGoesNegative) {
    GameFixture game(AtLevel(kLevel));
    game.SetLevel(kLevel, Board(5));
    game.SetLevel(kLevel + 1, Board(5));
    game.Start();
    game::GameManager& gm = game.gm();
    game.Tap(*gm.btnAddStack);
    EXPECT_TRUE(game.stack(5).gameObject()->activeSelf());
    EXPECT_EQ(gm.numAddStack, -1);
    EXPECT_EQ(gm.txtNumAdd->text(), "-1");
    EXPECT_FALSE(gm.btnAddStack->interactable());
    EXPECT_EQ(game.Events().back(), "hint_level7");
    // The extra branch does not carry over; the next level offers the free branch again.
    gm.NextLevel(false);
    game.Seconds(4.5f);
    EXPECT_FALSE(game.stack(5).gameObject()->activeSelf());
    ASSERT_TRUE(gm.btnAddStack->interactable());
    game.Tap(*gm.btnAddStack);
    EXPECT_EQ(gm.numAddStack, -2);
}

TEST(AddStackTest, EmptyStockWithTheSwitchOnAsksForAVideo) {
    GameFixture game(AtLevel(kLevel));
    game.SetLevel(kLevel, Board(5));
    game.Start();
    game.gm()._adsHint = true;
    game.Tap(*game.gm().btnAddStack);
    EXPECT_TRUE(game::AdManager::instance->addStack);
    EXPECT_FALSE(game.stack(5).gameObject()->activeSelf());
    // The video plays to its end and pays; the player closes it.
    ASSERT_TRUE(game.services().ads.FinishVideo(true));
    game.Frames(1);
    EXPECT_EQ(game.gm().txtNumAdd->text(), "1");
    ASSERT_TRUE(game.services().ads.CloseVideo());
    game.Frames(1);
    EXPECT_FALSE(game::AdManager::instance->addStack);
    game.Tap(*game.gm().btnAddStack);
    EXPECT_TRUE(game.stack(5).gameObject()->activeSelf());
}

TEST(AddStackTest, FirstLevelShowsAStockButCannotUseIt) {
    GameFixture game(AtLevel(0));
    game.Start();
    EXPECT_EQ(game.gm().txtNumAdd->text(), "1");
    EXPECT_FALSE(game.gm().btnAddStack->interactable());
}

TEST(AddStackTest, SecondLevelSetupGivesOneExtraBranch) {
    GameFixture game(AtLevel(kLevel));
    game.Start();
    game::GameManager& gm = game.gm();
    ASSERT_EQ(gm.numAddStack, 0);
    game.gm().txtLevelCheat->text("2");
    gm.CheatLevel();
    EXPECT_EQ(gm.indexLevel(), 1);
    EXPECT_EQ(gm.numAddStack, 1);
    EXPECT_EQ(gm.txtNumAdd->text(), "1");
    EXPECT_FALSE(gm.imgAdsAdd->gameObject()->activeSelf());
    // The tutorial holds the button back until its guided move 1 to 2 is made.
    EXPECT_FALSE(gm.btnAddStack->interactable());
    game.Seconds(4.5f);
    game.TapStack(1);
    game.TapStack(2);
    game.Seconds(1.5f);
    EXPECT_TRUE(gm.btnAddStack->interactable());
    // A later level keeps what is left.
    game.Tap(*gm.btnAddStack);
    EXPECT_EQ(gm.numAddStack, 0);
    gm.NextLevel(false);
    EXPECT_EQ(gm.numAddStack, 0);
    EXPECT_TRUE(gm.imgAdsAdd->gameObject()->activeSelf());
}

}  // namespace
