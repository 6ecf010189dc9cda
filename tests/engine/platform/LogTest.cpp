// The memory log tests read, and the console log that can keep its lines.
#include <cstdio>

#include <gtest/gtest.h>

#include "engine/platform/ConsoleLog.h"
#include "engine/platform/MemoryLog.h"
#include "tests/LiveHeap.h"

namespace engine {
namespace {

TEST(MemoryLogTest, KeepsLinesInOrderWithTheirIndex) {
    MemoryLog log;
    log.Info("add coin : 10");
    const std::size_t mark = log.NextIndex();
    log.Warning("list not remain");
    log.Error("add coin : 10");
    const std::vector<LogLine> after = log.Lines(mark);
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[0].index, mark);
    EXPECT_EQ(after[0].level, LogLevel::Warning);
    EXPECT_EQ(after[1].text, "add coin : 10");
    EXPECT_EQ(log.Count("add coin : 10"), 2u);
    EXPECT_TRUE(log.Contains("not remain"));
    log.Clear();
    EXPECT_TRUE(log.Lines().empty());
    log.Info("again");
    EXPECT_EQ(log.Lines()[0].index, mark + 2);  // indices never repeat
}

// A headless game's log is read and cleared level after level: a busy level
// must not leave its room behind for the rest of the game.
TEST(MemoryLogTest, ACleanedLogGivesBackTheRoomOfItsLines) {
    if (!perch_test::LiveHeapCounted()) GTEST_SKIP() << "the sanitizer's allocator counts the heap";
    MemoryLog log;
    const long long before = perch_test::LiveHeapBytes();
    for (int i = 0; i < 300; ++i) log.Info("rightanswer");
    log.Clear();
    EXPECT_LE(perch_test::LiveHeapBytes(), before);
    log.Info("again");
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST(ConsoleLogTest, WritesOneLinePerEntryAndCanKeepThem) {
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    ConsoleLog log(out, true);
    log.Info("hello");
    log.Error("[Singleton] broken");
    std::rewind(out);
    char buffer[256] = {};
    const std::size_t n = std::fread(buffer, 1, sizeof buffer - 1, out);
    std::fclose(out);
    EXPECT_EQ(std::string(buffer, n), "[info] hello\n[error] [Singleton] broken\n");
    ASSERT_EQ(log.kept().Lines().size(), 2u);
    EXPECT_EQ(log.kept().Lines()[1].level, LogLevel::Error);

    ConsoleLog quiet(nullptr, false);
    quiet.Info("dropped");
    EXPECT_TRUE(quiet.kept().Lines().empty());
}

}  // namespace
}  // namespace engine
