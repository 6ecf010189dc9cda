// The desktop window made taller while the game plays (--resize, as a player dragging its
// corner) shows what a window started at that size shows: the top bar's settings button and
// coin count inside the window, every bird on it, and every rule of a frame kept.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/harness/FrameChecks.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/helpers/ChildProcess.h"
#include "tests/helpers/XvfbDisplay.h"

namespace {

using nlohmann::json;

// Every bird has landed by this frame; the resize comes well before it.
constexpr int kResizeFrame = 60, kSettledFrame = 330;
constexpr int kTallW = 540, kTallH = 1200;

struct Window {
    std::unique_ptr<perch_test::ChildProcess> game;
    std::filesystem::path report;
};

Window Start(const std::filesystem::path& dir, const std::string& name,
             std::vector<std::string> args) {
    Window w{nullptr, dir / (name + ".json")};
    std::vector<std::string> argv = {PERCH_APP,
                                     "--data-dir",
                                     (dir / name).string(),
                                     "--level",
                                     "3",
                                     "--quit-after",
                                     std::to_string(kSettledFrame),
                                     "--report",
                                     w.report.string()};
    argv.insert(argv.end(), args.begin(), args.end());
    w.game = std::make_unique<perch_test::ChildProcess>(argv);
    return w;
}

json Finish(Window& w) {
    EXPECT_TRUE(w.game->started());
    const int status = w.game->Wait(180000);
    EXPECT_TRUE(status >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the window's game ended with status " << status;
    std::ifstream in(w.report);
    return json::parse(in, nullptr, false);
}

bool Inside(const json& bounds, float width, float height) {
    return bounds[0].get<float>() >= -1 && bounds[1].get<float>() >= -1 &&
           bounds[2].get<float>() <= width + 1 && bounds[3].get<float>() <= height + 1;
}

const json* Label(const json& report, const std::string& pathEnd) {
    for (const json& l : report["labels"])
        if (l["path"].get<std::string>().ends_with(pathEnd)) return &l;
    return nullptr;
}

TEST(WindowResizeTest, ATallerWindowShowsWhatAWindowStartedAtThatSizeShows) {
#ifndef PERCH_APP_HAS_DESKTOP
    GTEST_SKIP() << "this build has no desktop window";
#else
    if (!std::filesystem::exists("/usr/bin/Xvfb"))
        GTEST_FAIL() << "Xvfb is not installed; scripts/setup installs it (package xvfb)";
    const perch_test::Display display;
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    perch_test::TempFolder dir;
    // No sound device is needed to look at the window.
    ::setenv("ALSOFT_DRIVERS", "null", 1);
    const std::string tall = std::to_string(kTallW) + "x" + std::to_string(kTallH);
    Window resized =
        Start(dir.path(), "resized",
              {"--size", "540x960", "--resize", std::to_string(kResizeFrame) + ":" + tall});
    Window started = Start(dir.path(), "started", {"--size", tall});
    const json r = Finish(resized), s = Finish(started);
    ::unsetenv("ALSOFT_DRIVERS");
    ASSERT_FALSE(r.is_discarded() || s.is_discarded()) << "a window wrote no report";

    ASSERT_EQ(r["width"], kTallW);
    ASSERT_EQ(r["height"], kTallH);
    const float w = kTallW, h = kTallH;
    ASSERT_TRUE(r["buttons"].contains("btnSettings"));
    EXPECT_TRUE(Inside(r["buttons"]["btnSettings"]["bounds"], w, h))
        << r["buttons"]["btnSettings"]["bounds"].dump();
    const json* coins = Label(r, "TopBar/TxtCoin");
    ASSERT_TRUE(coins) << "the top bar shows the coin count";
    EXPECT_TRUE(Inside((*coins)["ink"], w, h)) << (*coins)["ink"].dump();
    int birds = 0;
    for (const json& b : r["birds"]) {
        if (b["flying"].get<bool>()) continue;
        ++birds;
        const float x = b["x"], y = b["y"], radius = b["radius"];
        EXPECT_TRUE(x - radius >= 0 && x + radius <= w && y - radius >= 0 && y + radius <= h)
            << b["skin"] << " at (" << x << ", " << y << ") is off the window";
    }
    EXPECT_GT(birds, 0) << "the birds have landed";
    for (const std::string& problem : FrameProblems(r)) ADD_FAILURE() << problem;

    // The same picture as a window that started tall: the top bar and the board where its
    // layout puts them.
    EXPECT_EQ(r["buttons"]["btnSettings"]["bounds"], s["buttons"]["btnSettings"]["bounds"]);
    ASSERT_EQ(r["stacks"].size(), s["stacks"].size());
    for (size_t i = 0; i < r["stacks"].size(); ++i)
        EXPECT_EQ(r["stacks"][i]["bounds"], s["stacks"][i]["bounds"]) << "branch " << i;
#endif
}

}  // namespace
