/*
 * Checks that generated fallback levels are repeatable, follow the designer's difficulty curve and
 * can be won. A level index, counted from zero, selects both a shape and the play rules; the
 * shared helper solves the level under those rules and replays the solution on a board. Other
 * tests cover smaller boards, the shapes that follow the shipped levels, and the deals a shape
 * accepts.
 */
#include "game/tools/LevelDesigner.h"

#include <gtest/gtest.h>

namespace game {
namespace {

void ExpectPlayable(const LevelData& level, int index) {
    SCOPED_TRACE(testing::Message() << "level index " << index);
    EXPECT_EQ(level.Validate(LevelData::kBoardBranches, LevelData::kBirdSkins), "");
    EXPECT_EQ(level.numStack, LevelDesigner::ShapeFor(index).numStack);
    EXPECT_TRUE(LevelDesigner::Fits(level, LevelDesigner::ShapeFor(index)));
    const SolveResult solution = LevelSolver::Solve(level, LevelDesigner::RulesFor(index));
    ASSERT_TRUE(solution.solved());
    LevelBoard board(level, LevelDesigner::RulesFor(index));
    // A refused move reports zero birds, so a solver step the board does not allow stops the
    // replay here.
    for (const LevelMove move : solution.moves) ASSERT_GT(board.Move(move).birds, 0);
    EXPECT_TRUE(board.Won());
}

TEST(LevelDesignerTest, TheFallbackDependsOnlyOnTheIndex) {
    const LevelData first = FallbackLevel(301);
    // Other levels in between change nothing: no state is kept between calls.
    const LevelData other = FallbackLevel(302);
    FallbackLevel(57);
    EXPECT_EQ(FallbackLevel(301), first);
    EXPECT_NE(other, first);
    // A negative index gives the same level as index 0.
    EXPECT_EQ(FallbackLevel(-3), FallbackLevel(0));
}

TEST(LevelDesignerTest, TheFallbackIsAWinnableLevelOfTheCurve) {
    for (const int index : {2, 4, 23, 149, 299, 300, 304, 1000})
        ExpectPlayable(FallbackLevel(index), index);
}

TEST(LevelDesignerTest, TheFallbackFitsASmallerBoard) {
    for (const int branches : {3, 4, 5, 8}) {
        for (const int index : {0, 4, 150}) {
            SCOPED_TRACE(testing::Message() << branches << " branches, level index " << index);
            // With a branch limit the level may be smaller than its index's shape, so
            // ExpectPlayable, which demands the shape's exact numStack, does not fit here.
            const LevelData level = FallbackLevel(index, branches);
            EXPECT_EQ(level.Validate(branches, LevelData::kBirdSkins), "");
            EXPECT_TRUE(LevelSolver::Solve(level, LevelDesigner::RulesFor(index)).solved());
        }
    }
    EXPECT_EQ(FallbackLevel(150, 8).numStack, 8);
}

TEST(LevelDesignerTest, AfterTheShippedLevelsBoardsStayLargeWithBreathers) {
    int largest = 0;
    int smallest = LevelData::kBoardBranches;
    for (int index = LevelDesigner::kShippedLevels; index < LevelDesigner::kShippedLevels + 40;
         ++index) {
        const LevelShape shape = LevelDesigner::ShapeFor(index);
        EXPECT_GE(shape.numStack, 10) << index;
        largest = std::max(largest, shape.numStack);
        smallest = std::min(smallest, shape.numStack);
        // Fog falls on every fifth level number, which is the index plus one, so on indexes ending
        // in 4 or 9.
        EXPECT_EQ(shape.rules == PlayRules::Fog, (index + 1) % 5 == 0) << index;
    }
    EXPECT_EQ(largest, LevelData::kBoardBranches);
    EXPECT_LT(smallest, largest);
}

TEST(LevelDesignerTest, DealsNeverStartWithACompleteBranch) {
    LevelShape shape{.numStack = 4, .allowTopTriples = false};
    EXPECT_TRUE(LevelDesigner::Fits(LevelData{4, {0, 0, 1, 1, 1, 1, 0, 0}}, shape));
    EXPECT_FALSE(LevelDesigner::Fits(LevelData{4, {0, 0, 0, 0, 1, 1, 1, 1}}, shape));
    // The first branch is 0, 1, 1, 1: three equal birds on top, refused only while allowTopTriples
    // is false. Four equal birds are refused under either setting.
    EXPECT_FALSE(LevelDesigner::Fits(LevelData{4, {0, 1, 1, 1, 1, 0, 0, 0}}, shape));
    shape.allowTopTriples = true;
    EXPECT_TRUE(LevelDesigner::Fits(LevelData{4, {0, 1, 1, 1, 1, 0, 0, 0}}, shape));
    EXPECT_FALSE(LevelDesigner::Fits(LevelData{4, {1, 1, 1, 1, 0, 0, 0, 0}}, shape));
}

}  // namespace
}  // namespace game
