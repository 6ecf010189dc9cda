// The control session's input: lines however the reads cut them, long lines
// bounded, and a read error that ends the session as the end of input does,
// with the store written first.
#include "app/harness/control/ControlInput.h"

#include <cerrno>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/Headless.h"
#include "app/harness/GameHost.h"
#include "engine/platform/posix/JsonFilePreferenceStore.h"
#include "tests/engine/platform/TempFolder.h"

namespace {

// A read is a block of text, or an errno to fail with.
struct Read {
    // Served whole by a single call; an empty text without an error returns 0, which a reader
    // takes for the end of input.
    std::string text;
    // Zero means the read succeeds; any other value wins and the text is ignored.
    int error = 0;
};

// Scripts a read function in the style of read(2): each call uses up one entry, and once the
// entries run out every call returns 0, the end of input.
ControlInput::ReadFn Reads(std::vector<Read> reads) {
    // The lambda is not mutable, so a plain captured counter could not advance; through the
    // pointer it can, and copies of the callable share one position.
    auto at = std::make_shared<std::size_t>(0);
    return [reads = std::move(reads), at](char* buffer, std::size_t size) -> ssize_t {
        if (*at >= reads.size()) return 0;
        const Read& r = reads[(*at)++];
        if (r.error) {
            // The entry is already used up here, so a retry gets the next one: after EINTR the
            // reader is given "b\n" and completes "ab".
            errno = r.error;
            return -1;
        }
        EXPECT_LE(r.text.size(), size);
        std::memcpy(buffer, r.text.data(), r.text.size());
        return static_cast<ssize_t>(r.text.size());
    };
}

struct InputCase {
    const char* name;
    std::vector<Read> reads;
    // The bound handed to the input: how many characters of one line are kept.
    std::size_t keep;
    std::vector<std::string> lines;
    // Whether error() must be non-empty once the lines have run out.
    bool failed;
};

class ControlInputTest : public ::testing::TestWithParam<InputCase> {};

TEST_P(ControlInputTest, GivesEachLineAndStopsAtTheEndOrAReadError) {
    const InputCase& c = GetParam();
    ControlInput input(Reads(c.reads), c.keep);
    std::vector<std::string> lines;
    for (std::string line; input.Next(line);) lines.push_back(line);
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(!input.error().empty(), c.failed) << input.error();
    // Asking again must not resume reading: in AReadErrorEndsTheInput the script still holds "b\n"
    // after the EIO, and a further read would turn it into a line.
    std::string more = "x";
    EXPECT_FALSE(input.Next(more)) << "the input goes on after its end";
}

// With a bound of 4, "abcdef" and "gh" form one line kept as "abcd"; the rest is dropped up to the
// newline and "ij" follows whole. A last line without a newline counts at a plain end ("d"), but
// not when an error cuts it off ("half").
INSTANTIATE_TEST_SUITE_P(
    Reads, ControlInputTest,
    ::testing::Values(
        InputCase{"OneReadManyLines", {{"a\nbc\n\nd"}}, 100, {"a", "bc", "", "d"}, false},
        InputCase{"LinesCutAcrossReads", {{"ab"}, {"c\nd"}, {"e\n"}}, 100, {"abc", "de"}, false},
        InputCase{
            "ALongLineIsKeptToItsBound", {{"abcdef"}, {"gh\nij\n"}}, 4, {"abcd", "ij"}, false},
        InputCase{
            "AnInterruptedReadIsTriedAgain", {{"a"}, {"", EINTR}, {"b\n"}}, 100, {"ab"}, false},
        InputCase{"AReadErrorEndsTheInput", {{"a\n"}, {"", EIO}, {"b\n"}}, 100, {"a"}, true},
        InputCase{"ALineCutShortByAnErrorIsDropped", {{"a\nhalf"}, {"", EIO}}, 100, {"a"}, true},
        InputCase{"AnErrorAtOnce", {{"", EISDIR}}, 100, {}, true},
        InputCase{"NothingAtAll", {}, 100, {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ServeControlTest, AReadErrorEndsTheSessionWithTheStoreWritten) {
    perch_test::TempFolder folder;
    std::ostringstream out;
    // Starts at a value the session is not expected to return, so the 0 checked below has to come
    // from ServeControl.
    int status = -1;
    {
        GameHostSetup setup;
        setup.dataDir = folder.path().string();
        GameHost host(setup);
        ControlInput input(Reads({{R"({"id":1,"cmd":"pref_set","key":"coin","int":4321})"
                                   "\n"},
                                  {"", EIO}}),
                           1000);
        status = ServeControl(host, input, out);
        // On disk when the session ends, not only once the game is gone.
        engine::JsonFilePreferenceStore store(
            engine::JsonFileStoreOptions{.folder = folder.path()});
        EXPECT_EQ(store.GetInt("coin"), 4321);
    }
    EXPECT_EQ(status, 0);
    EXPECT_NE(out.str().find("4321"), std::string::npos) << out.str();
}

}  // namespace
