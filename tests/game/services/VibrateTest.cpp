#include "game/services/Vibrate.h"

#include <gtest/gtest.h>

#include "tests/game/GameFixture.h"

namespace {

TEST(VibrateTest, OnVibrationAfterAnOddNumberOfFlipsDoesNothing) {
    perch_test::GameFixture game;
    game::Vibrate::IsVibrate = false;  // whatever an earlier game left
    auto* v = game.engine().CreateObject("Buzzer")->AddComponent<game::Vibrate>();
    game.Frames(1);  // the first frame turns vibration on
    ASSERT_TRUE(game::Vibrate::IsVibrate);
    for (int flips = 0; flips <= 3; ++flips) {
        game.services().vibrator.Clear();
        for (int i = 0; i < flips; ++i) v->OnandOff();
        v->OnVibration();
        const auto records = game.services().vibrator.records();
        if (flips % 2 == 1) {
            EXPECT_TRUE(records.empty()) << flips;
        } else {
            ASSERT_EQ(records.size(), 1u) << flips;
            EXPECT_EQ(records[0].milliseconds, 60);
        }
        if (flips % 2 == 1) v->OnandOff();  // back on for the next round
    }
}

}  // namespace

namespace {

TEST(VibrateTest, AScreenButtonClicksAndBuzzesUntilVibrationIsSwitchedOff) {
    perch_test::GameFixture game;
    game.Start();
    game.services().vibrator.Clear();
    game.Tap(game::paths::kBtnSettings);
    ASSERT_TRUE(game.Shown(game::paths::kSettingPanel));
    EXPECT_EQ(game.Sounds().back(), game::SoundController::kSoundButton);
    ASSERT_EQ(game.services().vibrator.records().size(), 1u);
    EXPECT_EQ(game.services().vibrator.records()[0].milliseconds, 60);

    game.engine().FindObjectOfType<game::Vibrate>()->OnandOff();
    game.Tap(game::paths::kBtnCloseSetting);
    EXPECT_FALSE(game.Shown(game::paths::kSettingPanel));
    EXPECT_EQ(game.services().vibrator.records().size(), 1u);
    EXPECT_EQ(game.Sounds().back(), game::SoundController::kSoundButton);  // the click still sounds
}

}  // namespace
