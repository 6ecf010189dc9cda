// Text resources by path: files under a root, the level folder override,
// paths that try to leave the root, the in-memory resources of tests, and
// files that cannot be read.
#include <cerrno>
#include <cstring>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/platform/FileTextResources.h"
#include "engine/platform/MemoryTextResources.h"
#include "engine/platform/posix/FaultyFileLayer.h"
#include "engine/platform/posix/MemoryFileLayer.h"
#include "tests/engine/platform/TempFolder.h"

namespace engine {
namespace {

// Checks how resource paths turn into file text, against a small tree written to disk before each
// test. The same level exists under both assets and mine with different numbers, so the text that
// comes back tells which folder answered. The later tests put path refusal and an in-memory layer
// on top of the same files.
class TextResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Write(folder / "assets/Data/Levels/level_1.json", "{\"numStack\": 3}");
        Write(folder / "assets/Data/Other.json", "other");
        Write(folder / "mine/level_1.json", "{\"numStack\": 9}");
        // Lies beside assets, not in it, so a path that climbs out of the root would find a real
        // file and not pass as merely missing.
        Write(folder / "secret.json", "secret");
    }
    static void Write(const std::filesystem::path& file, const std::string& text) {
        std::filesystem::create_directories(file.parent_path());
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before a test loads it.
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
    // Removing the entry uncovers the file beneath it, so the text goes from "{}" back to the one
    // with 3.
    text.Remove("Data/Levels/level_1");
    EXPECT_EQ(*text.Load("Data/Levels/level_1").text, "{\"numStack\": 3}");

    MemoryTextResources alone;
    EXPECT_FALSE(alone.Load("Data/Other"));
}

struct ReadFault {
    const char* name;
    FileOp op;
    int nth;  // which call of the kind fails
    int error;
};

class TextReadErrorTest : public ::testing::TestWithParam<ReadFault> {};

// A level file that cannot be read (at its open, its stat, its first read or
// half-way through it) is no text, with a reason naming the file and the
// error; it is never taken for the part read before the error, and it reads
// whole once the disk does.
TEST_P(TextReadErrorTest, IsNoTextWithTheReasonAndNeverAShorterText) {
    const ReadFault fault = GetParam();
    MemoryFileLayer disk;
    // Larger than one read, so that a read can fail half-way.
    const std::string level = "{\"numStack\": 3" + std::string(20000, ' ') + "}";
    disk.Put("/assets/Data/Levels/level_1.json", level);
    FaultyFileLayer files(disk);
    const FileTextResources text("/assets", {}, &files);
    files.FailCall(fault.op, fault.nth, fault.error);
    const TextResult failed = text.Load("Data/Levels/level_1");
    EXPECT_FALSE(failed);
    EXPECT_NE(failed.error.find("'Data/Levels/level_1' cannot be read now"), std::string::npos)
        << failed.error;
    EXPECT_NE(failed.error.find("/assets/Data/Levels/level_1.json"), std::string::npos)
        << failed.error;
    EXPECT_NE(failed.error.find(std::strerror(fault.error)), std::string::npos) << failed.error;
    files.Heal();
    const TextResult healed = text.Load("Data/Levels/level_1");
    ASSERT_TRUE(healed) << healed.error;
    EXPECT_EQ(*healed.text, level);
}

INSTANTIATE_TEST_SUITE_P(Faults, TextReadErrorTest,
                         ::testing::Values(ReadFault{"OpenEIO", FileOp::Open, 1, EIO},
                                           ReadFault{"OpenEACCES", FileOp::Open, 1, EACCES},
                                           ReadFault{"OpenEMFILE", FileOp::Open, 1, EMFILE},
                                           ReadFault{"StatEIO", FileOp::Fstat, 1, EIO},
                                           ReadFault{"FirstReadEIO", FileOp::Read, 1, EIO},
                                           ReadFault{"ReadHalfWayEIO", FileOp::Read, 2, EIO}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
