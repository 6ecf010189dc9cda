// Certifying a folder of level files and the difficulty measure: the shipped
// levels as the designer's check sees them, broken and unwinnable files, and
// the report picture.
#include "game/tools/LevelCheck.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "engine/platform/posix/FaultyFileLayer.h"
#include "engine/platform/posix/MemoryFileLayer.h"
#include "engine/render/Bitmap.h"
#include "game/tools/DifficultyReport.h"
#include "game/tools/LevelDesigner.h"

namespace game {
namespace {

namespace fs = std::filesystem;
const fs::path kShipped = fs::path(PERCH_ASSETS_DIR) / "Data" / "Levels";

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The shipped levels as the designer's check sees them, and their report
// picture, kept beside the screenshots for a person to look at.
TEST(LevelCheckTest, TheShippedLevelsAreSolvableInTheirRecordedMovesAndTheirCurveIsDrawn) {
    // Few random games and no first-move solving: the suite runs unoptimised;
    // the command line measures everything.
    DifficultyOptions options;
    options.randomGames = 8;
    options.firstMoveStates = 0;
    LevelCheckResult result = CheckLevelFolder(kShipped, options);
    ASSERT_EQ(result.error, "");
    ASSERT_EQ(result.rows.size(), size_t(LevelDesigner::kShippedLevels));
    EXPECT_EQ(result.Unsolvable(), 0);
    const nlohmann::json record = nlohmann::json::parse(ReadText(kShipped / "solutions.json"));
    for (const LevelCheckRow& row : result.rows) {
        SCOPED_TRACE(row.Describe());
        const nlohmann::json& entry = record["levels"][size_t(row.level - 1)];
        EXPECT_EQ(row.difficulty.moves, entry["moves"].get<int>());
        EXPECT_EQ(row.fog, entry["fog"].get<bool>());
        EXPECT_EQ(row.types, row.data.numStack - 2);
        EXPECT_EQ(row.difficulty.randomGames, 8);
        EXPECT_LE(row.difficulty.randomWins + row.difficulty.randomDeadEnds, 8);
    }

    // One level made unreadable, to see its red mark.
    result.rows[41] = CheckLevel(42, "{\"numStack\": 2}");
    const engine::Bitmap picture = DifficultyReport::Draw(result.rows);
    ASSERT_EQ(picture.width, DifficultyReport::kWidth);
    ASSERT_EQ(picture.height, DifficultyReport::kHeight);
    const auto count = [&](std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        int n = 0;
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x) {
                const std::uint8_t* p = picture.at(x, y);
                n += p[0] == r && p[1] == g && p[2] == b;
            }
        return n;
    };
    EXPECT_GT(count(0x56, 0x8F, 0xC4), 20000);  // the levels' move bars
    EXPECT_GT(count(0x8E, 0x6B, 0xB8), 5000);   // the fog levels' bars
    EXPECT_GT(count(0xD6, 0x3B, 0x3B), 1000);   // the unreadable level's mark
    EXPECT_GT(count(0xB0, 0x4A, 0x10), 1000);   // the running average
    const fs::path dir = fs::path(PERCH_TEST_TMP).parent_path() / "screenshots";
    fs::create_directories(dir);
    std::string error;
    EXPECT_TRUE(engine::WritePng(picture, (dir / "level-report.png").string(), error)) << error;
}

TEST(LevelCheckTest, DifficultyRisesFromTheFirstBoardsToTheLargest) {
    const LevelData small = LevelDesigner::Design(2).level;
    const LevelData large = LevelDesigner::Design(250).level;
    const LevelDifficulty easy = LevelDifficulty::Measure(small, PlayRules::Classic, 1);
    const LevelDifficulty hard = LevelDifficulty::Measure(large, PlayRules::Classic, 1);
    EXPECT_EQ(easy.randomWins, easy.randomGames);
    EXPECT_EQ(easy.difficulty, 0);
    EXPECT_GT(hard.difficulty, 30);
    EXPECT_GT(hard.moves, easy.moves);
    // The measure is a function of the level and the seed.
    const LevelDifficulty again = LevelDifficulty::Measure(large, PlayRules::Classic, 1);
    EXPECT_EQ(again.randomWins, hard.randomWins);
    EXPECT_EQ(again.randomDeadEnds, hard.randomDeadEnds);
}

// A deal with its branches already complete is won in two moves: every
// random game wins it, and every first move leaves it winnable.
TEST(LevelCheckTest, ABoardDealtWithCompleteBranchesIsTheEasiest) {
    const LevelDifficulty d =
        LevelDifficulty::Measure(LevelData{4, {0, 0, 0, 0, 1, 1, 1, 1}}, PlayRules::Classic, 1);
    ASSERT_TRUE(d.solved());
    EXPECT_EQ(d.moves, 2);
    EXPECT_EQ(d.randomWins, d.randomGames);
    EXPECT_EQ(d.randomDeadEnds, 0);
    EXPECT_EQ(d.difficulty, 0);
    EXPECT_EQ(d.firstMoves, 4);
    EXPECT_EQ(d.winningFirstMoves, 4);
}

TEST(LevelCheckTest, AStuckBoardIsADeadEndForEveryRandomGame) {
    // Every level file keeps two branches free, and so far every such deal
    // can be won; a board in play without a free branch can be stuck.
    LevelCheckRow row;
    row.level = 3;
    row.data = LevelData{4, {0, 1, 0, 1, 1, 0, 1, 0}};
    row.types = 2;
    row.difficulty =
        LevelDifficulty::Measure(LevelBoard({{0, 1, 0, 1}, {1, 0, 1, 0}}, PlayRules::Classic), 1);
    EXPECT_EQ(row.difficulty.status, SolveResult::Status::Unsolvable);
    EXPECT_FALSE(row.solvable());
    EXPECT_EQ(row.difficulty.firstMoves, 0);
    EXPECT_EQ(row.difficulty.randomWins, 0);
    EXPECT_EQ(row.difficulty.randomDeadEnds, row.difficulty.randomGames);
    EXPECT_EQ(row.Describe(), "level 3: 4 branches, 2 types: NOT solvable");
}

class LevelCheckFolderTest : public testing::Test {
protected:
    fs::path folder = fs::path(PERCH_TEST_TMP) /
                      ("level-check-" +
                       std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    void SetUp() override {
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    void File(int level, const std::string& text) {
        std::ofstream(folder / ("level_" + std::to_string(level) + ".json")) << text;
    }
};

TEST_F(LevelCheckFolderTest, ReportsEachLevelAndWhyTheBadOnesFail) {
    File(1, LevelDesigner::Design(0).level.ToJson());
    File(2, "{\"numStack\": 4, \"birdType\": [0, 0]");              // cut short
    File(3, "{\"numStack\": 4, \"birdType\": [0,1,0,1,1,0,1,7]}");  // an odd type
    File(4, "{\"numStack\": 13, \"birdType\": []}");                // larger than the board
    fs::create_directories(folder / "level_5.json");                // not a file
    const LevelCheckResult result = CheckLevelFolder(folder);
    ASSERT_EQ(result.error, "");
    ASSERT_EQ(result.rows.size(), 5u);
    EXPECT_TRUE(result.rows[0].solvable());
    EXPECT_EQ(result.rows[1].error, "the level text is not JSON");
    EXPECT_NE(result.rows[2].error.find("type 0 occurs 3 times"), std::string::npos);
    EXPECT_NE(result.rows[3].error.find("more than the 12 branches"), std::string::npos);
    EXPECT_FALSE(result.rows[4].readable());
    EXPECT_EQ(result.Unsolvable(), 4);
}

TEST_F(LevelCheckFolderTest, AnEmptyOrMissingFolderIsAnError) {
    EXPECT_NE(CheckLevelFolder(folder).error.find("no level files"), std::string::npos);
    EXPECT_NE(CheckLevelFolder(folder / "nowhere").error.find("cannot list"), std::string::npos);
}

// The check on a failing disk: a folder that cannot be listed is an error
// naming it and the error (a part of a listing is not taken for all of it);
// a level file that cannot be read is a row saying so, never a level cut
// short, and the other files are checked.
TEST(LevelCheckReadErrorTest, WhatCannotBeReadIsSaidAndTheRestIsChecked) {
    const fs::path folder = "/levels";
    engine::MemoryFileLayer disk;
    disk.Put(folder / "level_1.json", LevelDesigner::Design(0).level.ToJson());
    disk.Put(folder / "level_2.json", LevelDesigner::Design(1).level.ToJson());
    engine::FaultyFileLayer files(disk);
    DifficultyOptions options;
    options.randomGames = 8;
    options.firstMoveStates = 0;

    files.FailCall(engine::FileOp::List, 1, EIO);
    const LevelCheckResult unlisted = CheckLevelFolder(folder, options, files);
    EXPECT_EQ(unlisted.error, "cannot list /levels: " + std::string(std::strerror(EIO)));
    EXPECT_TRUE(unlisted.rows.empty());

    files.FailOpens(folder / "level_1.json", EIO);
    const LevelCheckResult result = CheckLevelFolder(folder, options, files);
    ASSERT_EQ(result.error, "");
    ASSERT_EQ(result.rows.size(), 2u);
    EXPECT_FALSE(result.rows[0].readable());
    EXPECT_NE(result.rows[0].error.find("cannot be read now"), std::string::npos)
        << result.rows[0].error;
    EXPECT_NE(result.rows[0].error.find(std::strerror(EIO)), std::string::npos);
    EXPECT_TRUE(result.rows[1].solvable()) << result.rows[1].error;
}

TEST(DifficultyReportTest, TheRunningAverageSpansTenMeasuredLevels) {
    std::vector<LevelCheckRow> rows(12);
    for (int i = 0; i < 12; ++i) {
        rows[size_t(i)].level = i + 1;
        rows[size_t(i)].difficulty.status = SolveResult::Status::Solved;
        rows[size_t(i)].difficulty.difficulty = i < 10 ? 10 : 110;
    }
    rows[1].error = "unreadable";  // keeps the value before it and is left out
    const std::vector<double> average = DifficultyReport::RunningDifficulty(rows);
    EXPECT_DOUBLE_EQ(average[0], 10);
    EXPECT_DOUBLE_EQ(average[1], 10);
    EXPECT_DOUBLE_EQ(average[10], (9 * 10 + 110) / 10.0);
    EXPECT_DOUBLE_EQ(average[11], (8 * 10 + 2 * 110) / 10.0);
}

}  // namespace
}  // namespace game
