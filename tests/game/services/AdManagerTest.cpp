// The rewarded-video service over the simulated ad SDK, headless: the retry
// waits of failed loads, the skip that waits for the close, the reward order
// of several armed flags, and a flag that no video could pay.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/platform/MemoryLog.h"
#include "engine/sdk/SimulatedAdSdk.h"
#include "game/modes/FogMode.h"
#include "game/scenes/GameScene.h"
#include "game/services/AdManager.h"
#include "game/services/ServiceSettings.h"
#include "tests/game/GameFixture.h"

namespace {

using engine::sdk::AdErrorCode;
using engine::sdk::AdOutcome;
using engine::sdk::AdVideoState;
using perch_test::AtLevel;
using perch_test::GameFixture;

constexpr int kLevel = 6;

game::AdManager& Ads() {
    return *game::AdManager::instance;
}

bool Logged(GameFixture& game, const std::string& text) {
    for (const engine::LogLine& l : game.log().Lines(0))
        if (l.text == text) return true;
    return false;
}

// Shows the ready video for the armed flags and plays it to its end (paid or not), then closes it.
void WatchVideo(GameFixture& game, bool toTheEnd) {
    Ads().showRewardVideo();
    game.Frames(1);
    ASSERT_EQ(game.services().ads.status().video, AdVideoState::Playing);
    if (toTheEnd) game.Seconds(game.services().ads.options().videoSeconds + 0.1f);
    ASSERT_TRUE(game.services().ads.CloseVideo());
    game.Frames(1);
}

TEST(AdManagerTest, FailedLoadsWaitLongerEachTimeUpToAMinuteAndASuccessStartsOver) {
    GameFixture game(AtLevel(kLevel));
    game.Start();
    engine::sdk::SimulatedAdSdk& sdk = game.services().ads;
    ASSERT_TRUE(Ads().VideoRewardIsLoaded());
    sdk.options().loadSeconds = 0;
    sdk.options().fillRate = 0;
    // Seconds from each load request to the next while every load fails.
    auto waits = [&](int count) {
        std::vector<double> out;
        int loads = sdk.status().loads;
        double last = game.engine().time().time;
        while (int(out.size()) < count) {
            game.Frames(1);
            if (sdk.status().loads == loads) continue;
            loads = sdk.status().loads;
            const double now = game.engine().time().time;
            out.push_back(std::round((now - last) * 10) / 10);
            last = now;
        }
        return out;
    };
    Ads().skip = true;  // a video to use up the loaded one; its close asks for the next
    WatchVideo(game, false);
    EXPECT_EQ(waits(7), (std::vector<double>{2, 4, 8, 16, 32, 64, 64}));
    EXPECT_EQ(Ads().rewardedRetryAttempt, 7);
    EXPECT_TRUE(Logged(game, "Rewarded ad failed to load with error code: NoFill"));
    // The next load fills: the count starts over, and the next failure waits 2 seconds again.
    sdk.options().fillRate = 1;
    game.Seconds(65);
    ASSERT_TRUE(Ads().VideoRewardIsLoaded());
    EXPECT_EQ(Ads().rewardedRetryAttempt, 0);
    sdk.options().fillRate = 0;
    Ads().skip = true;
    WatchVideo(game, false);
    EXPECT_EQ(waits(2), (std::vector<double>{2, 4}));
}

TEST(AdManagerTest, ASkipVideoClosedBeforeItsRewardLeavesTheLevel) {
    GameFixture game(AtLevel(kLevel));
    game.Start();
    game.gm()._adsSkip = true;
    game.Tap(game::paths::kBtnSkip);
    game.Frames(1);
    ASSERT_EQ(game.services().ads.status().video, AdVideoState::Playing);
    EXPECT_TRUE(Ads().skip);
    EXPECT_TRUE(game.gm().pause());
    game.Seconds(2);  // part of the countdown
    ASSERT_TRUE(game.services().ads.CloseVideo());
    game.Seconds(1);
    EXPECT_EQ(game.gm().indexLevel(), kLevel);
    EXPECT_FALSE(Ads().skip);
    EXPECT_FALSE(game.gm().rewardSkip);
    EXPECT_FALSE(game.gm().pause());
    EXPECT_FALSE(Logged(game, "skip"));
    EXPECT_TRUE(Logged(game, "Closed reward"));
    EXPECT_TRUE(Ads().rewardsPaid().empty());
}

TEST(AdManagerTest, APaidSkipWaitsForTheCloseThenGoesOn) {
    GameFixture game(AtLevel(kLevel));
    game.Start();
    game.gm()._adsSkip = true;
    game.Tap(game::paths::kBtnSkip);
    game.Seconds(5.5f);  // the whole countdown: the reward arrives
    EXPECT_TRUE(game.gm().rewardSkip);
    EXPECT_EQ(game.gm().indexLevel(), kLevel) << "the skip waits for the close";
    // The close button, as a player taps it.
    engine::GameObject* close = game.engine().Find("AdVideo/BtnClose");
    ASSERT_TRUE(close && close->activeInHierarchy());
    game.Tap(*close->transform());
    game.Frames(1);
    EXPECT_EQ(game.gm().indexLevel(), kLevel + 1);
    EXPECT_FALSE(game.gm().rewardSkip);
    EXPECT_EQ(game.Events().back(), "reward_complete_level_7");
    EXPECT_FALSE(game.engine().Find("AdVideo"));
}

TEST(AdManagerTest, TwoArmedFlagsArePaidInTheRewardOrderAndTheCloseClearsBoth) {
    GameFixture game(AtLevel(kLevel));
    game.prefs().SetInt("numUndo", 0);
    game.Start();
    game::GameManager& gm = game.gm();
    gm.numAddStack = 0;
    Ads().undo = true;
    Ads().addStack = true;
    Ads().showRewardVideo();
    game.Seconds(5.5f);
    EXPECT_EQ(std::vector<std::string>(Ads().rewardsPaid().begin(), Ads().rewardsPaid().end()),
              (std::vector<std::string>{"addStack", "undo"}));
    EXPECT_EQ(gm.numAddStack, 1);
    EXPECT_EQ(gm.numUndo(), 5);
    EXPECT_TRUE(Ads().undo && Ads().addStack) << "the reward clears no flag";
    ASSERT_TRUE(game.services().ads.CloseVideo());
    game.Frames(1);
    EXPECT_FALSE(Ads().undo);
    EXPECT_FALSE(Ads().addStack);
}

TEST(AdManagerTest, AFlagNoVideoCouldPayIsClearedAtOnce) {
    GameFixture game(AtLevel(kLevel));
    game.prefs().SetInt("numUndo", 0);
    game.Start();
    game::GameManager& gm = game.gm();
    gm._adsHint = true;
    gm.numAddStack = 0;
    engine::sdk::SimulatedAdSdk& sdk = game.services().ads;
    // The loaded video cannot be displayed: the undo it was asked for is dropped.
    sdk.QueueDisplayFailures({AdErrorCode::InternalError});
    sdk.options().loadSeconds = 3;
    game.TapStack(1);
    game.TapStack(2);
    game.Seconds(2);
    game.Tap(*gm.btnUndo);
    game.Frames(1);
    EXPECT_FALSE(Ads().undo);
    EXPECT_FALSE(gm.pause());
    EXPECT_TRUE(Logged(game, "Rewarded ad failed to display with error code: InternalError"));
    // No video is ready while the next one loads: that request is dropped as well.
    game.Seconds(1);
    ASSERT_FALSE(Ads().VideoRewardIsLoaded());
    game.Tap(*gm.btnUndo);
    EXPECT_FALSE(Ads().undo);
    EXPECT_EQ(sdk.status().video, AdVideoState::None);
    // The next video, for the extra branch, pays the extra branch alone.
    game.Seconds(3);
    ASSERT_TRUE(Ads().VideoRewardIsLoaded());
    game.Tap(*gm.btnAddStack);
    game.Seconds(5.5f);
    EXPECT_EQ(gm.numAddStack, 1);
    EXPECT_EQ(gm.numUndo(), 0) << "the old undo request is not paid";
}

TEST(AdManagerTest, OfflineNoVideoShowsAndTheArmedFlagIsDropped) {
    GameFixture game(AtLevel(kLevel));
    game.Start();
    game.services().network.reachable(false);
    Ads().rewardX2 = true;
    Ads().showRewardVideo();
    game.Frames(1);
    EXPECT_FALSE(Ads().rewardX2);
    EXPECT_EQ(game.services().ads.status().video, AdVideoState::None);
}

TEST(AdManagerTest, TheSdkKeyAndTheAdUnitAreNeverLogged) {
    GameFixture game(AtLevel(kLevel));
    game.Start();
    const game::AdSettings settings = Ads().settings();
    ASSERT_TRUE(game::IsSdkKey(settings.sdkKey));
    ASSERT_TRUE(game::IsAdUnitId(settings.rewardedAdUnitId));
    game.services().ads.QueueLoads({AdOutcome::Fail(AdErrorCode::Timeout)});
    Ads().undo = true;
    WatchVideo(game, true);
    game.Seconds(3);
    ASSERT_GT(game.log().Lines(0).size(), 3u);
    for (const engine::LogLine& l : game.log().Lines(0)) {
        EXPECT_EQ(l.text.find(settings.sdkKey), std::string::npos) << l.text;
        EXPECT_EQ(l.text.find(settings.rewardedAdUnitId), std::string::npos) << l.text;
    }
}

}  // namespace
