// Text resources by path: files under a root, the level folder override,
// paths that try to leave the root, and the in-memory resources of tests.
#include <fstream>

#include <gtest/gtest.h>

#include "engine/platform/FileTextResources.h"
#include "engine/platform/MemoryTextResources.h"
#include "tests/engine/platform/TempFolder.h"

namespace engine {
namespace {

class TextResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Write(folder / "assets/Data/Levels/level_1.json", "{\"numStack\": 3}");
        Write(folder / "assets/Data/Other.json", "other");
        Write(folder / "mine/level_1.json", "{\"numStack\": 9}");
        Write(folder / "secret.json", "secret");
    }
    static void Write(const std::filesystem::path& file, const std::string& text) {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }

    perch_test::TempFolder folder;
};

TEST_F(TextResourcesTest, PathsMapToJsonFilesUnderTheRoot) {
    FileTextResources text(folder / "assets");
    const TextResult level = text.Load("Data/Levels/level_1");
    ASSERT_TRUE(level) << level.error;
    EXPECT_EQ(*level.text, "{\"numStack\": 3}");
    EXPECT_EQ(*text.Load("Data/Other").text, "other");

    const TextResult missing = text.Load("Data/Levels/level_2");
    EXPECT_FALSE(missing);
    EXPECT_NE(missing.error.find("Data/Levels/level_2"), std::string::npos);
    EXPECT_FALSE(text.Load("Data/Levels"));  // a folder is not a resource
}

TEST_F(TextResourcesTest, ALevelsFolderReplacesOnlyTheLevelFiles) {
    FileTextResources text(folder / "assets", {"Data/Levels", folder / "mine"});
    EXPECT_EQ(*text.Load("Data/Levels/level_1").text, "{\"numStack\": 9}");
    EXPECT_EQ(*text.Load("Data/Other").text, "other");
    EXPECT_FALSE(text.Load("Data/Levels/level_2"));
}

TEST_F(TextResourcesTest, TheMovedFolderIsTheCallersAndMatchesWholeParts) {
    Write(folder / "assets/Sheets/a.json", "a in the assets");
    Write(folder / "assets/SheetsOld/a.json", "old a");
    Write(folder / "moved/a.json", "a moved");
    FileTextResources text(folder / "assets", {"Sheets", folder / "moved"});
    EXPECT_EQ(*text.Load("Sheets/a").text, "a moved");
    EXPECT_EQ(*text.Load("SheetsOld/a").text, "old a");
    EXPECT_EQ(*text.Load("Data/Levels/level_1").text, "{\"numStack\": 3}");
    text.movedFolder({});
    EXPECT_EQ(*text.Load("Sheets/a").text, "a in the assets");
}

TEST_F(TextResourcesTest, PathsThatLeaveTheRootAreRefused) {
    FileTextResources text(folder / "assets", {"Data/Levels", folder / "mine"});
    for (const char* path : {"", "../secret", "Data/../../secret", "Data/Levels/../../../secret",
                             "/etc/passwd", "Data//Other", "./Data/Other", "Data\\Other"}) {
        const TextResult result = text.Load(path);
        EXPECT_FALSE(result) << path;
        EXPECT_FALSE(result.error.empty()) << path;
    }
}

TEST_F(TextResourcesTest, MemoryResourcesFallBackToFiles) {
    FileTextResources files(folder / "assets");
    MemoryTextResources text(&files);
    text.Set("Data/Levels/level_1", "{}");
    text.Set("Data/Levels/level_7", "[]");
    EXPECT_EQ(*text.Load("Data/Levels/level_1").text, "{}");
    EXPECT_EQ(*text.Load("Data/Levels/level_7").text, "[]");
    EXPECT_EQ(*text.Load("Data/Other").text, "other");
    EXPECT_FALSE(text.Load("../secret"));
    text.Remove("Data/Levels/level_1");
    EXPECT_EQ(*text.Load("Data/Levels/level_1").text, "{\"numStack\": 3}");

    MemoryTextResources alone;
    EXPECT_FALSE(alone.Load("Data/Other"));
}

}  // namespace
}  // namespace engine
