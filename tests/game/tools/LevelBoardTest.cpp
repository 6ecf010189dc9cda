#include "game/tools/LevelBoard.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using Branches = std::vector<std::vector<int>>;

// The flat bird list is cut into fours: birds 0 to 3 fill branch 0 and birds 4 to 7 fill branch 1.
// Eight birds therefore need a numStack of 4, two filled branches plus two free ones.
TEST(LevelBoardTest, SetsUpALevelWithItsLastTwoBranchesEmpty) {
    const LevelBoard board(LevelData{4, {1, 0, 1, 0, 0, 1, 0, 1}}, PlayRules::Classic);
    ASSERT_EQ(board.BranchCount(), 4);
    EXPECT_EQ(board.Branch(0), (std::vector<int>{1, 0, 1, 0}));
    EXPECT_EQ(board.Branch(1), (std::vector<int>{0, 1, 0, 1}));
    EXPECT_TRUE(board.Branch(2).empty());
    EXPECT_TRUE(board.Branch(3).empty());
    EXPECT_FALSE(board.Won());
}

TEST(LevelBoardTest, ARunFliesOnlyAsFarAsTheTargetHasRoom) {
    LevelBoard board(Branches{{1, 0, 0, 0}, {2, 0}, {}}, PlayRules::Classic);
    EXPECT_EQ(board.TopRun(0), 3);
    // Three onto a branch holding two: two fly, the third stays as the new top.
    const auto result = board.Move(0, 1);
    // The count is the smaller of the run and the free places: min(3, 4 - 2) = 2.
    EXPECT_EQ(result.birds, 2);
    EXPECT_FALSE(result.completed);
    EXPECT_EQ(board.Branch(0), (std::vector<int>{1, 0}));
    EXPECT_EQ(board.Branch(1), (std::vector<int>{2, 0, 0, 0}));
}

TEST(LevelBoardTest, ARunOntoAnEmptyBranchMovesWhole) {
    LevelBoard board(Branches{{1, 2, 2, 2}, {}}, PlayRules::Classic);
    EXPECT_EQ(board.Move(0, 1).birds, 3);
    EXPECT_EQ(board.Branch(1), (std::vector<int>{2, 2, 2}));
}

TEST(LevelBoardTest, RefusedMovesChangeNothing) {
    const LevelBoard start(Branches{{1, 2}, {2, 2, 2, 1}, {1}, {}}, PlayRules::Classic);
    struct Case {
        int from, to;
    };
    // Branch 3 is empty and would take any run, so in the last case only the negative source index
    // can cause the refusal.
    for (const Case c : {Case{0, 1},  // target full
                         Case{2, 0},  // top types differ
                         Case{3, 0},  // empty source
                         Case{0, 0},  // onto itself
                         Case{0, 7},  // no such branch
                         Case{-1, 3}}) {
        // Each case gets a fresh copy, so a move that wrongly went through could not disturb the
        // cases after it.
        LevelBoard board = start;
        EXPECT_FALSE(board.CanMove(c.from, c.to)) << c.from << "→" << c.to;
        EXPECT_EQ(board.Move(c.from, c.to).birds, 0);
        EXPECT_EQ(board, start);
    }
}

TEST(LevelBoardTest, AFullMixedBranchTakesNoBirds) {
    LevelBoard board(Branches{{0, 1, 1}, {1, 0}, {0, 0}}, PlayRules::Classic);
    // This move has to come first: it takes the 0 off branch 1 and bares the 1 that the next move
    // needs.
    EXPECT_EQ(board.Move(1, 2).birds, 1);  // 0 onto 0, 0
    const auto result = board.Move(1, 0);  // 1 onto 1, 1: full, but mixed
    EXPECT_EQ(result.birds, 1);
    EXPECT_FALSE(result.completed);
    EXPECT_EQ(board.Branch(0), (std::vector<int>{0, 1, 1, 1}));
    EXPECT_FALSE(board.CanMove(2, 0));
}

TEST(LevelBoardTest, CompletingTheLastBranchWinsTheLevel) {
    LevelBoard board(Branches{{0, 0, 1, 1}, {0, 0, 1, 1}, {}, {}}, PlayRules::Classic);
    EXPECT_EQ(board.Move(0, 3).birds, 2);
    // The second pair of 1s makes four on branch 3, which flies off at once. Both sources are left
    // with two 0s, so the move from 0 to 1 completes the last type and leaves the board empty.
    const auto done = board.Move(1, 3);
    EXPECT_TRUE(done.completed);
    EXPECT_TRUE(board.Branch(3).empty());
    EXPECT_TRUE(board.Move(0, 1).completed);
    EXPECT_TRUE(board.Won());
}

TEST(LevelBoardTest, ABranchDealtCompleteOnlyFliesOffWhenMovedOntoAnEmptyBranch) {
    LevelBoard board(Branches{{3, 3, 3, 3}, {}, {}}, PlayRules::Classic);
    // Four equal birds do not leave by themselves: the board checks for completion when birds
    // land, so the whole run has to move once.
    EXPECT_FALSE(board.Won());
    EXPECT_TRUE(board.Move(0, 2).completed);
    EXPECT_TRUE(board.Won());
}

// A useful move changes more than the branches' order. Each case: a board,
// a move, and whether it is useful.
TEST(LevelBoardTest, OnlyAnUnfinishedWholeBranchOntoAnEmptyOneIsPointless) {
    struct Case {
        std::vector<std::vector<int>> branches;
        PlayRules rules;
        LevelMove move;
        bool useful;
    };
    const Case cases[] = {
        {{{0, 0, 0}, {}, {1}}, PlayRules::Classic, {0, 1}, false},  // the same board, swapped
        {{{0}, {}, {1}}, PlayRules::Classic, {0, 1}, false},        // one bird, whole branch
        {{{0, 0, 0, 0}, {}}, PlayRules::Classic, {0, 1}, true},     // complete: it flies off
        {{{1, 0, 0}, {}}, PlayRules::Classic, {0, 1}, true},        // a run off a mixed branch
        {{{0, 0}, {0}}, PlayRules::Classic, {0, 1}, true},          // onto its own type
        {{{0, 0}, {1}}, PlayRules::Classic, {0, 1}, false},         // not legal at all
        {{{1, 0, 0, 0}, {}}, PlayRules::Fog, {0, 1}, true},         // the top under fog
        {{{0, 0, 0, 0}, {}}, PlayRules::Fog, {0, 1}, true},         // one type is never fogged
    };
    for (const Case& c : cases) {
        const LevelBoard board(c.branches, c.rules);
        EXPECT_EQ(board.Useful(c.move.from, c.move.to), c.useful)
            << c.branches[0].size() << " birds on branch " << c.move.from;
    }
    // A board dealt with a complete branch: moving it off is the first step
    // of every win, so it is among the useful moves.
    const LevelBoard dealt(LevelData{4, {0, 0, 0, 0, 1, 1, 1, 1}}, PlayRules::Classic);
    std::vector<LevelMove> moves;
    dealt.UsefulMoves(moves);
    EXPECT_EQ(moves, (std::vector<LevelMove>{{0, 2}, {0, 3}, {1, 2}, {1, 3}}));
}

TEST(LevelBoardTest, FogCoversAllButTheTopOfAMixedBranch) {
    // The twelve birds deal {1, 2, 2, 2}, {0, 0, 1, 1} and {2, 0, 1, 0}. Each is mixed, so three
    // of its four birds are covered.
    const LevelBoard board(LevelData{5, {1, 2, 2, 2, 0, 0, 1, 1, 2, 0, 1, 0}}, PlayRules::Fog);
    EXPECT_EQ(board.Covered(0), 3);
    EXPECT_EQ(board.Covered(1), 3);
    EXPECT_EQ(board.Covered(2), 3);
    // Only the uncovered top bird is picked up, though two more of its type lie below.
    EXPECT_EQ(board.TopRun(0), 1);
    EXPECT_EQ(board.TopRun(1), 1);
    const LevelBoard classic(LevelData{5, {1, 2, 2, 2, 0, 0, 1, 1, 2, 0, 1, 0}},
                             PlayRules::Classic);
    EXPECT_EQ(classic.Covered(0), 0);
    EXPECT_EQ(classic.TopRun(0), 3);
}

TEST(LevelBoardTest, FogUncoversABirdWhenItBecomesTheTop) {
    LevelBoard board(Branches{{1, 2, 2, 2}, {}, {}}, PlayRules::Fog);
    ASSERT_EQ(board.Move(0, 1).birds, 1);
    // Three birds remain and the fog rule leaves one uncovered, so the count drops from 3 to 2.
    EXPECT_EQ(board.Covered(0), 2);
    ASSERT_EQ(board.Move(0, 1).birds, 1);
    ASSERT_EQ(board.Move(0, 1).birds, 1);
    // Alone, the bottom bird is the top and uncovered.
    EXPECT_EQ(board.Covered(0), 0);
    EXPECT_EQ(board.Branch(1), (std::vector<int>{2, 2, 2}));
    EXPECT_EQ(board.Covered(1), 0);  // landing birds stay uncovered
}

TEST(LevelBoardTest, FogKeepsEarlierCoversOnABranchOfOneType) {
    // After the 2 leaves, the branch is all 1s: only its new top is uncovered.
    LevelBoard board(Branches{{1, 1, 1, 2}, {}, {}}, PlayRules::Fog);
    ASSERT_EQ(board.Move(0, 1).birds, 1);
    EXPECT_EQ(board.Covered(0), 2);
    EXPECT_EQ(board.TopRun(0), 1);
    // Four of one type with a covered bird are not complete.
    LevelBoard full(Branches{{1, 1, 1}, {1}, {}}, std::vector<int>{2, 0, 0}, PlayRules::Fog);
    // The fourth 1 lands on three of which the lower two are covered. The branch is then full and
    // of one type, yet it stays on the board.
    const auto result = full.Move(1, 0);
    EXPECT_EQ(result.birds, 1);
    EXPECT_FALSE(result.completed);
    EXPECT_EQ(full.Branch(0).size(), 4u);
    EXPECT_FALSE(full.Complete(0));
}

TEST(LevelBoardTest, TheSourceIsCoveredAgainAfterEveryBirdThatLeaves) {
    // Two uncovered 2s over a covered 1 and a covered 1 below: each leaving
    // bird re-applies the fog rule, so the lone 1 ends uncovered.
    LevelBoard board(Branches{{1, 2, 2}, {}}, std::vector<int>{1, 0}, PlayRules::Fog);
    // The explicit covered count of 1 is kept at the start, although the rule for a mixed branch
    // of three would cover two. That is what lets both 2s fly in one move.
    EXPECT_EQ(board.TopRun(0), 2);
    ASSERT_EQ(board.Move(0, 1).birds, 2);
    EXPECT_EQ(board.Branch(0), (std::vector<int>{1}));
    EXPECT_EQ(board.Covered(0), 0);
}

TEST(LevelBoardTest, BlowingTheFogAwayUncoversEverythingAndEndsTheFogRules) {
    LevelBoard board(Branches{{1, 2, 2, 2}, {}}, PlayRules::Fog);
    board.RemoveFog();
    EXPECT_EQ(board.rules(), PlayRules::Classic);
    EXPECT_EQ(board.Covered(0), 0);
    // With the covers gone the run reaches down to the 1 again, so three birds can be picked up
    // instead of one.
    EXPECT_EQ(board.TopRun(0), 3);
}

TEST(LevelBoardTest, TheExtraBranchIsOneMoreEmptyBranch) {
    LevelBoard board(Branches{{1, 0, 1, 0}, {0, 1, 0, 1}, {}}, PlayRules::Classic);
    board.AddBranch();
    ASSERT_EQ(board.BranchCount(), 4);
    // The new branch is appended at index 3, so the indexes of the existing branches stay valid.
    EXPECT_TRUE(board.CanMove(0, 3));
}

TEST(LevelBoardTest, CoveredCountsAreClampedToLeaveTheTopUncovered) {
    // The upper limit is the branch size less one, and never below zero: 5 on two birds becomes 1,
    // 2 on an empty branch becomes 0, and -1 becomes 0.
    const LevelBoard board(Branches{{1, 2}, {}, {3}}, std::vector<int>{5, 2, -1}, PlayRules::Fog);
    EXPECT_EQ(board.Covered(0), 1);
    EXPECT_EQ(board.Covered(1), 0);
    EXPECT_EQ(board.Covered(2), 0);
    // Under Classic rules a covered count that is passed in is ignored.
    const LevelBoard classic(Branches{{1, 2}}, std::vector<int>{1}, PlayRules::Classic);
    EXPECT_EQ(classic.Covered(0), 0);
}

}  // namespace
}  // namespace game
