// The start-up loading bar: one hundredth a frame, its percentage, and the
// loading screen ending when it is full.
#include "game/ui/GameLoadingBar.h"

#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameFixture.h"

namespace {

using perch_test::GameFixture;

TEST(GameLoadingBarTest, FillsOverOneHundredFramesAndEndsTheLoadingScreenOnce) {
    GameFixture game;
    game.Load();
    auto* bar = game.engine().Find(game::paths::kLoading)->GetComponent<game::GameLoadingBar>();
    ASSERT_TRUE(bar);
    ASSERT_TRUE(bar->progressText);
    int raised = 0;
    bar->onLoadingFinish.AddListener([&] { ++raised; });
    // Before a frame has run the bar has to show its empty state.
    EXPECT_FLOAT_EQ(bar->progressImage->fillAmount(), 0);
    EXPECT_EQ(bar->progressText->text(), "0%");
    struct Frame {
        int frame;
        float fill;
        const char* text;
        bool finished;
        bool loading;  // the loading screen still up
    };
    // The rows surround the moment the bar fills: still loading at 99, done at 100, unchanged
    // afterwards. The nearest float to 0.29 lies just below it, so frame 29 would catch a
    // percentage cut down to 28.
    const Frame table[] = {{1, 0.01f, "1%", false, true},    {29, 0.29f, "29%", false, true},
                           {50, 0.5f, "50%", false, true},   {99, 0.99f, "99%", false, true},
                           {100, 1.0f, "100%", true, false}, {101, 1.0f, "100%", true, false},
                           {300, 1.0f, "100%", true, false}};
    int at = 0;
    for (const Frame& f : table) {
        SCOPED_TRACE("frame " + std::to_string(f.frame));
        // The table holds frame numbers from the start, so the difference is run: 1, then 28, then
        // 21 and so on.
        game.Frames(f.frame - at);
        at = f.frame;
        EXPECT_FLOAT_EQ(bar->progressImage->fillAmount(), f.fill);
        EXPECT_EQ(bar->progressText->text(), f.text);
        EXPECT_EQ(bar->IsFinished(), f.finished);
        EXPECT_EQ(game.Shown(game::paths::kLoading), f.loading);
        // The game has to count as loaded in the same frame in which the loading screen goes.
        EXPECT_EQ(game.gm().loadDone(), !f.loading);
        // Still 1 at frame 300: a full bar must not raise the event again on later frames.
        EXPECT_EQ(raised, f.finished ? 1 : 0);
    }
}

// Shown again after it is full, the bar draws 0 and raises nothing more.
TEST(GameLoadingBarTest, ABarWithoutALabelFillsItsImageAndShownAgainStaysAtZero) {
    GameFixture game;
    game.Load();
    engine::GameObject* go = game.engine().CreateObject("Bar");
    auto* image = go->AddComponent<engine::Image>();
    auto* bar = go->AddComponent<game::GameLoadingBar>();
    // The label is left unset on purpose, so the bar has to run without one.
    bar->progressImage = image;
    int raised = 0;
    bar->onLoadingFinish.AddListener([&] { ++raised; });
    game.Frames(40);
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.4f);
    EXPECT_FLOAT_EQ(bar->Progress(), 0.4f);
    // Together with the 40 frames before, this makes the hundred that fill the bar.
    game.Frames(60);
    EXPECT_EQ(raised, 1);
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_FLOAT_EQ(image->fillAmount(), 0);
    // Being shown again takes back the finished state, yet the ten frames below must not start a
    // second filling.
    EXPECT_FALSE(bar->IsFinished());
    game.Frames(10);
    EXPECT_FLOAT_EQ(image->fillAmount(), 0);
    EXPECT_EQ(raised, 1);
}

// Checks the text alone, without a bar or frames: whole numbers, no decimals, and both ends of the
// range.
TEST(GameLoadingBarTest, PercentTextIsAWholePercentage) {
    EXPECT_EQ(game::GameLoadingBar::PercentText(0.37f), "37%");
    EXPECT_EQ(game::GameLoadingBar::PercentText(0.0f), "0%");
    EXPECT_EQ(game::GameLoadingBar::PercentText(0.29f), "29%");
    EXPECT_EQ(game::GameLoadingBar::PercentText(1.0f), "100%");
}

}  // namespace
