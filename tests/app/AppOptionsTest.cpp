#include "app/AppOptions.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "tests/helpers/ChildProcess.h"

namespace {

std::optional<AppOptions> Parse(std::vector<std::string> args, std::string& error) {
    args.insert(args.begin(), "perch");
    std::vector<char*> argv;
    // These pointers lead into the strings of args, so the insert has to come first: it can move
    // them.
    for (auto& a : args) argv.push_back(a.data());
    return ParseAppOptions(int(argv.size()), argv.data(), error);
}

TEST(AppOptions, ReadsTheStartUpOptions) {
    std::filesystem::create_directories(PERCH_TEST_TMP);
    std::string error;
    auto o = Parse({"--control", "--data-dir", "/tmp/p", "--seed", "9", "--level", "4", "--levels",
                    PERCH_TEST_TMP},
                   error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->headless);  // the protocol implies headless
    EXPECT_TRUE(o->control);
    EXPECT_EQ(o->dataDir, "/tmp/p");
    EXPECT_EQ(o->seed, 9u);
    EXPECT_EQ(o->level, 4);
    EXPECT_EQ(o->levelsDir, PERCH_TEST_TMP);
}

TEST(AppOptions, RefusesBadOptionsWithAReason) {
    const std::vector<std::vector<std::string>> bad = {
        {"--seed"},
        {"--seed", "x"},
        {"--level", "-2"},
        {"--frames", "0"},
        {"--size", "12"},
        {"--wings"},
        {"--control", "--bot"},
        {"--from", "5", "--to", "2"},
        {"--quit-after", "0"},
        {"--report", "r.json"},
        // Taps the window could not place.
        {"--tap", "1:nan,900"},
        {"--tap", "1:300,inf"},
        {"--tap", "1:-inf,900"},
        // A resize needs a frame and a size, and a window to resize.
        {"--resize", "540x1200"},
        {"--resize", "0:540x1200"},
        {"--resize", "60:540x0"},
        {"--resize", "60:540"},
        {"--resize", "60:540x1200", "--headless"},
        {"--resize", "60:540x1200", "--screenshot", "s.png"},
    };
    for (const auto& args : bad) {
        std::string error;
        EXPECT_FALSE(Parse(args, error)) << args[0];
        EXPECT_FALSE(error.empty()) << args[0];
    }
}

// A size says which sizes work: each side from 1 to 8192 pixels.
TEST(AppOptions, ASizeOutsideWhatTheScreenDrawsSaysWhichSizesWork) {
    struct Case {
        const char* size;
        bool ok;
    };
    for (const Case c : {Case{"540x960", true}, Case{"8192x8192", true}, Case{"1x1", true},
                         Case{"99999x99999", false}, Case{"8193x100", false},
                         Case{"100x8193", false}, Case{"0x100", false}, Case{"100x-5", false},
                         Case{"540x", false}, Case{"540*960", false}}) {
        std::string error;
        const auto o = Parse({"--size", c.size}, error);
        EXPECT_EQ(bool(o), c.ok) << c.size;
        if (c.ok) continue;
        EXPECT_EQ(error,
                  "--size takes WIDTHxHEIGHT in pixels, each side from 1 to 8192, like 540x960")
            << c.size;
    }
    std::string error;
    const auto o = Parse({"--size", "1080x1920"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->width, 1080);
    EXPECT_EQ(o->height, 1920);
}

TEST(AppOptions, AResizeSaysTheFrameAndTheWindowsNewSize) {
    std::string error;
    const auto o = Parse({"--size", "540x960", "--resize", "60:540x1200"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->resizeFrame, 60);
    EXPECT_EQ(o->resizeWidth, 540);
    EXPECT_EQ(o->resizeHeight, 1200);
    EXPECT_EQ(o->width, 540);
    EXPECT_EQ(o->height, 960);
}

// A levels folder that is not there is an error, not a game of made-up levels.
TEST(AppOptions, ALevelsFolderThatIsNotThereIsRefused) {
    std::filesystem::create_directories(PERCH_TEST_TMP);
    const std::string file = std::string(PERCH_TEST_TMP) + "/app-options-not-a-folder.json";
    std::ofstream(file) << "{}";
    struct Case {
        std::string dir;
        std::string error;
    };
    for (const Case& c :
         {Case{"/nonexistent", "--levels \"/nonexistent\" is not a folder (it does not exist)"},
          Case{file, "--levels \"" + file + "\" is not a folder"}}) {
        std::string error;
        EXPECT_FALSE(Parse({"--headless", "--bot", "--levels", c.dir}, error)) << c.dir;
        EXPECT_EQ(error, c.error);
    }
}

// The game itself: a refused option ends it with status 2 before anything
// starts, and says why.
TEST(AppOptions, TheGameEndsWithStatusTwoOnARefusedOption) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--headless", "--bot", "--levels", "/nonexistent"},
          std::vector<std::string>{"--size", "99999x99999", "--quit-after", "1"}}) {
        std::string command = std::string("'") + PERCH_APP + "'";
        for (const std::string& a : args) command += " '" + a + "'";
        perch_test::ChildProcess game({"/bin/sh", "-c", command + " 2>&1"});
        ASSERT_TRUE(game.started());
        const std::string said = game.ReadAll();
        const int status = game.Wait();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << args[0] << ": " << said;
        EXPECT_EQ(said.rfind("perch: --", 0), 0u) << said;
    }
}

TEST(AppOptions, TheWindowQuitsAfterFramesAndReportsTheLast) {
    std::string error;
    auto o = Parse({"--quit-after", "600", "--report", "r.json"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->quitAfter, 600);
    EXPECT_EQ(o->report, "r.json");
    EXPECT_TRUE(o->screenshot.empty());
}

// Help is asked for on its own: the rest of the line is not read, and no
// other rule of the options applies.
TEST(AppOptions, HelpIsAskedForOnItsOwn) {
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--help"},
                                                 {"--help", "--wings"},
                                                 {"--control", "--help"},
                                                 {"--control", "--bot", "--help"}}) {
        std::string error;
        auto o = Parse(args, error);
        ASSERT_TRUE(o) << error;
        EXPECT_TRUE(o->help);
    }
}

// The parser, the usage line and --help read one table: every option of it is
// known to the parser, named once in the usage line with its value, and has a
// line of help of its own.
TEST(AppOptions, UsageAndHelpListEveryOptionOfTheTable) {
    const std::string usage = AppUsage(), help = AppHelp();
    std::set<std::string_view> names;
    for (const AppFlag& f : AppFlags()) {
        EXPECT_TRUE(names.insert(f.name).second) << f.name << " is in the table twice";
        EXPECT_FALSE(f.help.empty()) << f.name;
        const std::string shown =
            std::string(f.name) + (f.value.empty() ? "" : " ") + std::string(f.value);
        EXPECT_NE(usage.find("[" + shown + "]"), std::string::npos) << f.name;
        EXPECT_NE(help.find("\n  " + shown + " "), std::string::npos) << f.name;
        EXPECT_NE(help.find(std::string(f.help) + "\n"), std::string::npos) << f.name;
        // Known to the parser: at worst its value is refused, never the option itself.
        std::string error;
        std::vector<std::string> args = {std::string(f.name)};
        if (!f.value.empty()) args.push_back("?");
        Parse(args, error);
        EXPECT_EQ(error.find("unknown option"), std::string::npos) << f.name << ": " << error;
    }
    EXPECT_GE(names.size(), 22u);
}

TEST(AppOptions, PerchHelpPrintsEveryOptionAndExitsWithZero) {
    perch_test::ChildProcess game({PERCH_APP, "--help"});
    ASSERT_TRUE(game.started());
    const std::string out = game.ReadAll();
    const int status = game.Wait();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(out, AppHelp());
}

}  // namespace
