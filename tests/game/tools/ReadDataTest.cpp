// The design-sheet reader: every cell that is not empty, with its column.
#include "game/tools/ReadData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Engine.h"
#include "engine/services/HeadlessServices.h"

namespace game {
namespace {

// Writes small design sheets into a temporary folder, has the reader component read them, and
// compares its log with the expected cells. The log is the reader's only visible result: one line
// for each cell that is not empty, with its column counted from 0, or an error line. Reading
// starts from a direct call or from the engine's first frame, so the data folder must be set
// before either. The last test reads the shipped sheet instead.
class ReadDataTest : public testing::Test {
protected:
    engine::HeadlessServices services;
    engine::Engine engine{services.services()};
    ReadData* reader = engine.CreateObject("ReadData")->AddComponent<ReadData>();
    std::filesystem::path folder =
        std::filesystem::path(PERCH_TEST_TMP) /
        ("read-data-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));

    void SetUp() override {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "Data");
        reader->dataFolder = folder.string();
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    void Sheet(const std::string& text) {
        // Binary mode keeps the line ends and the byte order mark exactly as the test gives them.
        std::ofstream(folder / ReadData::kSheet, std::ios::binary) << text;
    }
    std::vector<std::string> Lines() const {
        std::vector<std::string> out;
        for (const ToolLog::Line& line : reader->log->lines()) out.push_back(line.text);
        return out;
    }
};

TEST_F(ReadDataTest, LogsEveryCellThatIsNotEmptyWithItsColumn) {
    // The three bytes in front are a UTF-8 byte order mark, which must not become part of "Level".
    // Empty cells are skipped but still counted, so Easy is in column 2.
    Sheet("\xEF\xBB\xBFLevel,,Easy\r\n,x\n\n\"a,b\",c,\n");
    EXPECT_TRUE(reader->Read());
    // Quotes mean nothing: the comma inside them still cuts the cell.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Value:0 Level", "Value:2 Easy", "Value:1 x",
                                                 "Value:0 \"a", "Value:1 b\"", "Value:2 c"}));
}

// The same sheet saved with each kind of line end reads the same cells.
TEST_F(ReadDataTest, ReadsLinesEndedByLfCrLfOrCr) {
    for (const char* end : {"\n", "\r\n", "\r"}) {
        // All three passes share one reader, so lines from the pass before must go.
        reader->log->Clear();
        Sheet(std::string("Level,Type") + end + "1,Easy" + end + end + "2,,Hard" + end);
        EXPECT_TRUE(reader->Read());
        EXPECT_EQ(Lines(), (std::vector<std::string>{"Value:0 Level", "Value:1 Type", "Value:0 1",
                                                     "Value:1 Easy", "Value:0 2", "Value:2 Hard"}))
            << (end[0] == '\n' ? "LF"
                : end[1]       ? "CRLF"
                               : "CR");
    }
}

TEST_F(ReadDataTest, ReadsOnItsFirstFrame) {
    Sheet("a,b");
    // One frame is enough, with no call to Read.
    engine.Step(1.0f / 60);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Value:0 a", "Value:1 b"}));
}

TEST_F(ReadDataTest, AMissingSheetOrAFolderInItsPlaceIsAnError) {
    EXPECT_FALSE(reader->Read());
    ASSERT_EQ(reader->log->errors(), 1u);
    EXPECT_NE(Lines().back().find("The design sheet cannot be opened"), std::string::npos);
    // A folder can be opened like a file on some systems and fail only when read, so this case is
    // tried apart from the missing sheet.
    std::filesystem::create_directories(folder / ReadData::kSheet);
    EXPECT_FALSE(reader->Read());
    EXPECT_EQ(reader->log->errors(), 2u);
}

TEST(ShippedSheetTest, TheSampleSheetHasSomethingToShow) {
    engine::HeadlessServices services;
    engine::Engine engine{services.services()};
    auto* reader = engine.CreateObject("ReadData")->AddComponent<ReadData>();
    reader->dataFolder = PERCH_ASSETS_DIR;
    // Stops on failure, before front() is taken from a log that could be empty.
    ASSERT_TRUE(reader->Read());
    EXPECT_EQ(reader->log->errors(), 0u);
    EXPECT_EQ(reader->log->lines().front().text, "Value:0 Level");
    EXPECT_GT(reader->log->lines().size(), 40u);
}

}  // namespace
}  // namespace game
