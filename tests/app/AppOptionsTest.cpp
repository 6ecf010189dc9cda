#include "app/AppOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
        // Taps the window could not place.
        {"--tap", "1:nan,900"},
        {"--tap", "1:300,inf"},
        {"--tap", "1:-inf,900"},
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

}  // namespace
