// The payout show: counting labels, the coins' burst and hop onto the
// balance, and the win panel's flight and counters as the player sees them.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "game/GameFixture.h"
#include "game/anim/TweenControl.h"
#include "game/ui/AnimCountTxt.h"
#include "game/ui/CoinsFly.h"

namespace {

using perch_test::GameFixture;

// One count to run, with what the label should show at its start, at its end and how often it
// changes.
struct CountCase {
    int begin, end;
    bool isPlus;
    std::vector<std::string> firstShown;  // the label's texts, from the call on
    std::string last;
    int frames;  // frames that change the label after the call
};

TEST(AnimCountTxt, CountsTowardTheEndInStepsOfAFiftieth) {
    // The step is a fiftieth of the distance in whole numbers, but at least 1. From 100 to 125
    // that is 25 steps of 1; from 0 to 125, 62 steps of 2 reach 124 and one more lands on the end.
    // INT_MAX / 50 leaves 47 over after fifty steps, hence 51 frames. The distance from INT_MAX to
    // INT_MIN does not fit an int, so the last row also checks for overflow.
    const CountCase cases[] = {
        {100, 125, true, {"100", "101", "102"}, "125", 25},
        {0, 125, true, {"0", "2", "4"}, "125", 63},  // ..., 124, then 125
        {500, 350, false, {"500", "497", "494"}, "350", 50},
        {7, 7, true, {"7"}, "7", 0},
        {10, 5, true, {"10"}, "10", 0},  // counting up toward a smaller end stops
        {0, INT_MAX, true, {"0", std::to_string(INT_MAX / 50)}, std::to_string(INT_MAX), 51},
        {INT_MAX, INT_MIN, false, {std::to_string(INT_MAX)}, std::to_string(INT_MIN), 51},
    };
    GameFixture game;
    game.Load();
    engine::GameObject* go = game.engine().CreateObject(
        "Counter", game.engine().Find(game::paths::kCanvas)->transform());
    auto* text = go->AddComponent<engine::Text>();
    auto* counter = go->AddComponent<game::AnimCountTxt>();
    game.Frames(1);
    for (const CountCase& c : cases) {
        const std::string name = std::to_string(c.begin) + " to " + std::to_string(c.end);
        counter->StartAnim(c.begin, c.end, c.isPlus);
        // Read before a frame has run: the call itself must put the first number on the label.
        std::vector<std::string> shown = {text->text()};
        int changes = 0;
        // The limit ends the loop if a counter never stops; the longest case needs 63 frames.
        for (int frame = 0; frame < 200 && counter->running(); ++frame) {
            game.Frames(1);
            // Frames that leave the text alone are not counted, so a count that ends where it
            // began scores 0.
            if (text->text() != shown.back()) ++changes;
            shown.push_back(text->text());
        }
        EXPECT_FALSE(counter->running()) << name;
        for (size_t i = 0; i < c.firstShown.size(); ++i) {
            // Guards the index when a count ended sooner than the expected texts.
            ASSERT_LT(i, shown.size()) << name;
            EXPECT_EQ(shown[i], c.firstShown[i]) << name << " at " << i;
        }
        EXPECT_EQ(shown.back(), c.last) << name;
        EXPECT_EQ(changes, c.frames) << name;
    }
    // A new count replaces a running one at once.
    counter->StartAnim(0, 1000, true);
    game.Frames(3);
    counter->StartAnim(5, 6, true);
    EXPECT_EQ(text->text(), "5");
    game.Frames(3);
    EXPECT_EQ(text->text(), "6");
}

TEST(CoinsFly, BurstsAroundTheStartThenHopsOntoTheBalance) {
    GameFixture game;
    game.Start();
    game::CoinsFly& coins = *game::CoinsFly::Instance();
    ASSERT_EQ(coins.lstCoin.size(), 10u);
    for (const auto& c : coins.lstCoin) EXPECT_FALSE(c->activeSelf());
    coins.radiusRandom = 1;
    const engine::Vec3 start{1, 2, 0}, end{4, 8, 0};
    int called = 0, calledAtFrame = -1;
    // The coins must be visible at the start point as soon as the call returns, before a frame has
    // run.
    coins.AnimCoin({start.x, start.y}, {end.x, end.y}, [&] { ++called; });
    for (const auto& c : coins.lstCoin) {
        EXPECT_TRUE(c->activeSelf());
        EXPECT_EQ(c->transform()->position(), start);
    }
    // Remembers which coins have moved at least once, since a coin's later position alone does not
    // tell when it set off.
    std::vector<bool> left(coins.lstCoin.size(), false);
    const int frames = int(2.0f * 60);
    for (int frame = 1; frame <= frames; ++frame) {
        game.Frames(1);
        const float t = float(frame) / 60;
        // Keeps the first frame at which the callback was seen; the count itself shows whether it
        // came more than once.
        if (called && calledAtFrame < 0) calledAtFrame = frame;
        for (size_t i = 0; i < coins.lstCoin.size(); ++i) {
            const engine::GameObject* c = coins.lstCoin[i].get();
            const engine::Vec3 p = c->transform()->position();
            if (!(p == start)) left[i] = true;
            // Within the burst's radius until the earliest hop can start.
            if (t <= 0.8f) {
                EXPECT_LE(engine::Vec3::Distance(p, start), 1.0f + 1e-4f) << i << " at " << t;
            }
            // The coins do not have to set off together, but half a second plus two frames is the
            // latest for the last one.
            if (t > 0.5f + 2.0f / 60) {
                EXPECT_TRUE(left[i]) << i << " still at the start at " << t;
            }
            // By now a coin has to be hidden and also resting on the end point, so it cannot
            // vanish halfway.
            if (t > 1.8f + 1.0f / 60) {
                EXPECT_FALSE(c->activeSelf()) << i << " still shown at " << t;
                EXPECT_LT(engine::Vec3::Distance(p, end), 1e-3f) << i;
            }
        }
    }
    EXPECT_EQ(called, 1);
    // 1.8 s is frame 108 at 60 frames a second; the tolerance lets in 107 to 109.
    EXPECT_NEAR(float(calledAtFrame) / 60, 1.8f, 1.5f / 60);
    // No callback: the flight runs all the same.
    coins.AnimCoin({0, 0}, {1, 1}, {});
    game.Seconds(2);
    for (const auto& c : coins.lstCoin) EXPECT_FALSE(c->activeSelf());
}

TEST(CoinsFly, TheWinPanelCountsItsRewardAndTheBalanceAfterTheCoinsLand) {
    GameFixture game;
    game.Start();
    engine::Engine& e = game.engine();
    auto* reward = e.Find(std::string(game::paths::kWinPanel) + "/Card/TxtReward")
                       ->GetComponent<engine::Text>();
    game::UIController& ui = game.ui();
    ASSERT_TRUE(ui.animTxtCoin());
    game.prefs().SetInt("coin", 100);
    ui.ShowWin();
    EXPECT_EQ(reward->text(), "0");
    // The saved balance is already 120 while the label still shows the old text. The flight is for
    // show, and the reward does not depend on its finishing.
    EXPECT_EQ(game.prefs().GetInt("coin"), 120);  // paid at once
    const std::string before = ui.txtCoin->text();
    // The balance waits for the coins: 0.3 s to take off and 1.8 s of flight.
    game.Seconds(2.1f - 2.0f / 60);
    EXPECT_EQ(reward->text(), "20");
    EXPECT_EQ(ui.txtCoin->text(), before);
    game.Frames(4);
    EXPECT_NE(ui.txtCoin->text(), before);
    bool flying = false;
    for (const auto& c : game::CoinsFly::Instance()->lstCoin) flying |= c->activeSelf();
    EXPECT_FALSE(flying) << "every coin has landed";
    game.Seconds(1);
    EXPECT_EQ(ui.txtCoin->text(), "120");

    // Killing the screen's pending steps before the take-off cancels the
    // flight and its count.
    ui.CoinFly({0, 0}, 120, 170);
    // Five frames are well inside the 0.3 s before take-off, so the coins are not in the air yet.
    game.Frames(5);
    game::TweenControl::GetInstance()->KillTween(ui.transform());
    // Longer than take-off and flight together, so a flight that was not cancelled would have
    // reached its count.
    game.Seconds(3);
    for (const auto& c : game::CoinsFly::Instance()->lstCoin) EXPECT_FALSE(c->activeSelf());
    EXPECT_EQ(ui.txtCoin->text(), "120");
}

}  // namespace
