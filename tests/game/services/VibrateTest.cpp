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

namespace {

// The settings card's vibration switch, pressed as a player does: off, the
// presses buzz nothing and the switch shows off; on again, every press buzzes
// 60 ms. Nothing is stored: the next start begins with vibration on.
TEST(VibrateTest, TheSettingsSwitchTurnsTheButtonsBuzzOffAndOnAndIsNotStored) {
    const std::string sw = game::paths::kBtnVibrate;
    {
        perch_test::GameFixture game;
        game.Start();
        auto& buzzes = game.services().vibrator;
        game.Tap(game::paths::kBtnSettings);
        ASSERT_TRUE(game.Shown(sw + "/On"));
        ASSERT_FALSE(game.Shown(sw + "/Off"));
        const std::vector<engine::PrefEntry> storedBefore = game.prefs().Entries();
        buzzes.Clear();
        game.Tap(sw);  // this press still buzzes: the switch turns off after it
        ASSERT_EQ(buzzes.records().size(), 1u);
        EXPECT_FALSE(game::Vibrate::IsVibrate);
        EXPECT_TRUE(game.Shown(sw + "/Off"));
        EXPECT_FALSE(game.Shown(sw + "/On"));
        EXPECT_EQ(game.prefs().Entries(), storedBefore) << "the switch is not stored";

        buzzes.Clear();
        for (const char* b : {game::paths::kBtnMusic, game::paths::kBtnMusic,
                              game::paths::kBtnCloseSetting, game::paths::kBtnSettings})
            game.Tap(b);
        EXPECT_TRUE(game.Shown(sw + "/Off")) << "the card shows the switch as it is";
        EXPECT_TRUE(buzzes.records().empty());
        EXPECT_EQ(game.Sounds().back(), game::SoundController::kSoundButton)
            << "clicks still sound";

        game.Tap(sw);  // on again: this press was made with vibration off
        EXPECT_TRUE(buzzes.records().empty());
        EXPECT_TRUE(game::Vibrate::IsVibrate);
        EXPECT_TRUE(game.Shown(sw + "/On"));
        game.Tap(game::paths::kBtnCloseSetting);
        ASSERT_EQ(buzzes.records().size(), 1u);
        EXPECT_EQ(buzzes.records()[0].milliseconds, 60);

        game.Tap(game::paths::kBtnSettings);
        game.Tap(sw);
        ASSERT_FALSE(game::Vibrate::IsVibrate);
    }
    perch_test::GameFixture next;
    next.Start();
    EXPECT_TRUE(game::Vibrate::IsVibrate) << "every start begins with vibration on";
    next.services().vibrator.Clear();
    next.Tap(game::paths::kBtnSettings);
    EXPECT_TRUE(next.Shown(sw + "/On"));
    EXPECT_EQ(next.services().vibrator.records().size(), 1u);
}

}  // namespace
