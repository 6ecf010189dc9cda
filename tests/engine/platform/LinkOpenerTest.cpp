// Which links leave the game, and how the desktop hands them on.
#include <fstream>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "engine/platform/LinkPolicy.h"
#include "engine/platform/MemoryLog.h"
#include "engine/platform/RecordingLinkOpener.h"
#include "engine/platform/posix/XdgLinkOpener.h"
#include "tests/engine/platform/TempFolder.h"

namespace engine {
namespace {

TEST(LinkPolicyTest, OpensOnlyWebAndMailLinks) {
    struct Case {
        const char* url;
        bool allowed;
    };
    for (const Case c : {
             Case{"https://play.google.com/store/apps/details?id=com.Quillmere.sorting.games",
                  true},
             Case{"HTTP://example.org", true},
             Case{"mailto:team@example.org", true},
             Case{"", false},
             Case{"https:", false},
             Case{"https:/x", false},
             Case{"mailto:", false},
             Case{"file:///etc/passwd", false},
             Case{"market://details?id=x", false},
             Case{"javascript:alert(1)", false},
             Case{"--help", false},
             Case{"example.org", false},
             Case{"https://a b", false},
             Case{"https://a\nb", false},
         }) {
        // LinkRefusal returns the reason for refusing, so an empty result means the link may be
        // opened.
        EXPECT_EQ(LinkRefusal(c.url).empty(), c.allowed) << c.url;
    }
}

TEST(RecordingLinkOpenerTest, RecordsEveryRequestAndRefusesLikeTheDesktop) {
    MemoryLog log;
    RecordingLinkOpener links(&log);
    EXPECT_TRUE(links.OpenUrl("https://example.org/page"));
    EXPECT_FALSE(links.OpenUrl("file:///tmp/x"));
    // requests() counts refused links too, while opened() holds just the accepted one; only the
    // refusal writes to the log.
    ASSERT_EQ(links.requests().size(), 2u);
    EXPECT_EQ(links.opened(), std::vector<std::string>{"https://example.org/page"});
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
    EXPECT_NE(log.Lines()[0].text.find("file:///tmp/x"), std::string::npos);
}

TEST(XdgLinkOpenerTest, HandsTheLinkOverAsOneArgumentWithoutAShell) {
    perch_test::TempFolder folder;
    const std::filesystem::path out = folder / "opened.txt";
    // Names the file in which the link should turn up. It must be set before OpenUrl starts the
    // helper, and is unset at the end so that later tests in this process do not inherit it.
    setenv("PERCH_LINK_PROBE_OUT", out.c_str(), 1);
    MemoryLog log;
    {
        XdgLinkOpener links(&log, std::string(PERCH_HELPER_DIR) + "/link_probe");
        // A shell would run the $(...) part; the opener must pass it as text.
        const std::string url =
            "https://example.org/$(touch%20" + folder.path().string() + "/ran)?a=1&b=`id`;x";
        ASSERT_TRUE(links.OpenUrl(url));
        EXPECT_FALSE(links.OpenUrl("file:///etc/passwd"));
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        std::string seen;
        while (std::chrono::steady_clock::now() < deadline) {
            std::ifstream in(out);
            std::ostringstream text;
            text << in.rdbuf();
            seen = text.str();
            // The helper runs on its own, so the file may be absent or half written at first; the
            // closing line break marks the link as complete.
            if (!seen.empty() && seen.back() == '\n') break;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_EQ(seen, url + "\n");
    }
    unsetenv("PERCH_LINK_PROBE_OUT");
    EXPECT_FALSE(std::filesystem::exists(folder / "ran"));
    // The single line is for the refused file link; the link that was opened adds none.
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST(XdgLinkOpenerTest, AMissingOpenerIsLoggedAndReportedAsNotOpened) {
    MemoryLog log;
    XdgLinkOpener links(&log, "perch-no-such-opener");
    EXPECT_FALSE(links.OpenUrl("https://example.org"));
    EXPECT_TRUE(log.Contains("cannot start perch-no-such-opener"));
}

}  // namespace
}  // namespace engine
