/*
 * Checks what AnalyticsService writes to its event file, using real files in temporary folders. A
 * test builds a service from a set of options, logs events, then reads the file back through
 * Lines, the names kept in memory through RecentNames, or the complaints gathered in a MemoryLog.
 * The FIFO and link suites put something other than a regular file at the path and expect one log
 * line for two events, while the record in memory still takes both.
 */
#include "engine/sdk/AnalyticsService.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/platform/FakeClock.h"
#include "engine/platform/MemoryLog.h"
#include "tests/engine/platform/TempFolder.h"

namespace {

using engine::sdk::AnalyticsParameter;
using engine::sdk::AnalyticsService;
using nlohmann::json;

// Every line must be complete JSON: json::parse throws on a half-written one, which fails the
// test. A file that cannot be opened gives an empty vector, so callers check the size or emptiness
// where it matters.
std::vector<json> Lines(const std::filesystem::path& file) {
    std::vector<json> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) out.push_back(json::parse(line));
    return out;
}

TEST(AnalyticsServiceTest, EachEventIsOneJsonLineWithItsTimeAndParameters) {
    perch_test::TempFolder dir;
    engine::FakeClock clock(1000.5);
    // Locals are destroyed in reverse order, so the service goes before the clock it points to and
    // before the folder that holds its file.
    AnalyticsService service({.file = dir / "events.jsonl", .clock = &clock});
    service.LogEvent("start_level1");
    clock.Advance(2);
    service.LogEvent("ad_revenue",
                     {{"value", 0.25}, {"unit", std::string("rewarded")}, {"count", 3LL}});
    // The service is still open here, so each event has to be in the file by the time LogEvent
    // returns.
    const std::vector<json> lines = Lines(dir / "events.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    // The whole object is compared: an event logged without parameters must have no "params" key
    // at all.
    EXPECT_EQ(lines[0], (json{{"event", "start_level1"}, {"time", 1000.5}}));
    EXPECT_EQ(lines[1], (json{{"event", "ad_revenue"},
                              {"time", 1002.5},
                              {"params", {{"value", 0.25}, {"unit", "rewarded"}, {"count", 3}}}}));
}

TEST(AnalyticsServiceTest, TheFileRotatesAtItsLimitAndKeepsOneOlderFile) {
    perch_test::TempFolder dir;
    const auto file = dir / "events.jsonl";
    // The names alone take 10 * 10 + 90 * 11 = 1090 bytes, more than two files of 400 can hold, so
    // the oldest events must be dropped along the way.
    constexpr std::size_t kLimit = 400;
    {
        AnalyticsService service({.file = file, .maxFileBytes = kLimit});
        for (int i = 0; i < 100; ++i) service.LogEvent("win_level" + std::to_string(i));
    }
    auto older = file;
    // The += adds to the file name itself, giving events.jsonl.1; a / would name a child of the
    // file.
    older += ".1";
    EXPECT_LE(std::filesystem::file_size(file), kLimit);
    EXPECT_LE(std::filesystem::file_size(older), kLimit);
    // The newest events are in the file, the ones just before in the older file, in order.
    const std::vector<json> now = Lines(file), before = Lines(older);
    ASSERT_FALSE(now.empty());
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(now.back()["event"], "win_level99");
    const std::string lastBefore = before.back()["event"];
    const std::string firstNow = now.front()["event"];
    // "win_level" has 9 characters, so substr(9) leaves the number. If the older file ends with
    // win_level95, the current one must begin with win_level96: nothing is lost or repeated where
    // the files meet.
    EXPECT_EQ(std::stoi(lastBefore.substr(9)) + 1, std::stoi(firstNow.substr(9)));
    // A new service goes on appending to what is there.
    {
        AnalyticsService service({.file = file, .maxFileBytes = kLimit});
        service.LogEvent("next_level1");
    }
    EXPECT_EQ(Lines(file).back()["event"], "next_level1");
}

TEST(AnalyticsServiceTest, TheMemoryRecordKeepsOnlyTheLatestEvents) {
    AnalyticsService service({.keepInMemory = 3});
    for (const char* e : {"a", "b", "c", "d", "e"}) service.LogEvent(e);
    EXPECT_EQ(service.RecentNames(), (std::vector<std::string>{"c", "d", "e"}));
    service.ClearRecent();
    EXPECT_TRUE(service.RecentNames().empty());
}

TEST(AnalyticsServiceTest, AFileThatCannotBeWrittenIsNamedOnceAndTheGameGoesOn) {
    perch_test::TempFolder dir;
    std::filesystem::create_directories(dir / "taken");
    engine::MemoryLog log;
    // A folder where the file should be: it cannot be opened for appending.
    AnalyticsService service({.file = dir / "taken", .keepInMemory = 10, .log = &log});
    service.LogEvent("start_level1");
    service.LogEvent("start_level2");
    // Two events failed to reach the file, but only the first failure may be logged.
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("analytics: cannot write"));
    EXPECT_EQ(service.RecentNames().size(), 2u);
}

// A FIFO in the file's place, with a reader on its other end or none: the
// game neither waits on it nor writes into it, says so once and goes on.
class AnalyticsFifoTest : public ::testing::TestWithParam<bool> {};

// The parameter says whether a reader holds the other end. Without one, a plain open for writing
// would block; with one it would succeed, so only a check of the file's type can refuse it.
TEST_P(AnalyticsFifoTest, IsRefusedOnceAndNeverWaitedOn) {
    perch_test::TempFolder dir;
    const auto file = dir / "analytics.jsonl";
    ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
    // O_NONBLOCK lets this open return although nobody has the FIFO open for writing; without it
    // the test itself would hang here.
    const int reader = GetParam() ? ::open(file.c_str(), O_RDONLY | O_NONBLOCK) : -1;
    if (GetParam()) {
        ASSERT_GE(reader, 0);
    }
    engine::MemoryLog log;
    {
        AnalyticsService service({.file = file, .keepInMemory = 10, .log = &log});
        service.LogEvent("start_level1");
        service.LogEvent("start_level2");
        EXPECT_EQ(service.RecentNames().size(), 2u);
    }
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].text.find("is not a regular file"), std::string::npos)
        << log.Lines()[0].text;
    if (reader >= 0) {
        char byte = 0;
        // The service is closed by now. An empty FIFO gives 0 when no writer is left, or -1 when
        // one still holds it; only a result of 1 means that a byte was written.
        EXPECT_LE(::read(reader, &byte, 1), 0) << "an event was written into the FIFO";
        ::close(reader);
    }
    struct stat info {};
    ASSERT_EQ(::lstat(file.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

INSTANTIATE_TEST_SUITE_P(Readers, AnalyticsFifoTest, ::testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "WithAReader" : "WithoutAReader");
});

// A link in the file's place, to a file outside the data folder or to a
// name that does not exist yet: nothing is written through it, it is named
// once and the game goes on.
class AnalyticsLinkTest : public ::testing::TestWithParam<bool> {};

TEST_P(AnalyticsLinkTest, IsNotWrittenThrough) {
    perch_test::TempFolder dir;
    std::filesystem::create_directories(dir / "data");
    std::filesystem::create_directories(dir / "elsewhere");
    const auto target = dir / "elsewhere" / "notes.txt";
    const bool targetExists = GetParam();
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // the service starts.
    if (targetExists) std::ofstream(target) << "theirs\n";
    const auto file = dir / "data" / "analytics.jsonl";
    std::filesystem::create_symlink(target, file);
    engine::MemoryLog log;
    {
        AnalyticsService service({.file = file, .keepInMemory = 10, .log = &log});
        service.LogEvent("start_level1");
        service.LogEvent("start_level2");
        EXPECT_EQ(service.RecentNames().size(), 2u);
    }
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].text.find("is a link"), std::string::npos) << log.Lines()[0].text;
    if (targetExists) {
        std::ifstream in(target);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(text, "theirs\n");
    } else {
        // Opening a dangling link for appending would normally create its target, so a target that
        // now exists would show that the link was followed.
        EXPECT_FALSE(std::filesystem::exists(target));
    }
    // is_symlink looks at the link itself, dangling or not, so this also shows that the service
    // did not replace it with a file of its own.
    EXPECT_TRUE(std::filesystem::is_symlink(file));
}

INSTANTIATE_TEST_SUITE_P(Targets, AnalyticsLinkTest, ::testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "ToAFile" : "ToNothingYet");
});

TEST(AnalyticsServiceTest, NamesThatAreNotTextAreWrittenReplacedNotThrown) {
    const std::string line =
        AnalyticsService::Line({.time = 1, .name = "bad\xff", .parameters = {}});
    // The byte 0xFF cannot occur in UTF-8, and nlohmann's dump throws on it by default. The three
    // expected bytes are U+FFFD, the replacement character.
    EXPECT_EQ(json::parse(line)["event"], "bad\xEF\xBF\xBD");
}

}  // namespace
