// Completion, fly-away, the locks and the win, timed frame by frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/GameFixture.h"
#include "game/services/AdManager.h"

namespace {

using perch_test::AtLevel;
using perch_test::GameFixture;
using perch_test::GameFixtureOptions;
using perch_test::LevelJson;

// One branch of four 0s and two empty ones: moving it completes the target and wins.
const std::string kOneBranch = LevelJson(3, {0, 0, 0, 0});
// Two (three) branches of one type each and empty ones: moving a whole branch onto an
// empty one completes it.
const std::string kTwoWholeBranches = LevelJson(4, {0, 0, 0, 0, 1, 1, 1, 1});
const std::string kThreeWholeBranches = LevelJson(5, {0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2});

// The board buttons a fly-away locks that are open now, as "reset extra undo".
std::string OpenBoardButtons(game::GameManager& gm) {
    std::string open;
    const auto add = [&](const char* name, const engine::Ref<engine::Button>& button) {
        if (!button->interactable()) return;
        if (!open.empty()) open += ' ';
        open += name;
    };
    add("reset", gm.btnReset);
    add("extra", gm.btnAddStack);
    add("undo", gm.btnUndo);
    return open;
}

bool InPool(GameFixture& game, const game::Bird* b) {
    return b->transform()->parent() == game.gm().boxPoolBird->transform();
}

TEST(CompletionTest, TimesFromLandingToFlyAwayUnlockAndWin) {
    constexpr int kLevel = 6;
    GameFixture game(AtLevel(kLevel));
    game.SetLevel(kLevel, kOneBranch);
    game.Start();
    game::GameManager& gm = game.gm();
    game::Stack& target = game.stack(1);
    const std::vector<game::Bird*> birds = game.stack(0).lstCurBird;
    // A branch dealt complete stays: only the target of a move is tested.
    EXPECT_EQ(birds.size(), 4u);
    EXPECT_FALSE(game.stack(0).moveFinish);
    EXPECT_TRUE(game.Sounds().empty());
    game.TapStack(0);
    game.TapStack(1);
    // A completing move locks undo, restart and the extra branch at once.
    EXPECT_TRUE(target.moveFinish);
    EXPECT_TRUE(gm.history.back().isFinish);
    EXPECT_EQ(OpenBoardButtons(gm), "");

    // The first landing: the branch stops receiving.
    ASSERT_GT(game.StepUntil([&] { return !target.isMoving(); }, 3), 0);
    const size_t logMark = game.log().NextIndex();
    // 0.2 s later "rightanswer" sounds and the birds leave the branch's list.
    const int answer = game.StepUntil([&] { return target.lstCurBird.empty(); }, 1);
    EXPECT_NEAR(answer, 12, 1);
    bool logged = false;
    for (const auto& line : game.log().Lines(logMark)) logged |= line.text == "rightanswer";
    EXPECT_TRUE(logged);
    EXPECT_EQ(game.Sounds(), (std::vector<std::string>{"0", "rightanswer", "rightanswer",
                                                       "rightanswer", "rightanswer"}));

    // Each bird flies off after its own 0.5 to 0.8 s; the first departure finds the board empty.
    std::vector<int> left(birds.size(), -1);
    int winAt = -1;
    for (int f = 1; f <= 60; ++f) {
        game.Frames(1);
        for (size_t i = 0; i < birds.size(); ++i)
            if (left[i] < 0 && InPool(game, birds[i])) left[i] = f;
        if (winAt < 0 && gm.finish()) winAt = f;
    }
    for (int f : left) {
        EXPECT_GE(f, 29);
        EXPECT_LE(f, 49);
    }
    // Each bird draws its own delay: they do not leave together.
    EXPECT_LT(*std::min_element(left.begin(), left.end()),
              *std::max_element(left.begin(), left.end()));
    EXPECT_EQ(winAt, *std::min_element(left.begin(), left.end()));
    EXPECT_TRUE(game.ui().inputBlocked());

    // The buttons unlock 2.5 s after the fly-away began.
    EXPECT_FALSE(gm.btnReset->interactable());
    const int unlock = game.StepUntil([&] { return gm.btnReset->interactable(); }, 3);
    EXPECT_NEAR(60 + unlock, 150, 1);
    EXPECT_FALSE(target.moveFinish);
}

TEST(CompletionTest, WinPanelOpensTwoSecondsAfterTheWinAndPays) {
    constexpr int kLevel = 6;
    GameFixture game(AtLevel(kLevel));
    game.SetLevel(kLevel, kOneBranch);
    game.Start();
    game.TapStack(0);
    game.TapStack(1);
    ASSERT_GT(game.StepUntil([&] { return game.gm().finish(); }, 4), 0);
    // Two seconds at 60 frames a second are 120 frames, to the frame.
    const int open = game.StepUntil([&] { return game.Shown(game::paths::kWinPanel); }, 3);
    EXPECT_EQ(open, 120);
    EXPECT_FALSE(game.Shown(game::paths::kMainPanel));
    EXPECT_FALSE(game.ui().inputBlocked());
    EXPECT_EQ(game.prefs().GetInt("coin"), game.gm().coinReward());
    EXPECT_TRUE(game.log().Contains("add coin : 20"));
    EXPECT_EQ(game.Events().back(), "win_level7");
    // The win is detected once.
    EXPECT_FALSE(game.gm().CheckWin());
}

struct RatingCase {
    const char* name;
    int level;
    bool rated;
    bool ratePopup;
};

class RatingTest : public ::testing::TestWithParam<RatingCase> {};

TEST_P(RatingTest, WinOpensTheRatingPopupOnlyOnItsLevels) {
    const RatingCase& c = GetParam();
    GameFixture game(AtLevel(c.level));
    if (c.rated) game.prefs().SetInt("Rated", 3);
    game.SetLevel(c.level, kOneBranch);
    game.Start();
    game.TapStack(0);
    game.TapStack(1);
    game.Seconds(5);
    EXPECT_EQ(game.Shown(game::paths::kRatePopup), c.ratePopup);
    EXPECT_EQ(game.Shown(game::paths::kWinPanel), !c.ratePopup);
    EXPECT_FALSE(game.ui().inputBlocked());
    EXPECT_EQ(game.prefs().HasKey("Rated"), c.rated || c.ratePopup);
    EXPECT_EQ(game.Events().back(), "win_level" + std::to_string(c.level + 1));
}

INSTANTIATE_TEST_SUITE_P(Levels, RatingTest,
                         ::testing::Values(RatingCase{"Level3", 2, false, true},
                                           RatingCase{"Level15", 14, false, true},
                                           RatingCase{"Level20", 19, false, true},
                                           RatingCase{"Level3Rated", 2, true, false},
                                           RatingCase{"Level4", 3, false, false},
                                           RatingCase{"Level21", 20, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CompletionTest, BirdsSentToABranchWhoseBirdsAreStillLeavingGetPerches) {
    constexpr int kLevel = 6;
    GameFixture game(AtLevel(kLevel));
    game.SetLevel(kLevel, kTwoWholeBranches);
    game.Start();
    game.TapStack(0);
    game.TapStack(2);
    game::Stack& target = game.stack(2);
    // The fly-away has begun: the list is empty, the leaving birds still sit on the perches.
    ASSERT_GT(game.StepUntil([&] { return target.lstCurBird.empty() && target.moveFinish; }, 3), 0);
    game.TapStack(1);
    game.TapStack(2);
    ASSERT_EQ(target.lstCurBird.size(), 4u);
    const auto& perches = target.LstSlot();
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(target.lstCurBird[i]->transform()->parent(), perches[i]) << i;
    game.Seconds(3);
    ASSERT_GT(game.StepUntil([&] { return game.gm().finish(); }, 4), 0);
}

TEST(CompletionTest, SkipDuringAFlyAwayLeavesNoLockBehind) {
    constexpr int kLevel = 6;
    GameFixture game(AtLevel(kLevel));
    // Two branches of 0s and 1s, each completed by moving it whole.
    game.SetLevel(kLevel, kTwoWholeBranches);
    game.SetLevel(kLevel + 1, kTwoWholeBranches);
    game.Start();
    game.TapStack(0);
    game.TapStack(2);
    game.Seconds(2);  // landed, flying away
    ASSERT_TRUE(game.stack(2).moveFinish);
    game.Tap(game::paths::kBtnSkip);
    EXPECT_EQ(game.gm().indexLevel(), kLevel + 1);
    for (game::Stack* s : game.gm().LstStack()) EXPECT_FALSE(s->moveFinish);
    game.Seconds(4.5f);
    // A completion in the new level unlocks the buttons when its own fly-away ends.
    game.TapStack(0);
    game.TapStack(3);
    EXPECT_FALSE(game.gm().btnReset->interactable());
    game.Seconds(4);
    EXPECT_TRUE(game.gm().btnReset->interactable());
    EXPECT_TRUE(game.gm().btnAddStack->interactable());
}

TEST(CompletionTest, UndoStaysLockedUntilTheFlyAwayEndsEvenAfterAnotherMove) {
    constexpr int kLevel = 6;
    GameFixture game(AtLevel(kLevel));
    // Branch 0 completes whatever empty branch it moves to; branch 1 gives an ordinary move.
    game.SetLevel(kLevel, LevelJson(5, {0, 0, 0, 0, 1, 1, 2, 2, 2, 2, 1, 1}));
    game.Start();
    game::GameManager& gm = game.gm();
    game.TapStack(0);
    game.TapStack(3);
    ASSERT_TRUE(game.stack(3).moveFinish);
    game.TapStack(1);
    game.TapStack(4);  // an ordinary move refreshes the undo button
    ASSERT_EQ(gm.history.size(), 2u);
    EXPECT_FALSE(gm.btnUndo->interactable());
    // Birds on their way to the pool cannot be called back: a tap on undo does nothing.
    ASSERT_GT(game.StepUntil([&] { return game.stack(3).lstCurBird.empty(); }, 3), 0);
    game.Tap(*gm.btnUndo);
    EXPECT_EQ(gm.history.size(), 2u);
    EXPECT_EQ(gm.numUndo(), 5);
    // The end of the fly-away opens it; then both moves can be taken back in turn.
    ASSERT_GT(game.StepUntil([&] { return gm.btnUndo->interactable(); }, 3), 0);
    EXPECT_FALSE(game.stack(3).moveFinish);
    game.Tap(*gm.btnUndo);
    game.Seconds(2);
    game.Tap(*gm.btnUndo);
    EXPECT_TRUE(gm.history.empty());
    EXPECT_EQ(gm.numUndo(), 3);
    game.Seconds(3);
    EXPECT_EQ(game.PerchTypes(0), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(game.PerchTypes(1), (std::vector<int>{1, 1, 2, 2}));
    EXPECT_TRUE(game.PerchTypes(3).empty());
    EXPECT_TRUE(game.PerchTypes(4).empty());
    for (game::Bird* b : game.stack(0).lstCurBird) EXPECT_FALSE(InPool(game, b));
}

TEST(CompletionTest, FogLevelFullBranchWithACoveredBirdDoesNotComplete) {
    constexpr int kFogLevel = 9;
    GameFixture game(AtLevel(kFogLevel));
    // Branches 0 and 1 are mixed, so all but their top birds start covered.
    game.SetLevel(kFogLevel, LevelJson(6, {0, 0, 1, 1, 1, 1, 0, 0, 2, 2, 2, 2, 3, 3, 3, 3}));
    game.Start();
    ASSERT_EQ(game.gm().modePlay, game::ModePlay::Fog);
    // Two 1s off branch 0 one by one (the covered one is not taken along), then two 0s off
    // branch 1: branch 0 is left with a covered 0 under an uncovered one.
    for (auto [from, to] : std::vector<std::pair<int, int>>{{0, 4}, {0, 4}, {1, 5}, {1, 5}}) {
        game.TapStack(from);
        EXPECT_EQ(game.gm().tempBirdChoose.size(), 1u) << from << " to " << to;
        game.TapStack(to);
        game.Seconds(2);
    }
    game::Stack& target = game.stack(0);
    ASSERT_EQ(game.Types(0), (std::vector<int>{0, 0}));
    EXPECT_TRUE(target.lstCurBird[0]->Fog()->activeSelf());
    EXPECT_FALSE(target.lstCurBird[1]->Fog()->activeSelf());
    game.TapStack(5);
    ASSERT_EQ(game.gm().tempBirdChoose.size(), 2u);
    game.TapStack(0);
    EXPECT_EQ(game.Types(0), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_FALSE(game.gm().history.back().isFinish);
    EXPECT_FALSE(target.moveFinish);
    game.Seconds(3);
    EXPECT_EQ(game.PerchTypes(0), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_TRUE(game.gm().btnReset->interactable());
}

TEST(CompletionTest, UsedExtraBranchButtonOpensAfterAFlyAwayAndDoesNothing) {
    constexpr int kLevel = 6;
    GameFixture game(AtLevel(kLevel));
    game.SetLevel(kLevel, kTwoWholeBranches);
    game.Start();
    game::GameManager& gm = game.gm();
    game.Tap(*gm.btnAddStack);  // free with the switch off
    ASSERT_TRUE(game.stack(4).gameObject()->activeSelf());
    ASSERT_FALSE(gm.btnAddStack->interactable());
    game.Frames(1);  // the column makes room for it
    game.TapStack(0);
    game.TapStack(4);
    ASSERT_TRUE(game.stack(4).moveFinish);
    game.Seconds(5);
    EXPECT_TRUE(gm.btnAddStack->interactable());
    game.Tap(*gm.btnAddStack);
    EXPECT_EQ(gm.numAddStack, -1);
    EXPECT_FALSE(game.stack(5).gameObject()->activeSelf());
}

struct SkipCase {
    const char* name;
    bool online;
    bool adsSkip;
    bool adService;
    bool next;                        // the next level is set up at once
    bool video;                       // a video is asked for, armed for the skip
    std::vector<std::string> events;  // the events the press sends
};

class SkipTest : public ::testing::TestWithParam<SkipCase> {};

TEST_P(SkipTest, SkipButtonGoesOnForFreeOrAsksForAVideo) {
    const SkipCase& c = GetParam();
    constexpr int kLevel = 6;
    GameFixture game(AtLevel(kLevel));
    game.Start();
    game.gm()._adsSkip = c.adsSkip;
    if (!c.adService) {
        game.engine().Destroy(game::AdManager::instance->gameObject());
        game.Frames(1);
        ASSERT_FALSE(game::AdManager::instance);
    }
    game.services().network.reachable(c.online);
    const size_t before = game.Events().size();
    game.Tap(game::paths::kBtnSkip);
    EXPECT_EQ(game.gm().indexLevel(), c.next ? kLevel + 1 : kLevel);
    EXPECT_EQ(std::vector<std::string>(game.Events().begin() + long(before), game.Events().end()),
              c.events);
    if (game::AdManager::instance) {
        EXPECT_EQ(game::AdManager::instance->skip, c.video);
        EXPECT_EQ(game::AdManager::instance->videoRequests(), c.video ? 1 : 0);
    }
    EXPECT_EQ(game.prefs().GetInt("coin"), 0);  // a skipped level pays nothing
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SkipTest,
    ::testing::Values(
        SkipCase{
            "Free", true, false, true, true, false, {"next_level7", "start_level8", "skip_level8"}},
        SkipCase{"Offline", false, false, true, false, false, {"skip_level7"}},
        SkipCase{"OfflineWithTheSwitchOn", false, true, true, false, false, {"skip_level7"}},
        // The video starts at the press: its event comes before the skip's.
        SkipCase{"Video",
                 true,
                 true,
                 true,
                 false,
                 true,
                 {"reward_click_level_7on_click_reward", "skip_level7"}},
        SkipCase{"VideoWithoutTheAdService", true, true, false, false, false, {"skip_level7"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CompletionTest, ACompleteBranchCannotBePickedUpBeforeItsBirdsLeave) {
    constexpr int kLevel = 6;
    GameFixture game(AtLevel(kLevel));
    game.SetLevel(kLevel, LevelJson(5, {1, 1, 0, 0, 1, 1, 0, 0, 2, 2, 2, 2}));
    game.Start();
    game::GameManager& gm = game.gm();
    game.TapStack(0);
    game.TapStack(3);
    game.Seconds(2);
    game.TapStack(1);
    game.TapStack(3);  // four 0s: branch 3 is complete
    game::Stack& target = game.stack(3);
    // The first landing frees the branch for taps; its birds leave 0.2 s later.
    ASSERT_GT(game.StepUntil([&] { return !target.isMoving(); }, 3), 0);
    ASSERT_EQ(target.lstCurBird.size(), 4u);
    const size_t sounds = game.Sounds().size();
    game.TapStack(3);
    EXPECT_FALSE(gm.Choosed());
    EXPECT_EQ(game.Sounds().size(), sounds);
    game.TapStack(4);
    EXPECT_TRUE(game.Types(4).empty());
    game.Seconds(5);
    // Every listed bird sits on its own branch, and the buttons are open again.
    for (int i = 0; i < 5; ++i)
        for (const game::Bird* b : game.stack(i).lstCurBird)
            EXPECT_EQ(game::OwnerStack(b->transform()->parent()), &game.stack(i)) << i;
    EXPECT_TRUE(game.Types(3).empty());
    EXPECT_TRUE(gm.btnReset->interactable());
    EXPECT_TRUE(gm.btnUndo->interactable());
    // Taps pick up again once the birds have gone.
    game.TapStack(2);
    EXPECT_TRUE(gm.Choosed());
}

TEST(CompletionTest, TwoBranchesFlyingAwayUnlockOnlyWhenTheLaterEnds) {
    constexpr int kLevel = 6;
    GameFixture game(AtLevel(kLevel));
    // Three branches of one type each: moving one whole completes an empty branch.
    game.SetLevel(kLevel, kThreeWholeBranches);
    game.Start();
    game::GameManager& gm = game.gm();
    game::Stack& first = game.stack(3);
    game::Stack& second = game.stack(4);
    game.TapStack(0);
    game.TapStack(3);
    const int firstGone = game.StepUntil([&] { return first.lstCurBird.empty(); }, 3);
    ASSERT_GT(firstGone, 0);
    game.Seconds(1);
    game.TapStack(1);
    game.TapStack(4);
    ASSERT_TRUE(second.moveFinish);
    // The first fly-away ends while the second is under way: nothing unlocks.
    ASSERT_GT(game.StepUntil([&] { return !first.moveFinish; }, 3), 0);
    EXPECT_TRUE(second.moveFinish);
    EXPECT_EQ(OpenBoardButtons(gm), "");
    // The later one's end opens the buttons.
    ASSERT_GT(game.StepUntil([&] { return !second.moveFinish; }, 3), 0);
    EXPECT_EQ(OpenBoardButtons(gm), "reset extra undo");
    EXPECT_FALSE(gm.finish());
}

TEST(CompletionTest, ABranchCompletedTwiceUnlocksOnlyAfterItsSecondFlyAway) {
    constexpr int kLevel = 6;
    GameFixture game(AtLevel(kLevel));
    game.SetLevel(kLevel, kThreeWholeBranches);
    game.Start();
    game::GameManager& gm = game.gm();
    game::Stack& target = game.stack(3);
    game.TapStack(0);
    game.TapStack(3);
    ASSERT_GT(game.StepUntil([&] { return target.lstCurBird.empty() && target.moveFinish; }, 3), 0);
    game.Seconds(1.0f);
    game.TapStack(1);
    game.TapStack(3);  // the four 1s complete it again before its first fly-away has ended
    ASSERT_EQ(target.lstCurBird.size(), 4u);
    // The second fly-away begins 0.2 s after a 1 has landed, and only its end unlocks.
    const int second = game.StepUntil([&] { return target.lstCurBird.empty(); }, 3);
    ASSERT_GT(second, 0);
    ASSERT_FALSE(gm.btnReset->interactable());
    ASSERT_FALSE(gm.finish());
    const int unlock = game.StepUntil([&] { return gm.btnReset->interactable(); }, 4);
    EXPECT_NEAR(unlock, 150, 1);
    EXPECT_FALSE(target.moveFinish);
    // Every bird has reached the pool before undo opens; the undo brings the 1s back for good.
    for (game::Bird* b : gm.PoolBird()) {
        if (b->gameObject()->activeSelf() && b->type() == 1) {
            EXPECT_TRUE(InPool(game, b));
        }
    }
    ASSERT_TRUE(gm.btnUndo->interactable());
    game.Tap(*gm.btnUndo);
    game.Seconds(3);
    EXPECT_EQ(game.Types(1), (std::vector<int>{1, 1, 1, 1}));
    for (const game::Bird* b : game.stack(1).lstCurBird)
        EXPECT_EQ(game::OwnerStack(b->transform()->parent()), &game.stack(1));
}

TEST(CompletionTest, ASecondCompletionLongAfterTheFirstKeepsTheLockFromItsMove) {
    constexpr int kLevel = 6;
    GameFixture game(AtLevel(kLevel));
    game.SetLevel(kLevel, kThreeWholeBranches);
    game.Start();
    game::GameManager& gm = game.gm();
    game::Stack& target = game.stack(3);
    game.TapStack(0);
    game.TapStack(3);
    ASSERT_GT(game.StepUntil([&] { return target.lstCurBird.empty(); }, 3), 0);
    // Completed again just before the first fly-away's end: its own fly-away starts after it.
    game.Seconds(2.3f);
    game.TapStack(1);
    game.TapStack(3);
    ASSERT_EQ(target.lstCurBird.size(), 4u);
    game.Seconds(0.25f);  // past the first fly-away's end
    ASSERT_EQ(target.lstCurBird.size(), 4u) << "the second fly-away has already started";
    EXPECT_TRUE(target.moveFinish);
    EXPECT_EQ(OpenBoardButtons(gm), "");
    // Only the end of the second fly-away unlocks; an undo then takes the second move back.
    ASSERT_GT(game.StepUntil([&] { return gm.btnReset->interactable(); }, 5), 0);
    EXPECT_FALSE(target.moveFinish);
    EXPECT_TRUE(target.lstCurBird.empty());
    ASSERT_TRUE(gm.btnUndo->interactable());
    game.Tap(*gm.btnUndo);
    game.Seconds(3);
    EXPECT_EQ(game.Types(1), (std::vector<int>{1, 1, 1, 1}));
    EXPECT_EQ(game.PerchTypes(1), (std::vector<int>{1, 1, 1, 1}));
    EXPECT_TRUE(game.PerchTypes(3).empty());
    EXPECT_FALSE(game.ui().inputBlocked());
}

}  // namespace
