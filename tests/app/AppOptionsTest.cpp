#include "app/AppOptions.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/helpers/ChildProcess.h"

namespace {

std::optional<AppOptions> Parse(std::vector<std::string> args, std::string& error) {
    args.insert(args.begin(), "perch");
    std::vector<char*> argv;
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
         {Case{"/nonexistent", "--levels: \"/nonexistent\" is not a folder (it does not exist)"},
          Case{file, "--levels: \"" + file + "\" is not a folder"}}) {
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

}  // namespace
