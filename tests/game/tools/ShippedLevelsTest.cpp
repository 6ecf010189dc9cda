// The shipped level files: every one is a valid, winnable level of the curve,
// its recorded move count holds, and the tutorial levels fit their guidance.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <numeric>

#include "game/modes/GuideScript.h"
#include "game/tools/LevelDesigner.h"

namespace game {
namespace {

const std::filesystem::path kFolder = std::filesystem::path(PERCH_ASSETS_DIR) / "Data" / "Levels";

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

LevelData Shipped(int index) {
    const LevelParseResult result =
        LevelData::Parse(ReadText(kFolder / ("level_" + std::to_string(index + 1) + ".json")),
                         LevelData::kBoardBranches, LevelData::kBirdSkins);
    EXPECT_TRUE(result.ok()) << "level " << index + 1 << ": " << result.error;
    return result.level;
}

int Solved(const LevelBoard& board) {
    const SolveResult result = LevelSolver::Solve(board);
    return result.solved() ? result.MoveCount() : -1;
}

TEST(ShippedLevelsTest, EveryLevelIsValidWinnableAndKeepsItsRecordedMoveCount) {
    const nlohmann::json record = nlohmann::json::parse(ReadText(kFolder / "solutions.json"));
    ASSERT_EQ(record["levels"].size(), static_cast<size_t>(LevelDesigner::kShippedLevels));
    for (int index = 0; index < LevelDesigner::kShippedLevels; ++index) {
        SCOPED_TRACE(testing::Message() << "level " << index + 1);
        const LevelData level = Shipped(index);
        const nlohmann::json& entry = record["levels"][index];
        ASSERT_EQ(entry["level"], index + 1);
        EXPECT_EQ(entry["numStack"], level.numStack);
        EXPECT_EQ(entry["fog"], LevelDesigner::IsFogLevel(index));

        // Types 0 to numStack − 3, four birds each, and no branch dealt complete.
        std::vector<int> count(static_cast<size_t>(level.numStack - 2), 0);
        for (const int type : level.birdType) {
            ASSERT_LT(type, level.numStack - 2);
            ++count[type];
        }
        EXPECT_EQ(count, std::vector<int>(count.size(), 4));
        const LevelBoard board(level, LevelDesigner::RulesFor(index));
        for (int j = 0; j < level.numStack - 2; ++j) {
            EXPECT_FALSE(
                LevelBoard(std::vector<std::vector<int>>{board.Branch(j)}, PlayRules::Classic)
                    .Complete(0))
                << "branch " << j;
        }

        const SolveResult solution = LevelSolver::Solve(board);
        ASSERT_TRUE(solution.solved());
        EXPECT_LE(solution.MoveCount(), entry["moves"].get<int>());
        if (entry["minimal"].get<bool>()) {
            EXPECT_EQ(solution.MoveCount(), entry["moves"].get<int>());
        }
        LevelBoard play = board;
        for (const LevelMove move : solution.moves) ASSERT_GT(play.Move(move).birds, 0);
        EXPECT_TRUE(play.Won());
    }
}

TEST(ShippedLevelsTest, TheCurveStartsSmallGrowsToTheFullBoardAndHasBreathers) {
    std::vector<int> size;
    for (int index = 0; index < LevelDesigner::kShippedLevels; ++index) {
        size.push_back(Shipped(index).numStack);
    }
    for (int index = 0; index < 10; ++index) EXPECT_LE(size[index], 6) << index;
    EXPECT_EQ(*std::max_element(size.begin(), size.end()), LevelData::kBoardBranches);
    // Each fifty levels are larger on average than the fifty before, or as large.
    double previous = 0;
    for (int block = 0; block < LevelDesigner::kShippedLevels / 50; ++block) {
        const double mean =
            std::accumulate(size.begin() + 50 * block, size.begin() + 50 * block + 50, 0.0) / 50;
        EXPECT_GE(mean, previous) << "levels " << 50 * block + 1 << " on";
        previous = mean;
    }
    // Every ten levels bring a smaller board after a larger one.
    for (int start = 10; start < LevelDesigner::kShippedLevels; start += 10) {
        bool breather = false;
        for (int index = start; index < start + 10; ++index)
            breather |= size[index] < size[index - 1];
        EXPECT_TRUE(breather) << "levels " << start + 1 << " to " << start + 10;
    }
}

TEST(ShippedLevelsTest, NoEarlyBranchStartsToppedByThreeOfOneType) {
    for (int index = 0; index < 200; ++index) {
        const LevelData level = Shipped(index);
        for (int j = 0; j < level.numStack - 2; ++j) {
            const int* b = &level.birdType[static_cast<size_t>(4 * j)];
            EXPECT_FALSE(b[1] == b[2] && b[2] == b[3]) << "level " << index + 1 << " branch " << j;
        }
    }
}

TEST(ShippedLevelsTest, TheFirstLevelIsWonByTheThreeGuidedMoves) {
    LevelBoard board(Shipped(0), LevelDesigner::RulesFor(0));
    ASSERT_EQ(board.BranchCount(), 4);
    for (const LevelMove move : {LevelMove{0, 3}, LevelMove{1, 3}, LevelMove{0, 1}}) {
        ASSERT_GT(board.Move(move).birds, 0) << move.from << "→" << move.to;
    }
    EXPECT_TRUE(board.Won());
}

TEST(ShippedLevelsTest, TheSecondLevelNeedsTheExtraBranchAfterItsGuidedMove) {
    const LevelBoard full(Shipped(1), LevelDesigner::RulesFor(1));
    // The tutorial hides the last branch; the guided move flies 1 to 2.
    std::vector<std::vector<int>> shown;
    for (int i = 0; i + 1 < full.BranchCount(); ++i) shown.push_back(full.Branch(i));
    LevelBoard board(shown, PlayRules::Classic);
    ASSERT_GT(board.Move(1, 2).birds, 0);
    // Stuck on three branches, as the tutorial then says; winnable once the branch is back,
    // and the guided move was the start of a shortest solution.
    EXPECT_EQ(Solved(board), -1);
    board.AddBranch();
    EXPECT_EQ(Solved(board) + 1, Solved(full));
}

TEST(ShippedLevelsTest, TheFirstFogLevelStartsWithItsGuidedMove) {
    ASSERT_TRUE(LevelDesigner::IsFogLevel(4));
    const LevelBoard start(Shipped(4), PlayRules::Fog);
    LevelBoard board = start;
    // The guided move takes the one uncovered bird of branch 1 to branch 4.
    ASSERT_EQ(board.Move(1, 4).birds, 1);
    EXPECT_EQ(Solved(board) + 1, Solved(start));
    // The tutorial blows the fog away after one more move: still winnable.
    board.RemoveFog();
    EXPECT_GT(Solved(board), 0);
}

TEST(ShippedLevelsTest, TheGuidedLevelsFitTheGuidesScript) {
    for (const int index : {0, 1, 4})
        EXPECT_EQ(guide_script::Misfit(index, Shipped(index)), "") << "level " << index + 1;
}

}  // namespace
}  // namespace game
