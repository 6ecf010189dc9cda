// The desktop game's screenshots, looked at the way a player would first
// look at them: the game runs as a separate process on its own Xvfb server
// (started here with -displayfd, so parallel tests never race for a display
// number), draws offscreen through the GLES2 renderer and writes a PNG and a
// report of what the frame shows (app/harness/FrameReport.h). The checks compare
// the pixels with the report: branches where branches are, each bird in its
// skin's colour, fog over the covered birds, labels drawn, and a picture
// that is not one flat colour. The PNGs stay in the build tree under
// screenshots/ for a person to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ScreenFit.h"
#include "engine/platform/posix/JsonFilePreferenceStore.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/sdk/SimulatedAdSdk.h"
#include "game/art/GameArt.h"
#include "game/art/Palette.h"
#include "game/art/SpriteNames.h"
#include "game/tools/LevelSolver.h"
#include "tests/app/ScreenshotHelpers.h"
#include "tests/helpers/XvfbDisplay.h"

#ifdef PERCH_APP_HAS_DESKTOP

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using namespace perch_test::shots;

// The win panel open over an empty board, its labels drawn, and every rule of a frame kept.
void CheckWinPanel(const Shot& s) {
    if (s.report.is_null()) return;
    EXPECT_TRUE(s.report["panels"]["win"].get<bool>()) << "the win panel is open";
    for (const json& st : s.report["stacks"]) EXPECT_TRUE(st["types"].empty());
    std::vector<std::string> problems;
    CheckNotBlank(s.png, problems);
    int winLabels = 0;
    for (const json& l : s.report["labels"])
        winLabels +=
            l["path"].get<std::string>().starts_with("Canvas/WinPanel") && l["coveredBy"].is_null();
    EXPECT_GT(winLabels, 0) << "the win panel's labels are drawn";
    CheckLabels(s, problems);
    CheckFrame(s, problems);
    EXPECT_TRUE(problems.empty()) << Join(problems);
}

constexpr Size kSizes[] = {{1080, 1920}, {1080, 2400}, {1536, 2048}};

// The fourth bird's entry flights are under way by this frame on a full board.
constexpr int kFlightFrame = 170;
// Every bird has landed by then.
constexpr int kSettledFrame = 300;
// Level indices: the first level, a fog level, a level of twelve branches.
constexpr int kFirstLevel = 0, kFogLevel = 9, kTwelveBranches = 135;
// A level without the tutorial or the rating prompt, all birds landed.
constexpr int kPlainLevel = 3;

class ScreenshotTest : public ::testing::TestWithParam<Size> {
protected:
    void SetUp() override {
        if (!fs::exists("/usr/bin/Xvfb"))
            GTEST_FAIL() << "Xvfb is not installed; scripts/setup installs it (package xvfb)";
        display_ = std::make_unique<perch_test::Display>();
        ASSERT_FALSE(display_->name().empty()) << "Xvfb did not start";
    }
    Shot Take(const std::string& name, std::vector<std::string> args,
              const std::function<void(const fs::path&)>& seed = {}) {
        Shot s;
        std::string error;
        EXPECT_TRUE(TakeShot(name, GetParam(), std::move(args), s, error, seed)) << error;
        return s;
    }
    // Presses by button name, each at its frame.
    static void Press(std::vector<std::string>& args,
                      std::initializer_list<std::pair<int, const char*>> presses) {
        for (const auto& [frame, button] : presses)
            args.insert(args.end(), {"--press", std::to_string(frame) + ":" + button});
    }
    static std::vector<std::string> Frames(int level, int frames) {
        return {"--level", std::to_string(level), "--frames", std::to_string(frames)};
    }
    // A shot of `level` after `frames` frames with these inputs (taps, presses, options).
    Shot Run(const std::string& name, int level, int frames, const std::vector<std::string>& inputs,
             const std::function<void(const fs::path&)>& seed = {}) {
        std::vector<std::string> args = Frames(level, frames);
        args.insert(args.end(), inputs.begin(), inputs.end());
        return Take(name, args, seed);
    }
    // A tap at the centre of a branch's or a button's bounds, in the design units --tap takes.
    std::string TapOn(const json& target, int frame) const {
        const json& b = target["bounds"];
        const engine::Vec2 centre{(b[0].get<float>() + b[2].get<float>()) / 2,
                                  (b[1].get<float>() + b[3].get<float>()) / 2};
        const engine::Vec2 design =
            engine::DesignScreen::FromPixels(centre, GetParam().width, GetParam().height);
        const float x = design.x, y = design.y;
        return std::to_string(frame) + ":" + std::to_string(int(x)) + "," + std::to_string(int(y));
    }

    // The taps that win the first level as its tutorial guides, a move a second and a half
    // (pick up, then fly the run over) from the settled board of `start`; `frame` ends
    // after the last move.
    std::vector<std::string> FirstLevelWin(const Shot& start, int& frame) const {
        const std::vector<game::LevelMove> guided = {{0, 3}, {1, 3}, {0, 1}};
        game::LevelBoard board(Board(start), game::PlayRules::Classic);
        for (const game::LevelMove& m : guided) EXPECT_GT(board.Move(m).birds, 0);
        EXPECT_TRUE(board.Won());
        frame = kSettledFrame;
        return MoveTaps(start, guided, frame);
    }

    // The taps that play `start`'s board to its end as the solver finds it, a move a second
    // and a half from `frame` on; `frame` ends after the last move.
    std::vector<std::string> SolvingTaps(const Shot& start, int& frame) const {
        const game::SolveResult plan =
            game::LevelSolver::Solve(game::LevelBoard(Board(start), game::PlayRules::Classic));
        EXPECT_TRUE(plan.solved());
        return MoveTaps(start, plan.moves, frame);
    }

    // The taps that play `moves` on `start`'s branches, a move a second and a half (pick up,
    // then fly the run over) from `frame` on; `frame` ends after the last move.
    std::vector<std::string> MoveTaps(const Shot& start, const std::vector<game::LevelMove>& moves,
                                      int& frame) const {
        constexpr int kMoveFrames = 90, kPickFrames = 20;
        std::vector<std::string> taps;
        for (const game::LevelMove& m : moves) {
            taps.insert(taps.end(),
                        {"--tap", TapOn(start.report["stacks"][size_t(m.from)], frame)});
            taps.insert(taps.end(), {"--tap", TapOn(start.report["stacks"][size_t(m.to)],
                                                    frame + kPickFrames)});
            frame += kMoveFrames;
        }
        return taps;
    }

    // A rewarded video the way a player watches it (defined below, with its checks).
    struct Watched {
        Shot video, paid, closed;
        std::vector<std::string> inputs;  // every input up to the tap on the close button
        int frame = 0;                    // the frame `closed` was taken at
    };
    Watched WatchTheVideo(const std::string& name, int level, std::vector<std::string> inputs,
                          int askFrame, const std::function<void(const fs::path&)>& seed = {});

    std::unique_ptr<perch_test::Display> display_;
};

TEST_P(ScreenshotTest, FirstLevelShowsItsBoardBirdsAndLabels) {
    const Shot s = Take("level1", Frames(kFirstLevel, kSettledFrame));
    if (HasFailure()) return;
    std::vector<std::string> problems;
    EXPECT_EQ(s.report["stacks"].size(), 4u);
    CheckNotBlank(s.png, problems);
    CheckBranches(s, problems);
    // The tutorial's hand points at the first branch, over the innermost bird's tail; every
    // other bird is in full view.
    int underHand = 0;
    for (const json& b : s.report["birds"]) underHand += b["coveredBy"] == "Canvas/Tutorial/Hand";
    EXPECT_EQ(underHand, 1) << "the tutorial's hand beside the first branch";
    EXPECT_EQ(CheckBirds(s, false, problems), 7) << "every other bird of the first level in view";
    bool line = false;
    for (const json& l : s.report["labels"])
        line |= l["text"] == "Tap and Move the birds" && l["coveredBy"].is_null();
    EXPECT_TRUE(line) << "the tutorial's line is drawn";
    CheckLabels(s, problems);
    CheckFrame(s, problems);
    CheckLevelLabel(s, problems);
    EXPECT_TRUE(problems.empty()) << Join(problems);
}

// The level designers' tool scene: every field, switch, button and the log
// panel with the design sheet's cells, drawn and readable.
TEST_P(ScreenshotTest, ToolSceneShowsItsFieldsButtonsAndTheSheet) {
    const Shot s = Take("tools", {"--tools", "--frames", "3"});
    if (HasFailure()) return;
    std::vector<std::string> problems;
    // Every label inked on what is behind it (a card of few colours: no blank check).
    CheckLabels(s, problems);
    std::set<std::string> texts;
    for (const json& l : s.report["labels"]) texts.insert(l["text"].get<std::string>());
    for (const char* wanted :
         {"LEVEL TOOLS", "GENERATE", "PRESET", "CERTIFY: OFF", "1-20, 25", "Value:0 175"}) {
        if (!texts.count(wanted)) problems.push_back(std::string("no label \"") + wanted + "\"");
    }
    EXPECT_TRUE(problems.empty()) << Join(problems);
}

TEST_P(ScreenshotTest, TwelveBranchesWithARunSelected) {
    const Shot settled = Take("twelve", Frames(kTwelveBranches, kSettledFrame));
    if (HasFailure()) return;
    ASSERT_EQ(settled.report["stacks"].size(), 12u);
    const json& first = settled.report["stacks"][0];
    ASSERT_FALSE(first["types"].empty());
    std::vector<std::string> args = Frames(kTwelveBranches, kSettledFrame + 20);
    args.insert(args.end(), {"--tap", TapOn(first, kSettledFrame)});
    const Shot s = Take("twelve_selected", args);
    if (HasFailure()) return;
    EXPECT_GT(s.report["selected"].get<int>(), 0) << "the tap on the first branch selects its run";
    EXPECT_TRUE(s.report["stacks"][0]["selected"].get<bool>());
    std::vector<std::string> problems;
    CheckNotBlank(s.png, problems);
    CheckBranches(s, problems);
    // The selected birds hop in place; the others stand still.
    EXPECT_GE(CheckBirds(s, false, problems), 30) << "most of the 40 birds in full view";
    CheckLabels(s, problems);
    CheckLevelLabel(s, problems);
    EXPECT_TRUE(problems.empty()) << Join(problems);
}

TEST_P(ScreenshotTest, FogLevelHidesTheCoveredBirds) {
    const Shot s = Take("fog", Frames(kFogLevel, kSettledFrame));
    if (HasFailure()) return;
    EXPECT_EQ(s.report["mode"], "Fog");
    int fogged = 0;
    for (const json& b : s.report["birds"]) fogged += b["fog"].get<bool>();
    EXPECT_GT(fogged, 0);
    std::vector<std::string> problems;
    CheckNotBlank(s.png, problems);
    CheckBranches(s, problems);
    EXPECT_GT(CheckBirds(s, false, problems), fogged / 2);
    CheckLabels(s, problems);
    CheckFrame(s, problems);
    CheckLevelLabel(s, problems);
    EXPECT_TRUE(problems.empty()) << Join(problems);
}

TEST_P(ScreenshotTest, BirdsInFlightWearTheirSkins) {
    const Shot s = Take("flight", Frames(kTwelveBranches, kFlightFrame));
    if (HasFailure()) return;
    int flying = 0;
    for (const json& b : s.report["birds"]) flying += b["flying"].get<bool>();
    EXPECT_GE(flying, 10);
    std::vector<std::string> problems;
    CheckNotBlank(s.png, problems);
    CheckBranches(s, problems);
    EXPECT_GE(CheckBirds(s, true, problems), 5) << "flying birds in full view";
    EXPECT_TRUE(problems.empty()) << Join(problems);
}

// The first level played to its win by taps on the branches, the way a
// mouse plays it, following the tutorial's hand: 0 to 3, 1 to 3, 0 to 1.
TEST_P(ScreenshotTest, FirstLevelPlayedToTheWinPanel) {
    const Shot start = Take("win_start", Frames(kFirstLevel, kSettledFrame));
    if (HasFailure()) return;
    int frame = 0;
    const std::vector<std::string> taps = FirstLevelWin(start, frame);
    if (HasFailure()) return;
    // The last branch flies away, and the win panel opens two seconds after.
    std::vector<std::string> args = Frames(kFirstLevel, frame + 8 * 60);
    args.insert(args.end(), taps.begin(), taps.end());
    CheckWinPanel(Take("win", args));
}

// The second level played as its guide asks (the move 1 to 2, then the extra branch) and on to
// its end, and the fourth level played to its end: each shows its win panel.
TEST_P(ScreenshotTest, SecondAndFourthLevelsPlayedToTheirWinPanels) {
    constexpr int kSecond = 1, kFourth = kPlainLevel;
    const Shot fourth = Take("win4_start", Frames(kFourth, kSettledFrame));
    if (HasFailure()) return;
    int frame = kSettledFrame;
    std::vector<std::string> taps = SolvingTaps(fourth, frame);
    if (HasFailure()) return;
    CheckWinPanel(Run("win_level4", kFourth, frame + 8 * 60, taps));

    const Shot second = Take("win2_start", Frames(kSecond, kSettledFrame));
    if (HasFailure()) return;
    ASSERT_EQ(second.report["stacks"].size(), 3u) << "the tutorial hides one branch";
    std::vector<std::string> guided = {"--tap", TapOn(second.report["stacks"][1], kSettledFrame),
                                       "--tap",
                                       TapOn(second.report["stacks"][2], kSettledFrame + 30)};
    Press(guided, {{kSettledFrame + 100, "btnAddStack"}});
    constexpr int kFreePlay = kSettledFrame + 200;
    const Shot added = Run("win2_added", kSecond, kFreePlay, guided);
    if (HasFailure()) return;
    ASSERT_EQ(added.report["stacks"].size(), 4u) << "the extra branch is on the board";
    frame = kFreePlay;
    taps = SolvingTaps(added, frame);
    if (HasFailure()) return;
    guided.insert(guided.end(), taps.begin(), taps.end());
    CheckWinPanel(Run("win_level2", kSecond, frame + 8 * 60, guided));
}

// Watches the video that the last of `inputs`, at `askFrame`, asks for. Two seconds in, its
// countdown runs over the whole screen and nothing of the game shows through; at its end the
// reward is paid ("Reward earned!") and the close button is there; the close button tapped,
// the game is back without the video. The shots: <name>_video, <name>_close, <name>_closed.
ScreenshotTest::Watched ScreenshotTest::WatchTheVideo(
    const std::string& name, int level, std::vector<std::string> inputs, int askFrame,
    const std::function<void(const fs::path&)>& seed) {
    Watched w;
    auto run = [&](const std::string& shot, int frames) {
        return Run(name + "_" + shot, level, frames, inputs, seed);
    };
    std::vector<std::string> problems;
    w.video = run("video", askFrame + 120);
    if (HasFailure()) return w;
    const json* countdown = LabelAt(w.video, "AdVideo/Countdown");
    EXPECT_TRUE(countdown) << "the video shows its countdown";
    if (!countdown) return w;
    EXPECT_TRUE((*countdown)["text"] == "Reward in 3" || (*countdown)["text"] == "Reward in 4")
        << (*countdown)["text"];
    EXPECT_TRUE(LabelAt(w.video, "AdVideo/BtnSkip/Label")) << "the early close is offered";
    EXPECT_FALSE(LabelAt(w.video, "AdVideo/BtnClose/Label")) << "no close button before the end";
    for (const json& l : w.video.report["labels"]) {
        if (l["path"].get<std::string>().starts_with("Canvas/")) {
            EXPECT_FALSE(l["coveredBy"].is_null()) << l["path"] << " shows through the video";
        }
    }
    using Sdk = engine::sdk::SimulatedAdSdk;
    EXPECT_GT(ShareOfColour(w.video.png, RgbOf(Sdk::kBackdropColour), 12), 0.2f);
    for (engine::Color c : Sdk::kShapeColours)
        EXPECT_GT(ShareOfColour(w.video.png, RgbOf(c), 20), 0.002f) << "a moving shape is drawn";
    CheckLabels(w.video, problems);

    // The countdown is over: the reward is paid and the close button is there.
    const int endFrame = askFrame + 6 * 60;
    w.paid = run("close", endFrame);
    if (HasFailure()) return w;
    const json* close = LabelAt(w.paid, "AdVideo/BtnClose/Label");
    EXPECT_TRUE(close) << "the close button shows once the video has paid";
    if (!close) return w;
    EXPECT_EQ((*close)["text"], "Close");
    EXPECT_TRUE((*close)["coveredBy"].is_null());
    const json* earned = LabelAt(w.paid, "AdVideo/Countdown");
    EXPECT_TRUE(earned && (*earned)["text"] == "Reward earned!");
    CheckLabels(w.paid, problems);

    // The close button, tapped: the game is back.
    inputs.insert(inputs.end(), {"--tap", TapOnLabel(*close, GetParam(), endFrame)});
    w.frame = endFrame + 150;
    w.closed = run("closed", w.frame);
    if (HasFailure()) return w;
    for (const json& l : w.closed.report["labels"])
        EXPECT_FALSE(l["path"].get<std::string>().starts_with("AdVideo")) << l["path"];
    CheckLabels(w.closed, problems);
    EXPECT_TRUE(problems.empty()) << name << Join(problems);
    w.inputs = std::move(inputs);
    return w;
}

// The double-reward video: the first level won by taps, the double-reward button tapped, the
// video watched to its close, and the win panel again with the reward paid.
TEST_P(ScreenshotTest, TheDoubleRewardButtonPlaysAVideoThatPaysAndCloses) {
    const Shot start = Take("ad_start", Frames(kFirstLevel, kSettledFrame));
    if (HasFailure()) return;
    int frame = 0;
    std::vector<std::string> taps = FirstLevelWin(start, frame);
    if (HasFailure()) return;
    const int winFrame = frame + 8 * 60;
    std::vector<std::string> args = Frames(kFirstLevel, winFrame);
    args.insert(args.end(), taps.begin(), taps.end());
    const Shot win = Take("ad_win", args);
    if (HasFailure()) return;
    ASSERT_TRUE(win.report["buttons"].contains("btnX2Reward"))
        << "the win panel shows its double-reward button";
    taps.insert(taps.end(), {"--tap", TapOn(win.report["buttons"]["btnX2Reward"], winFrame)});
    const Watched w = WatchTheVideo("ad", kFirstLevel, taps, winFrame);
    if (HasFailure()) return;
    EXPECT_TRUE(w.closed.report["panels"]["win"].get<bool>());
    const json* cont = nullptr;
    for (const json& l : w.closed.report["labels"])
        if (l["path"].get<std::string>().starts_with("Canvas/WinPanel/Card/BtnContinue")) cont = &l;
    EXPECT_TRUE(cont) << "the paid reward shows the continue button";
    EXPECT_GT(Stored(w.closed, "coin"), Stored(win, "coin")) << "the doubled reward is stored";
}

// With the remote switch for skips on, the skip button plays a video first; the level
// changes only once the paid video is closed.
TEST_P(ScreenshotTest, TheSkipButtonPlaysAVideoWhenTheRemoteSwitchAsksForOne) {
    constexpr int kLevel = 3, kPress = 420;
    std::vector<std::string> inputs = RemoteSwitchOn("ads_skip", "skip", GetParam());
    Press(inputs, {{kPress, "btnSkip"}});
    const Watched w = WatchTheVideo("skip", kLevel, inputs, kPress);
    if (HasFailure()) return;
    EXPECT_EQ(w.video.report["level"], kLevel) << "the level is skipped only once the video pays";
    EXPECT_EQ(w.paid.report["level"], kLevel) << "a paid skip waits for the close";
    EXPECT_EQ(w.closed.report["level"], kLevel + 1);
    EXPECT_EQ(Stored(w.closed, "level"), kLevel + 1);
    EXPECT_TRUE(EventSent(w.closed, "reward_complete_level_4"));
}

// The second level's extra-branch step: after the guided move 1 to 2 the screen is dimmed and
// only the extra-branch button, with the hand on it, stands above the overlay.
TEST_P(ScreenshotTest, SecondLevelExtraBranchStepLiftsOnlyItsButton) {
    const Shot start = Take("level2", Frames(1, kSettledFrame));
    if (HasFailure()) return;
    ASSERT_EQ(start.report["stacks"].size(), 3u) << "the tutorial hides one branch";
    std::vector<std::string> args = Frames(1, kSettledFrame + 100);
    args.insert(args.end(), {"--tap", TapOn(start.report["stacks"][1], kSettledFrame), "--tap",
                             TapOn(start.report["stacks"][2], kSettledFrame + 30)});
    const Shot s = Take("level2_add_branch_step", args);
    if (HasFailure()) return;
    std::map<std::string, json> labels;
    for (const json& l : s.report["labels"]) labels[l["path"].get<std::string>()] = l;
    const std::string bar = "Canvas/MainPanel/BottomBar/";
    ASSERT_TRUE(labels.count(bar + "BtnAddStack/Badge/Text"));
    // Only the hand pointing at it may stand over its stock.
    const json& stock = labels[bar + "BtnAddStack/Badge/Text"]["coveredBy"];
    EXPECT_TRUE(stock.is_null() || stock == "Canvas/Tutorial/Hand") << stock;
    EXPECT_EQ(labels[bar + "BtnUndo/Badge/Text"]["coveredBy"], bar + "OverlayTut");
    EXPECT_EQ(labels["Canvas/MainPanel/TopBar/TxtLevel"]["coveredBy"], bar + "OverlayTut");
    const json& line = labels["Canvas/Tutorial/TxtTut"];
    EXPECT_EQ(line["text"], "Stuck? Time to add more branch");
    EXPECT_TRUE(line["coveredBy"].is_null());
    EXPECT_TRUE(s.report["buttons"]["btnAddStack"]["pressable"].get<bool>());
    std::vector<std::string> problems;
    CheckNotBlank(s.png, problems);
    CheckLabels(s, problems);
    EXPECT_TRUE(problems.empty()) << Join(problems);
}

// The loading screen half-way: the title, the birds on their branch, the bar and its percentage.
TEST_P(ScreenshotTest, LoadingScreenShowsTheTitleTheBirdsAndTheBar) {
    const Shot s = Take("loading", {"--frames", "50"});
    if (HasFailure()) return;
    EXPECT_TRUE(s.report["panels"]["loading"].get<bool>());
    std::vector<std::string> problems;
    CheckNotBlank(s.png, problems);
    CheckLabels(s, problems);
    std::set<std::string> shown;
    for (const json& l : s.report["labels"])
        if (l["coveredBy"].is_null()) shown.insert(l["text"].get<std::string>());
    EXPECT_TRUE(shown.count("PERCH"));
    EXPECT_TRUE(shown.count("50%"));
    // Its four birds, each in its own colour.
    int birds = 0;
    for (int i = 0; i < 4; ++i) {
        const Rgb skin = FromHex(game::art::kBirdBody[size_t(i * 2)]);
        int near = 0;
        for (int y = 0; y < s.png.height; y += 2)
            for (int x = 0; x < s.png.width; x += 2) near += Distance(s.png.at(x, y), skin) < 30;
        birds += near > 400;
    }
    EXPECT_EQ(birds, 4);
    EXPECT_TRUE(problems.empty()) << Join(problems);
}

// A fog level's remove-fog button pressed: a second later the wind is blowing and the clouds
// fly off their birds, to the left from the left column and to the right from the right one.
TEST_P(ScreenshotTest, FogLevelWindBlowsTheFogAway) {
    const Shot before = Take("fog_button", Frames(kFogLevel, kSettledFrame));
    if (HasFailure()) return;
    ASSERT_TRUE(before.report["buttons"].contains("btnRemoveFog")) << "the button is drawn";
    const json& button = before.report["buttons"]["btnRemoveFog"];
    EXPECT_TRUE(button["pressable"].get<bool>());
    const std::string tap = TapOn(button, kSettledFrame);
    std::vector<std::string> args = Frames(kFogLevel, kSettledFrame + 45);
    args.insert(args.end(), {"--tap", tap});
    const Shot s = Take("fog_wind", args);
    if (HasFailure()) return;
    EXPECT_EQ(s.report["mode"], "Classic") << "the press ends the fog for the level";
    std::vector<std::string> problems;
    CheckNotBlank(s.png, problems);
    CheckBranches(s, problems);
    CheckLabels(s, problems);
    // The clouds still fly: 45 frames of the 2 s flight carry each 3 × 45 / 120 world units off
    // its bird, left in the left column and right in the right one.
    const json& b = button["bounds"];
    const float pxPerUnit = (b[2].get<float>() - b[0].get<float>()) / 170.0f;
    const float shift = 300.0f * 45.0f / 120.0f * pxPerUnit;
    const Rgb cloud = LookOf(std::string(game::sprites::kFog)).mean;
    int fogged = 0, clear = 0;
    for (const json& bird : s.report["birds"]) {
        if (!bird["fog"].get<bool>()) continue;
        const float x = bird["x"], y = bird["y"], r = bird["radius"];
        const float to = x < float(s.png.width) / 2 ? x - shift : x + shift;
        if (to - r < 0 || to + r > float(s.png.width)) continue;
        ++fogged;
        clear += ShareInDisc(s.png, to, y, r, cloud, 40) > 0.4f;
    }
    EXPECT_GT(fogged, 0) << "the clouds are still on their way";
    EXPECT_GE(clear, fogged * 3 / 4) << "the clouds have blown off their birds";
    // And the wind shows: white streaks blow across the empty branches too.
    int streaks = 0;
    for (const json& st : s.report["stacks"]) {
        if (!st["types"].empty()) continue;
        streaks += CountInBox(s.png, st["bounds"], {255, 255, 255}, 20, true) -
                   CountInBox(before.png, st["bounds"], {255, 255, 255}, 20, true);
    }
    EXPECT_GT(streaks, 1000) << "white streak pixels over the empty branches";
    EXPECT_TRUE(problems.empty()) << Join(problems);
}

// Fog hides: two boards that differ only in the birds under the fog draw the same pixels.
TEST_P(ScreenshotTest, FogDrawsTheSameWhateverBirdsItHides) {
    const std::string size = SizeName(GetParam());
    Shot shots[2];
    for (int turn = 0; turn < 2; ++turn) {
        const fs::path dir =
            fs::path(PERCH_TEST_TMP) / ("fog_levels_" + size + "_" + std::to_string(turn));
        FogLevelFile(dir, kFogLevel, turn);
        shots[turn] = Run("fog_hides_" + std::to_string(turn), kFogLevel, kSettledFrame,
                          {"--levels", dir.string()});
        if (HasFailure()) return;
    }
    int fogged = 0, differ = 0;
    const json &a = shots[0].report["stacks"], &b = shots[1].report["stacks"];
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        fogged += a[i]["fogged"].get<int>();
        EXPECT_EQ(a[i]["fogged"], b[i]["fogged"]);
        for (size_t k = 0; k < a[i]["types"].size(); ++k)
            differ += a[i]["types"][k] != b[i]["types"][k];
    }
    EXPECT_GT(fogged, 6) << "birds under the fog";
    EXPECT_EQ(differ, fogged) << "the two boards differ in every hidden bird and nowhere else";
    const Png &p = shots[0].png, &q = shots[1].png;
    ASSERT_EQ(p.width, q.width);
    ASSERT_EQ(p.height, q.height);
    int changed = 0, x0 = p.width, y0 = p.height, x1 = -1, y1 = -1;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if (Distance(p.at(x, y), q.at(x, y)) > 0) {
                ++changed;
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x),
                y1 = std::max(y1, y);
            }
    EXPECT_EQ(changed, 0) << "pixels that show what the fog hides, within (" << x0 << ", " << y0
                          << ") - (" << x1 << ", " << y1 << ")";
}

// The frames where guidance and panels meet: the settings and the developer's level jump opened
// over the first level's hand, and the first fog level's line. Every panel is drawn over the
// guidance, and the line reads on as many lines as it needs at a readable size.
TEST_P(ScreenshotTest, PanelsOverTheGuidanceAndTheFogLineReadable) {
    struct Case {
        const char* name;
        int level, frames;
        std::vector<std::string> inputs;
        const char* panel;  // open in the shot, or nothing
    };
    const Case cases[] = {
        {"settings_hand", kFirstLevel, 400, {"--press", "340:btnSettings"}, "settings"},
        {"dev_hand",
         kFirstLevel,
         400,
         {"--developer", "--press", "340:btnSettings", "--press", "350:btnDeveloper"},
         nullptr},
        {"fog_line", 4, 420, {}, nullptr},
    };
    for (const Case& c : cases) {
        const Shot s = Run(c.name, c.level, c.frames, c.inputs);
        if (HasFailure()) return;
        std::vector<std::string> problems;
        if (c.panel) {
            EXPECT_TRUE(s.report["panels"][c.panel].get<bool>()) << c.name;
        }
        CheckNotBlank(s.png, problems);
        CheckLabels(s, problems);
        CheckFrame(s, problems);
        EXPECT_TRUE(problems.empty()) << c.name << Join(problems);
    }
}

TEST_P(ScreenshotTest, SettingsPanelShowsItsSwitchesAndTheStorePage) {
    std::vector<std::string> args = Frames(kPlainLevel, kSettledFrame + 30);
    Press(args, {{kSettledFrame, "btnSettings"},
                 {kSettledFrame + 2, "btnSound"},
                 {kSettledFrame + 4, "btnVibrate"}});
    const Shot s = Take("settings", args);
    if (HasFailure()) return;
    EXPECT_TRUE(s.report["panels"]["settings"].get<bool>());
    for (const char* b : {"btnMusic", "btnSound", "btnVibrate", "btnInfo", "btnCloseSetting"})
        EXPECT_TRUE(s.report["buttons"].contains(b)) << b << " is drawn";
    EXPECT_GE(LabelsUnder(s, "Canvas/SettingPanel"), 6) << "title, four captions, close";
    // A switch that is off reads as off at a glance: greyed, where the one that is on keeps the
    // buttons' orange.
    const Rgb orange = FromHex(game::art::kButton);
    auto orangeShare = [&](const char* button) {
        const json& b = s.report["buttons"][button]["bounds"];
        const float area =
            (b[2].get<float>() - b[0].get<float>()) * (b[3].get<float>() - b[1].get<float>());
        return float(CountInBox(s.png, b, orange, 50, true)) / area;
    };
    EXPECT_GT(orangeShare("btnMusic"), 0.25f) << "music is on";
    EXPECT_LT(orangeShare("btnSound"), 0.02f) << "sound is off";
    EXPECT_LT(orangeShare("btnVibrate"), 0.02f) << "vibration is off";
    std::vector<std::string> problems;
    CheckNotBlank(s.png, problems);
    CheckLabels(s, problems);
    CheckFrame(s, problems);
    EXPECT_TRUE(problems.empty()) << Join(problems);
}

TEST_P(ScreenshotTest, RatingPopupAfterTheThirdLevelWithFourStarsLit) {
    constexpr int kLevel = 2;
    const Shot start = Take("rate_start", Frames(kLevel, kSettledFrame));
    if (HasFailure()) return;
    int frame = kSettledFrame;
    std::vector<std::string> args = SolvingTaps(start, frame);
    if (HasFailure()) return;
    const int end = frame + 8 * 60;
    Press(args, {{end - 10, "btnStar4"}});
    std::vector<std::string> all = Frames(kLevel, end);
    all.insert(all.end(), args.begin(), args.end());
    const Shot s = Take("rate", all);
    if (HasFailure()) return;
    EXPECT_TRUE(s.report["panels"]["rate"].get<bool>()) << "the rating popup is open";
    EXPECT_FALSE(s.report["panels"]["win"].get<bool>());
    for (const char* b : {"btnStar1", "btnStar5", "btnRate", "btnNo", "btnCloseRate"})
        EXPECT_TRUE(s.report["buttons"].contains(b)) << b << " is drawn";
    EXPECT_GE(LabelsUnder(s, "Canvas/RatePopup"), 4);
    std::vector<std::string> problems;
    CheckNotBlank(s.png, problems);
    CheckLabels(s, problems);
    CheckFrame(s, problems);

    // Four stars and RATE: the store's review card opens over the game.
    Press(args, {{end + 5, "btnRate"}});
    all = Frames(kLevel, end + 90);
    all.insert(all.end(), args.begin(), args.end());
    const Shot card = Take("review_card", all);
    if (HasFailure()) return;
    std::set<std::string> shown;
    for (const json& l : card.report["labels"]) {
        if (!l["path"].get<std::string>().starts_with("ReviewCard/")) continue;
        EXPECT_TRUE(l["coveredBy"].is_null()) << l["path"] << " is covered";
        shown.insert(l["text"].get<std::string>());
    }
    EXPECT_TRUE(shown.count("Not now") && shown.count("Submit")) << "the review card's buttons";
    CheckLabels(card, problems);
    CheckFrame(card, problems);
    EXPECT_TRUE(problems.empty()) << Join(problems);
}

struct ShopShot {
    const char* name;
    std::vector<std::pair<int, const char*>> presses;
    const char* cell;  // the cell whose popup is open
};

TEST_P(ScreenshotTest, ShopOnBothTabsWithItsPopupOpen) {
    const ShopShot shots[] = {
        {"shop_backgrounds",
         {{kSettledFrame, "btnShop"}, {kSettledFrame + 2, "BackGround_002"}},
         "BackGround_002"},
        {"shop_branches",
         {{kSettledFrame, "btnShop"},
          {kSettledFrame + 2, "btnTabStack"},
          {kSettledFrame + 4, "Stack_003"}},
         "Stack_003"},
    };
    for (const ShopShot& shot : shots) {
        std::vector<std::string> args = Frames(kPlainLevel, kSettledFrame + 30);
        for (const auto& [frame, button] : shot.presses)
            args.insert(args.end(), {"--press", std::to_string(frame) + ":" + button});
        const Shot s = Take(shot.name, args, Rich);
        if (HasFailure()) return;
        EXPECT_TRUE(s.report["panels"]["shop"].get<bool>()) << shot.name;
        EXPECT_TRUE(s.report["panels"]["popup"].get<bool>()) << shot.name;
        EXPECT_TRUE(s.report["buttons"].contains("btnConfirm")) << shot.name;
        EXPECT_GE(LabelsUnder(s, "Canvas/PopupConfirm"), 2) << shot.name << ": title and price";
        std::vector<std::string> problems;
        CheckNotBlank(s.png, problems);
        CheckLabels(s, problems);
        CheckFrame(s, problems);
        EXPECT_TRUE(problems.empty()) << shot.name << Join(problems);
    }
}

TEST_P(ScreenshotTest, BoardAfterABackgroundAndABranchStyleWereBought) {
    std::vector<std::string> args = Frames(kPlainLevel, kSettledFrame + 40);
    Press(args, {{kSettledFrame, "btnShop"},
                 {kSettledFrame + 2, "BackGround_003"},
                 {kSettledFrame + 4, "btnConfirm"},
                 {kSettledFrame + 6, "btnTabStack"},
                 {kSettledFrame + 8, "Stack_004"},
                 {kSettledFrame + 10, "btnConfirm"},
                 {kSettledFrame + 12, "btnCloseShop"}});
    const Shot s = Take("board_restyled", args, Rich);
    if (HasFailure()) return;
    EXPECT_FALSE(s.report["panels"]["shop"].get<bool>());
    EXPECT_EQ(s.report["background"], game::sprites::kBackgrounds[2]);
    ASSERT_FALSE(s.report["stacks"].empty());
    for (const json& st : s.report["stacks"])
        EXPECT_EQ(st["sprite"], game::sprites::kBranches[3]) << st["index"];
    std::vector<std::string> problems;
    CheckNotBlank(s.png, problems);
    CheckBranches(s, problems);
    CheckLevelLabel(s, problems);
    EXPECT_TRUE(problems.empty()) << Join(problems);
}

// --- every branch style against every sky ---

// WCAG's relative luminance of a colour (0-255 a channel), and the contrast of two.
double Luminance(Rgb c) {
    auto linear = [](float v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}
double Contrast(Rgb a, Rgb b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

struct SkyContrast {
    double worst = 0;  // the lowest contrast of a slice
    Rgb edge, sky;     // the slice's mean colours there
    int slices = 0;
};

// How a branch stands out from the sky just around it, on the drawn pixels. Its sprite's
// texels say which pixels are the branch: its outer edge is the opaque pixels within 2 px of
// where it ends, the sky the clear pixels within 6 px of it, both away from the birds. The
// two are compared slice by slice along the branch (24 px a slice), as a player's eye runs
// along it; the worst slice counts.
SkyContrast BranchAgainstSky(const Shot& s, const json& stack) {
    SkyContrast out;
    const engine::SpriteAtlas& atlas = Art().atlas;
    const int id = atlas.Find(stack.value("sprite", ""));
    if (id == engine::SpriteAtlas::kNone) return out;
    const engine::SpriteFrame& f = atlas.frame(id);
    const engine::Bitmap& page = atlas.pages()[size_t(f.page)];
    const json& b = stack["bounds"];
    const float bx0 = b[0], by0 = b[1], bx1 = b[2], by1 = b[3];
    const int x0 = std::max(0, int(std::ceil(bx0))), y0 = std::max(0, int(std::ceil(by0)));
    const int x1 = std::min(s.png.width, int(bx1)), y1 = std::min(s.png.height, int(by1));
    const int w = x1 - x0, h = y1 - y0;
    if (w <= 0 || h <= 0) return out;
    // The right column is mirrored: its sprite grows from the right edge.
    const bool mirrored = (bx0 + bx1) / 2 > float(s.png.width) / 2;
    enum : unsigned char { kClear, kSoft, kOpaque };
    std::vector<unsigned char> kind(size_t(w) * size_t(h));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            float fx = (float(x) + 0.5f - bx0) / (bx1 - bx0);
            if (mirrored) fx = 1 - fx;
            const float fy = (float(y) + 0.5f - by0) / (by1 - by0);
            const int tx =
                std::clamp(int((f.u0 + fx * (f.u1 - f.u0)) * float(page.width)), 0, page.width - 1);
            const int ty = std::clamp(int((f.v0 + fy * (f.v1 - f.v0)) * float(page.height)), 0,
                                      page.height - 1);
            const int alpha = page.at(tx, ty)[3];
            kind[size_t(y - y0) * size_t(w) + size_t(x - x0)] = alpha >= 230 ? kOpaque
                                                                : alpha <= 5 ? kClear
                                                                             : kSoft;
        }
    // Whether each pixel has one where `is` holds within `reach` (a square) inside the rectangle.
    auto within = [&](int reach, auto is) {
        std::vector<unsigned char> rows(kind.size()), out(kind.size());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                bool any = false;
                for (int nx = std::max(0, x - reach); nx <= std::min(w - 1, x + reach) && !any;
                     ++nx)
                    any = is(kind[size_t(y) * size_t(w) + size_t(nx)], nx + x0, y + y0);
                rows[size_t(y) * size_t(w) + size_t(x)] = any;
            }
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                bool any = false;
                for (int ny = std::max(0, y - reach); ny <= std::min(h - 1, y + reach) && !any;
                     ++ny)
                    any = rows[size_t(ny) * size_t(w) + size_t(x)];
                out[size_t(y) * size_t(w) + size_t(x)] = any;
            }
        return out;
    };
    // The pixels a bird is drawn over (a bird's picture reaches well beyond its body).
    std::vector<unsigned char> bird(kind.size());
    for (const json& one : s.report["birds"]) {
        const float bx = one["x"].get<float>() - float(x0), by = one["y"].get<float>() - float(y0),
                    r = 2.2f * one["radius"].get<float>();
        for (int y = std::max(0, int(by - r)); y < std::min(h, int(by + r) + 1); ++y)
            for (int x = std::max(0, int(bx - r)); x < std::min(w, int(bx + r) + 1); ++x)
                if ((float(x) - bx) * (float(x) - bx) + (float(y) - by) * (float(y) - by) < r * r)
                    bird[size_t(y) * size_t(w) + size_t(x)] = 1;
    }
    auto underBird = [&](unsigned char, int x, int y) {
        return bird[size_t(y - y0) * size_t(w) + size_t(x - x0)] != 0;
    };
    const auto nearBird = within(1, underBird);
    const auto nearEnd = within(2, [](unsigned char k, int, int) { return k != kOpaque; });
    const auto nearBranch = within(6, [](unsigned char k, int, int) { return k == kOpaque; });
    constexpr int kSlice = 24, kEnough = 12;
    const int slices = (w + kSlice - 1) / kSlice;
    const size_t n = size_t(slices);
    std::vector<Rgb> edgeSum(n), skySum(n);
    std::vector<int> edgeN(n), skyN(n);
    auto add = [](Rgb& sum, Rgb c) { sum.r += c.r, sum.g += c.g, sum.b += c.b; };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i = size_t(y) * size_t(w) + size_t(x);
            if (nearBird[i]) continue;
            const size_t slice = size_t(x / kSlice);
            const Rgb c = s.png.at(x0 + x, y0 + y);
            if (kind[i] == kOpaque && nearEnd[i]) {
                add(edgeSum[slice], c);
                ++edgeN[slice];
            } else if (kind[i] == kClear && nearBranch[i]) {
                add(skySum[slice], c);
                ++skyN[slice];
            }
        }
    out.worst = 1e9;
    for (size_t i = 0; i < size_t(slices); ++i) {
        if (edgeN[i] < kEnough || skyN[i] < kEnough) continue;
        const float ne = float(edgeN[i]), ns = float(skyN[i]);
        const Rgb edge{edgeSum[i].r / ne, edgeSum[i].g / ne, edgeSum[i].b / ne};
        const Rgb sky{skySum[i].r / ns, skySum[i].g / ns, skySum[i].b / ns};
        const double c = Contrast(edge, sky);
        if (c < out.worst) out.worst = c, out.edge = edge, out.sky = sky;
        ++out.slices;
    }
    if (!out.slices) out.worst = 0;
    return out;
}

std::string Hex(Rgb c) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", unsigned(c.r + 0.5f), unsigned(c.g + 0.5f),
                  unsigned(c.b + 0.5f));
    return text;
}

// The board of twelve branches in one background and one branch style, both bought and in use.
std::function<void(const fs::path&)> InUse(int background, int style) {
    return [=](const fs::path& data) {
        engine::JsonFilePreferenceStore store({.folder = data});
        for (int i = 0; i < 6; ++i) {
            const std::string bg(game::sprites::kBackgrounds[size_t(i)]),
                st(game::sprites::kBranches[size_t(i)]);
            store.SetString(bg.substr(bg.find('/') + 1), i == background ? "selected" : "unselect");
            store.SetString(st.substr(st.find('/') + 1), i == style ? "selected" : "unselect");
        }
        store.Flush();
    };
}

// Every branch style stands out from every background: the edge of each branch on the screen
// has a contrast of at least 3:1 with the sky just around it (WCAG's measure for the parts of a
// picture a player must make out). The 36 boards are drawn by the game, six at a time; their
// PNGs and the table of figures (branch_contrast.txt) stay under screenshots/.
TEST(BranchContrastTest, EveryBranchStyleStandsOutFromEverySky) {
    if (!fs::exists("/usr/bin/Xvfb"))
        GTEST_FAIL() << "Xvfb is not installed; scripts/setup installs it (package xvfb)";
    perch_test::Display display;
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    // The birds are still on their way in: the branches stand bare.
    constexpr int kBareFrame = 130;
    constexpr double kWanted = 3.0;
    const Size size{1080, 1920};
    std::vector<std::string> problems;
    std::string table = "background, branch style: worst slice's contrast (edge, sky)\n";
    for (int bg = 0; bg < 6; ++bg) {
        Shot shots[6];
        PendingShot pending[6];
        for (int st = 0; st < 6; ++st)
            pending[st] = StartShot(
                "contrast_bg" + std::to_string(bg + 1) + "_stack" + std::to_string(st + 1), size,
                {"--level", std::to_string(kTwelveBranches), "--frames",
                 std::to_string(kBareFrame)},
                shots[st], InUse(bg, st));
        for (int st = 0; st < 6; ++st) {
            std::string error;
            ASSERT_TRUE(FinishShot(pending[st], shots[st], error)) << error;
            const json& report = shots[st].report;
            const std::string pair = std::string(game::sprites::kBackgrounds[size_t(bg)]) + ", " +
                                     std::string(game::sprites::kBranches[size_t(st)]);
            ASSERT_EQ(report["background"], game::sprites::kBackgrounds[size_t(bg)]) << pair;
            ASSERT_EQ(report["stacks"].size(), 12u) << pair;
            // In front of the night the branches wear their moonlit look.
            const auto& looks = bg == game::sprites::kNightBackground
                                    ? game::sprites::kBranchesMoonlit
                                    : game::sprites::kBranches;
            EXPECT_EQ(report["stacks"][0]["sprite"], looks[size_t(st)]) << pair;
            SkyContrast worst;
            worst.worst = 1e9;
            for (const json& stack : report["stacks"]) {
                const SkyContrast c = BranchAgainstSky(shots[st], stack);
                if (c.slices < 5)
                    problems.push_back(pair + ": branch " + stack["index"].dump() + " shows " +
                                       std::to_string(c.slices) + " measurable slices");
                if (c.slices && c.worst < worst.worst) worst = c;
            }
            char line[160];
            std::snprintf(line, sizeof line, "%s: %.2f (%s on %s)", pair.c_str(), worst.worst,
                          Hex(worst.edge).c_str(), Hex(worst.sky).c_str());
            table += std::string(line) + "\n";
            if (worst.worst < kWanted) problems.push_back(line);
        }
    }
    std::ofstream(ShotDir() / "branch_contrast.txt") << table;
    std::cout << table;
    EXPECT_TRUE(problems.empty()) << problems.size() << " below " << kWanted << ":1"
                                  << Join(problems);
}

// The help buttons with an empty stock while the remote switch asks for videos: the press plays
// a video, the paid video gives the stock back, and the next press uses it.

// A help button pressed with its stock empty, as a player sees it: the stock label under the
// advert icon, the video watched to its close, the stock the video gave shown on the button,
// and the button pressed again. The shots: <name>_asked, the video's, <name>_used.
class HelpByVideoTest : public ScreenshotTest {
protected:
    struct Earned {
        Shot asked;
        Watched w;
        Shot used;
    };
    Earned EarnAndUse(const std::string& name, int level, const char* button,
                      const std::string& badge, const std::string& given,
                      std::vector<std::string> inputs, int askFrame, int usedFrames,
                      const std::function<void(const fs::path&)>& seed = {}) {
        Earned e;
        e.asked = Run(name + "_asked", level, askFrame, inputs, seed);
        if (HasFailure()) return e;
        const Badge empty = BadgeOf(e.asked, badge);
        EXPECT_EQ(empty.text, "0");
        EXPECT_TRUE(empty.advert) << "the advert icon stands on the empty stock";
        EXPECT_TRUE(e.asked.report["buttons"].contains(button));
        if (!e.asked.report["buttons"].contains(button)) return e;
        EXPECT_TRUE(e.asked.report["buttons"][button]["pressable"].get<bool>());
        inputs.insert(inputs.end(), {"--tap", TapOn(e.asked.report["buttons"][button], askFrame)});

        e.w = WatchTheVideo(name, level, inputs, askFrame, seed);
        if (HasFailure()) return e;
        const Badge earned = BadgeOf(e.w.closed, badge);
        EXPECT_EQ(earned.text, given) << "the video gives the stock";
        EXPECT_FALSE(earned.advert);
        EXPECT_TRUE(e.w.closed.report["buttons"][button]["pressable"].get<bool>());
        EXPECT_TRUE(EventSent(
            e.w.closed, "reward_click_level_" + std::to_string(level + 1) + "on_click_reward"));

        inputs = e.w.inputs;
        inputs.insert(inputs.end(),
                      {"--tap", TapOn(e.w.closed.report["buttons"][button], e.w.frame)});
        e.used = Run(name + "_used", level, e.w.frame + usedFrames, inputs, seed);
        return e;
    }
};

TEST_P(HelpByVideoTest, AnEmptyUndoStockIsRefilledByAVideoAndTheNextPressUndoes) {
    std::vector<std::string> inputs = RemoteSwitchOn("ads_hint", "undo", GetParam());
    const Shot start = Run("undo_start", kPlainLevel, kSettledFrame, inputs, NoUndoLeft);
    if (HasFailure()) return;
    const game::SolveResult plan =
        game::LevelSolver::Solve(game::LevelBoard(Board(start), game::PlayRules::Classic));
    ASSERT_TRUE(plan.solved());
    const game::LevelMove m = plan.moves.front();
    inputs.insert(inputs.end(),
                  {"--tap", TapOn(start.report["stacks"][size_t(m.from)], kSettledFrame), "--tap",
                   TapOn(start.report["stacks"][size_t(m.to)], kSettledFrame + 20)});
    const Earned e = EarnAndUse("undo", kPlainLevel, "btnUndo", "BtnUndo", "5", inputs,
                                kSettledFrame + 100, 120, NoUndoLeft);
    if (HasFailure()) return;
    ASSERT_NE(Board(e.asked), Board(start)) << "the move was made";
    EXPECT_EQ(Stored(e.w.paid, "numUndo"), 5) << "the reward arrives before the close";
    EXPECT_EQ(Board(e.w.closed), Board(e.asked))
        << "the video refills the stock; it undoes nothing";
    EXPECT_EQ(Board(e.used), Board(start)) << "the next press takes the move back";
    EXPECT_EQ(BadgeOf(e.used, "BtnUndo").text, "4");
    EXPECT_EQ(Stored(e.used, "numUndo"), 4);
    std::vector<std::string> problems;
    CheckBranches(e.used, problems);
    CheckBirds(e.used, false, problems);
    EXPECT_TRUE(problems.empty()) << Join(problems);
}

TEST_P(HelpByVideoTest, TheExtraBranchVideoGivesABranchTheNextPressAdds) {
    const Earned e = EarnAndUse("add", kPlainLevel, "btnAddStack", "BtnAddStack", "1",
                                RemoteSwitchOn("ads_hint", "add", GetParam()), kSettledFrame, 60);
    if (HasFailure()) return;
    const size_t branches = e.asked.report["stacks"].size();
    EXPECT_EQ(e.w.closed.report["stacks"].size(), branches) << "the next press adds the branch";
    ASSERT_EQ(e.used.report["stacks"].size(), branches + 1);
    EXPECT_TRUE(e.used.report["stacks"].back()["types"].empty()) << "the added branch is empty";
    EXPECT_FALSE(e.used.report["buttons"]["btnAddStack"]["pressable"].get<bool>());
    std::vector<std::string> problems;
    CheckBranches(e.used, problems);
    EXPECT_TRUE(problems.empty()) << Join(problems);
}

TEST_P(HelpByVideoTest, TheRemoveFogVideoGivesAUseThatBlowsTheFogAway) {
    const Earned e = EarnAndUse("fog_ad", kFogLevel, "btnRemoveFog", "BtnRemoveFog", "1",
                                RemoteSwitchOn("ads_hint", "fog", GetParam()), kSettledFrame, 180);
    if (HasFailure()) return;
    EXPECT_EQ(e.w.closed.report["mode"], "Fog") << "the next press blows the fog away";
    EXPECT_EQ(Fogged(e.w.closed), Fogged(e.asked));
    EXPECT_GT(Fogged(e.asked), 0);
    EXPECT_EQ(e.used.report["mode"], "Classic");
    EXPECT_EQ(Fogged(e.used), 0) << "the wind has blown every cloud off";
    EXPECT_EQ(BadgeOf(e.used, "BtnRemoveFog").text, "0");
    EXPECT_FALSE(e.used.report["buttons"]["btnRemoveFog"]["pressable"].get<bool>());
    std::vector<std::string> problems;
    CheckBirds(e.used, false, problems);
    EXPECT_TRUE(problems.empty()) << Join(problems);
}

// A player short of coins presses a locked background: the offer of coins for a video, watched
// to its end, pays the coins, which are stored; the background stays locked.
TEST_P(ScreenshotTest, TheShopsCoinOfferPaysItsCoinsAfterTheVideo) {
    std::vector<std::string> inputs;
    Press(inputs, {{kSettledFrame, "btnShop"}, {kSettledFrame + 2, "BackGround_002"}});
    constexpr int kAsk = kSettledFrame + 30;
    const Shot offer = Run("coins_offer", kPlainLevel, kAsk, inputs);
    if (HasFailure()) return;
    ASSERT_TRUE(offer.report["panels"]["popup"].get<bool>());
    std::set<std::string> shown;
    for (const json& l : offer.report["labels"])
        if (l["path"].get<std::string>().starts_with("Canvas/PopupConfirm") &&
            l["coveredBy"].is_null())
            shown.insert(l["text"].get<std::string>());
    for (const char* text : {"UH OH!", "Not enough gold", "+50"})
        EXPECT_TRUE(shown.count(text)) << "the offer shows \"" << text << "\"";
    const int before = Stored(offer, "coin");
    ASSERT_LT(before, 50);
    ASSERT_TRUE(offer.report["buttons"].contains("btnConfirm"));
    inputs.insert(inputs.end(), {"--tap", TapOn(offer.report["buttons"]["btnConfirm"], kAsk)});

    const Watched w = WatchTheVideo("coins", kPlainLevel, inputs, kAsk);
    if (HasFailure()) return;
    EXPECT_EQ(Stored(w.paid, "coin"), before + 50) << "the reward arrives before the close";
    EXPECT_EQ(Stored(w.closed, "coin"), before + 50);
    // The coins fly to the shop's balance and it counts up to the new amount.
    const Shot counted = Run("coins_counted", kPlainLevel, w.frame + 240, w.inputs);
    if (HasFailure()) return;
    const json* balance = LabelAt(counted, "Canvas/BoxCoin/TxtCoin");
    ASSERT_TRUE(balance) << "the shop shows the balance";
    EXPECT_EQ((*balance)["text"], std::to_string(before + 50));
    EXPECT_TRUE((*balance)["coveredBy"].is_null());
    engine::JsonFilePreferenceStore store({.folder = w.closed.data});
    EXPECT_EQ(store.GetString("BackGround_002", "locked"), "locked") << "the item stays locked";
}

INSTANTIATE_TEST_SUITE_P(Sizes, ScreenshotTest, ::testing::ValuesIn(kSizes),
                         [](const ::testing::TestParamInfo<Size>& info) {
                             return "S" + SizeName(info.param);
                         });
INSTANTIATE_TEST_SUITE_P(Sizes, HelpByVideoTest, ::testing::ValuesIn(kSizes),
                         [](const ::testing::TestParamInfo<Size>& info) {
                             return "S" + SizeName(info.param);
                         });

}  // namespace

#else

TEST(ScreenshotTest, NeedsTheDesktopBuild) {
    GTEST_SKIP() << "this build has no desktop window (GLFW or GLESv2 missing), so no screenshots";
}

#endif
