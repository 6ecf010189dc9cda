// Undo on the real scene: the record order, the birds' way back, the stock.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/GameFixture.h"
#include "game/services/AdManager.h"

namespace {

using perch_test::AtLevel;
using perch_test::GameFixture;
using perch_test::GameFixtureOptions;
using perch_test::LevelJson;
using Types = std::vector<int>;

constexpr int kLevel = 6;
// Branch 0: 1 under three 0s; branch 1: three 1s under a 0.
const std::string kLevelText = LevelJson(4, {1, 0, 0, 0, 1, 1, 1, 0});

class UndoTest : public ::testing::Test {
protected:
    void StartWithStock(int stock) {
        game.prefs().SetInt("numUndo", stock);
        game.SetLevel(kLevel, kLevelText);
        game.Start();
    }
    GameFixture game{AtLevel(kLevel)};
};

TEST_F(UndoTest, UndoOfACompletingMoveAfterItsFlyAway) {
    StartWithStock(5);
    game::GameManager& gm = game.gm();
    std::vector<engine::Transform*> perches0;
    for (game::Bird* b : game.stack(0).lstCurBird) perches0.push_back(b->transform()->parent());
    game.TapStack(1);
    game.TapStack(2);  // the 0 of branch 1 onto the empty branch 2
    game.Seconds(2);
    game::Bird* first = game.stack(2).lstCurBird.front();
    game.TapStack(0);
    game.TapStack(2);  // three 0s complete branch 2
    const game::MoveState record = gm.history.back();
    ASSERT_TRUE(record.isFinish);
    EXPECT_EQ(record.lstBird.size(), 3u);
    ASSERT_EQ(record.lstBirdFinish, std::vector<game::Bird*>{first});
    EXPECT_EQ(record.toFinish.front(), gm.boxPoolBird->transform());
    EXPECT_FALSE(gm.btnUndo->interactable());

    game.Seconds(5);  // flown away, buttons unlocked
    ASSERT_TRUE(gm.btnUndo->interactable());
    EXPECT_TRUE(game.Types(2).empty());
    game.Tap(*gm.btnUndo);
    EXPECT_TRUE(game.ui().inputBlocked());
    EXPECT_EQ(gm.numUndo(), 4);
    EXPECT_EQ(gm.history.size(), 1u);
    // The returning run lands on branch 0 in record order, the old bird on branch 2.
    EXPECT_EQ(game.Types(0), (Types{1, 0, 0, 0}));
    EXPECT_EQ(game.Types(2), (Types{0}));
    EXPECT_EQ(first->transform()->parent(), record.fromFinish.front());
    for (size_t i = 0; i < record.lstBird.size(); ++i)
        EXPECT_EQ(record.lstBird[i]->transform()->parent(), record.from[i]);
    // The block swallows taps until the first returning bird lands.
    game.TapStack(1);
    EXPECT_FALSE(gm.Choosed());
    const size_t mark = game.log().NextIndex();
    ASSERT_GT(game.StepUntil([&] { return !game.ui().inputBlocked(); }, 3), 0);
    EXPECT_EQ(game.log().Lines(mark).front().text, "------- UnBlock");
    game.Seconds(2);
    EXPECT_EQ(game.PerchTypes(0), (Types{1, 0, 0, 0}));
    EXPECT_EQ(game.PerchTypes(2), (Types{0}));
    EXPECT_EQ(first->transform()->localScale().x, 1);
}

TEST_F(UndoTest, UndoDropsASelectionInProgress) {
    StartWithStock(5);
    game.TapStack(1);
    game.TapStack(2);
    game.Seconds(2);
    game.TapStack(0);
    ASSERT_TRUE(game.gm().Choosed());
    game.Tap(*game.gm().btnUndo);
    EXPECT_FALSE(game.gm().Choosed());
    EXPECT_TRUE(game.gm().tempBirdChoose.empty());
    EXPECT_EQ(game.Types(1), (Types{1, 1, 1, 0}));
}

TEST_F(UndoTest, LastFreeUndoLocksTheButtonForTheLevel) {
    StartWithStock(1);
    game.TapStack(1);
    game.TapStack(2);
    game.Seconds(2);
    game.Tap(*game.gm().btnUndo);
    EXPECT_EQ(game.gm().numUndo(), 0);
    EXPECT_TRUE(game.gm().usedUndo);
    EXPECT_FALSE(game.gm().btnUndo->interactable());
    EXPECT_TRUE(game.gm().imgAdsUndo->gameObject()->activeSelf());
    // A video refill sets the stock to exactly 5.
    game.gm().RewardUndo();
    EXPECT_EQ(game.gm().numUndo(), 5);
    EXPECT_EQ(game.gm().txtNumUndo->text(), "5");
}

TEST_F(UndoTest, EmptyStockWithTheAdvertSwitchOffGrantsAFreeUndoDownToMinusOne) {
    StartWithStock(0);
    game::GameManager& gm = game.gm();
    ASSERT_FALSE(gm._adsHint);
    EXPECT_TRUE(gm.btnUndo->interactable());
    game.TapStack(1);
    game.TapStack(2);
    game.Seconds(2);
    game.Tap(*gm.btnUndo);
    EXPECT_EQ(gm.numUndo(), -1);
    EXPECT_EQ(gm.txtNumUndo->text(), "-1");
    EXPECT_EQ(game.Types(1), (Types{1, 1, 1, 0}));
    EXPECT_FALSE(gm.btnUndo->interactable());
    EXPECT_EQ(game.Events().back(), "hint_level7");
    // Each later level grants one more such undo.
    game.SetLevel(kLevel + 1, kLevelText);
    game.Seconds(2);
    game.Tap(game::paths::kBtnSkip);
    game.Seconds(4.5f);
    EXPECT_FALSE(gm.usedUndo);
    EXPECT_TRUE(gm.imgAdsUndo->gameObject()->activeSelf());
    ASSERT_TRUE(gm.btnUndo->interactable());
    game.TapStack(1);
    game.TapStack(2);
    game.Seconds(2);
    game.Tap(*gm.btnUndo);
    EXPECT_EQ(gm.numUndo(), -2);
    EXPECT_TRUE(gm.history.empty());
}

// A won level has nothing left to take back: its move records and their room
// are dropped at the win, so the records of the longest level played are not
// carried through the rest of the game.
TEST_F(UndoTest, AWonLevelKeepsNoMoveRecords) {
    StartWithStock(5);
    game::GameManager& gm = game.gm();
    for (auto [from, to] : std::vector<std::pair<int, int>>{{1, 2}, {0, 2}, {0, 1}}) {
        game.TapStack(from);
        game.TapStack(to);
        game.Seconds(2);
    }
    ASSERT_TRUE(game.Shown(game::paths::kWinPanel) ||
                game.StepUntil([&] { return game.Shown(game::paths::kWinPanel); }, 6) > 0);
    EXPECT_TRUE(gm.history.empty());
    EXPECT_EQ(gm.history.capacity(), 0u);
    // The next level starts with no records either.
    gm.NextLevel(false);
    game.Seconds(1);
    EXPECT_TRUE(gm.history.empty());
    EXPECT_FALSE(gm.btnUndo->interactable());
}

TEST_F(UndoTest, UndoOfARunReturnsEveryBirdToItsPerch) {
    StartWithStock(5);
    game::GameManager& gm = game.gm();
    const std::vector<game::Bird*> before = game.stack(0).lstCurBird;
    game.TapStack(0);
    game.TapStack(2);  // three 0s onto the empty branch 2
    game.Seconds(2);
    ASSERT_EQ(game.Types(2), (Types{0, 0, 0}));
    // The record lists the run top first with the perches it left and reached.
    const game::MoveState& record = gm.history.back();
    ASSERT_EQ(record.lstBird.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(record.lstBird[i], before[3 - i]) << i;
        EXPECT_EQ(record.from[i], game.stack(0).LstSlot()[3 - i]) << i;
        EXPECT_EQ(record.to[i], game.stack(2).LstSlot()[i]) << i;
    }
    EXPECT_TRUE(record.lstBirdFinish.empty());
    game.Tap(*gm.btnUndo);
    EXPECT_EQ(gm.numUndo(), 4);
    EXPECT_TRUE(gm.history.empty());
    EXPECT_TRUE(game.Types(2).empty());
    // Back in the order of the perches, so that the list's top bird is the top perch's.
    EXPECT_EQ(game.stack(0).lstCurBird, before);
    game.Seconds(2);
    for (size_t k = 0; k < 4; ++k)
        EXPECT_EQ(before[k]->transform()->parent(), game.stack(0).LstSlot()[k]) << k;
    EXPECT_EQ(game.PerchTypes(0), (Types{1, 0, 0, 0}));
    EXPECT_FALSE(game.stack(2).isMoving());
    EXPECT_FALSE(gm.btnUndo->interactable());  // stock left, but nothing to take back
}

TEST(UndoOrderTest, AfterAnUndoAPartialMoveTakesTheTopPerchsBird) {
    GameFixture game{AtLevel(kLevel)};
    // Branch 0: a 1 under three 0s; branch 1 becomes a 2 under a 0 once its 3s are moved off.
    game.SetLevel(kLevel, LevelJson(6, {1, 0, 0, 0, 2, 0, 3, 3, 1, 1, 1, 2, 2, 2, 3, 3}));
    game.Start();
    for (auto [from, to] : std::vector<std::pair<int, int>>{{1, 4}, {0, 5}}) {
        game.TapStack(from);
        game.TapStack(to);
        game.Seconds(2);
    }
    game.Tap(*game.gm().btnUndo);  // the three 0s fly back to branch 0
    game.Seconds(2);
    ASSERT_EQ(game.Types(0), (Types{1, 0, 0, 0}));
    // Two of the three 0s fit on branch 1: the two on the top perches go.
    game.TapStack(0);
    game.TapStack(1);
    game.Seconds(2);
    ASSERT_EQ(game.Types(0), (Types{1, 0}));
    for (size_t i = 0; i < 2; ++i)
        EXPECT_EQ(game.stack(0).lstCurBird[i]->transform()->parent(), game.stack(0).LstSlot()[i])
            << i;
    EXPECT_EQ(game.PerchTypes(0), (Types{1, 0}));
    EXPECT_EQ(game.stack(0).LstSlot()[2]->childCount(), 0);
    EXPECT_EQ(game.stack(0).LstSlot()[3]->childCount(), 0);
}

TEST_F(UndoTest, OfflineWithAnEmptyStockAPressOnlyLogsTheHelpClick) {
    StartWithStock(0);
    game.gm()._adsHint = true;
    game.TapStack(1);
    game.TapStack(2);
    game.Seconds(2);
    game.services().network.reachable(false);
    game.Tap(*game.gm().btnUndo);
    EXPECT_EQ(game.gm().history.size(), 1u);
    EXPECT_EQ(game.gm().numUndo(), 0);
    EXPECT_FALSE(game::AdManager::instance->undo);
    EXPECT_EQ(game::AdManager::instance->videoRequests(), 0);
    EXPECT_EQ(game.Events().back(), "hint_level7");
    EXPECT_EQ(game.Types(2), (Types{0}));
}

TEST_F(UndoTest, UndoWithAnEmptyHistoryDoesNothing) {
    StartWithStock(0);
    game::GameManager& gm = game.gm();
    ASSERT_TRUE(gm.btnUndo->interactable());  // pressable before the first move
    game.Tap(*gm.btnUndo);
    EXPECT_FALSE(game.ui().inputBlocked());
    EXPECT_EQ(gm.numUndo(), 0);
    EXPECT_TRUE(gm.history.empty());
    game.TapStack(0);
    EXPECT_TRUE(gm.Choosed());  // input still reaches the board
}

TEST_F(UndoTest, AdvertSwitchOnAsksForAVideo) {
    StartWithStock(0);
    game.gm()._adsHint = true;
    game.TapStack(1);
    game.TapStack(2);
    game.Tap(*game.gm().btnUndo);
    EXPECT_TRUE(game::AdManager::instance->undo);
    EXPECT_EQ(game::AdManager::instance->videoRequests(), 1);
    EXPECT_EQ(game.gm().history.size(), 1u);
}

}  // namespace
