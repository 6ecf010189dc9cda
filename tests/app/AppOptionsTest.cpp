#include "app/AppOptions.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <set>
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
    std::string error;
    auto o = Parse(
        {"--control", "--data-dir", "/tmp/p", "--seed", "9", "--level", "4", "--levels", "lv"},
        error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->headless);  // the protocol implies headless
    EXPECT_TRUE(o->control);
    EXPECT_EQ(o->dataDir, "/tmp/p");
    EXPECT_EQ(o->seed, 9u);
    EXPECT_EQ(o->level, 4);
    EXPECT_EQ(o->levelsDir, "lv");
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
