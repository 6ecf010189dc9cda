// Selection and moves on the real scene: taps go to the branch buttons
// through the event system and time runs frame by frame.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/GameFixture.h"
#include "game/modes/Tutorial.h"

namespace {

using perch_test::AtLevel;
using perch_test::GameFixture;
using perch_test::GameFixtureOptions;
using perch_test::LevelJson;
using Types = std::vector<int>;

constexpr int kLevel = 6;  // level 7: classic, no tutorial, hints on
constexpr int kWait = -1;  // in a tap list: let two seconds pass

// Branch 0 holds three 0s over a 2; branch 1 a pair of 2s over 1, 0; branch 2 three 1s under a 2.
const std::string kRunLevel = LevelJson(5, {2, 0, 0, 0, 1, 0, 2, 2, 1, 1, 1, 2});

// The taps go out in order, and only kWait leaves time for flights to land. A list without it
// therefore checks how taps behave while birds are still in the air.
void Play(GameFixture& game, const std::vector<int>& taps) {
    for (int t : taps) {
        if (t == kWait)
            game.Seconds(2);
        else
            game.TapStack(t);
    }
}

// The first move takes the two 2s of branch 1 to the empty branch 3, so branch 1 is left with 1, 0
// and two free perches. Of the three 0s on branch 0 only two then fit, and the third stays behind
// over the 2.
TEST(StackTest, RunOfThreeOntoABranchHoldingTwoMovesTwo) {
    GameFixture game(AtLevel(kLevel));
    game.SetLevel(kLevel, kRunLevel);
    game.Start();
    Play(game, {1, 3, kWait, 0, 1});
    // The lists change at the tap; the flights only show it.
    EXPECT_EQ(game.Types(1), (Types{1, 0, 0, 0}));
    EXPECT_EQ(game.Types(0), (Types{2, 0}));
    // ASSERT rather than EXPECT, because back() on an empty history would be undefined behaviour.
    ASSERT_EQ(game.gm().history.size(), 2u);
    EXPECT_EQ(game.gm().history.back().lstBird.size(), 2u);
    EXPECT_FALSE(game.gm().history.back().isFinish);
    EXPECT_EQ(game.gm().countMove, 2);
    // The 0 that found no room does not stay selected; the move ends the selection as a whole.
    EXPECT_FALSE(game.gm().Choosed());
    game.Seconds(2);
    EXPECT_EQ(game.PerchTypes(1), (Types{1, 0, 0, 0}));
    EXPECT_EQ(game.PerchTypes(0), (Types{2, 0}));
    // A landed bird rests distanceBirdStand below the origin of its perch, centred in x.
    for (game::Bird* b : game.stack(1).lstCurBird) {
        const engine::Vec3 p = b->transform()->localPosition();
        EXPECT_NEAR(p.x, 0, 1e-3);
        EXPECT_NEAR(p.y, -game.gm().distanceBirdStand, 1e-3);
    }
}

TEST(StackTest, RunOntoAnEmptyBranchMovesEveryBird) {
    GameFixture game(AtLevel(kLevel));
    game.SetLevel(kLevel, kRunLevel);
    game.Start();
    Play(game, {0, 4});
    EXPECT_EQ(game.Types(4), (Types{0, 0, 0}));
    EXPECT_EQ(game.Types(0), (Types{2}));
    // The bird lists are already final here, yet the branch counts as moving until the flights are
    // over.
    EXPECT_TRUE(game.stack(4).isMoving());
    game.Seconds(2);
    EXPECT_FALSE(game.stack(4).isMoving());
    EXPECT_EQ(game.PerchTypes(4), (Types{0, 0, 0}));
}

// One tap sequence on kRunLevel and the state it must leave. The run length is compared only when
// selected is 0 or more, so the 0 in the other rows is a filler.
struct SelectionCase {
    const char* name;
    std::vector<int> taps;
    int selected;  // branch of the selected run, -1 for none
    size_t run;
    std::vector<std::string> sounds;
    int tutorialCount;
};

class SelectionTest : public ::testing::TestWithParam<SelectionCase> {};

TEST_P(SelectionTest, TapsLeaveTheSelectionAndSounds) {
    const SelectionCase& c = GetParam();
    GameFixture game(AtLevel(kLevel));
    game.SetLevel(kLevel, kRunLevel);
    game.Start();
    Play(game, c.taps);
    game::GameManager& gm = game.gm();
    EXPECT_EQ(gm.Choosed(), c.selected >= 0);
    if (c.selected >= 0) {
        // Stops the test before the null pointer would be followed on the next line.
        ASSERT_NE(gm.LastStack(), nullptr);
        EXPECT_EQ(gm.LastStack()->index, c.selected);
        EXPECT_EQ(gm.tempBirdChoose.size(), c.run);
    }
    // The whole list is compared in order, so an extra or missing sound fails too. Pick-ups are
    // what sound: {0, 0} expects one "0", and the drop adds nothing.
    EXPECT_EQ(game.Sounds(), c.sounds);
    // The expected count is one for each tap plus one for each refused drop: {1, 3, wait, 0, 3} is
    // four taps and one refusal, hence 5.
    EXPECT_EQ(game::Tutorial::Instance()->CountTut(), c.tutorialCount);
}

// In the OtherTopType row branch 3 has received the two 2s before the 0s are offered. The 0s
// cannot land on a 2, so that pair becomes the selection, with a run of 2.
INSTANTIATE_TEST_SUITE_P(
    Taps, SelectionTest,
    ::testing::Values(
        SelectionCase{"EmptyBranchDoesNothing", {3}, -1, 0, {}, 1},
        SelectionCase{"TopRunIsPickedUp", {0}, 0, 3, {"0"}, 1},
        SelectionCase{"SameBranchAgainDrops", {0, 0}, -1, 0, {"0"}, 2},
        // A refused drop is handled as a fresh pick-up: the tutorial sees two taps.
        SelectionCase{"FullBranchTakesTheSelection", {0, 2}, 2, 1, {"0", "2"}, 3},
        SelectionCase{
            "OtherTopTypeTakesTheSelection", {1, 3, kWait, 0, 3}, 3, 2, {"2", "0", "2"}, 5},
        // A branch that is still receiving birds cannot be picked up.
        SelectionCase{"ReceivingBranchCannotBePickedUp", {1, 3, 0, 3}, -1, 0, {"2", "0"}, 5}),
    [](const auto& info) { return std::string(info.param.name); });

struct SoundCase {
    int type;
    const char* sound;
};

class SelectionSoundTest : public ::testing::TestWithParam<SoundCase> {};

TEST_P(SelectionSoundTest, TopBirdTypeChoosesTheSound) {
    // The modulo keeps the second type within 0 to 9 and different from t: for t = 9, u is 0.
    const int t = GetParam().type, u = (t + 1) % 10;
    GameFixture game(AtLevel(kLevel));
    // Branch 0 gets two t over two u, so the run picked up is 2 long and its type is t. Each type
    // appears four times, enough to fill one branch.
    game.SetLevel(kLevel, LevelJson(4, {u, u, t, t, t, t, u, u}));
    game.Load();
    game.Seconds(2);  // set up and loaded; the birds may still be flying in
    game.TapStack(0);
    EXPECT_EQ(game.gm().tempBirdChoose.size(), 2u);
    EXPECT_EQ(game.Sounds(), std::vector<std::string>{GetParam().sound});
}

// Types 6 and 8 share the sounds of 0 and 5. The test names are built from the type, since names
// built from the sound would clash and gtest needs them unique.
INSTANTIATE_TEST_SUITE_P(Types, SelectionSoundTest,
                         ::testing::Values(SoundCase{0, "0"}, SoundCase{1, "1"}, SoundCase{2, "2"},
                                           SoundCase{3, "3"}, SoundCase{4, "4"}, SoundCase{5, "5"},
                                           SoundCase{6, "0"}, SoundCase{7, "7"}, SoundCase{8, "5"},
                                           SoundCase{9, "9"}),
                         [](const auto& info) { return "Type" + std::to_string(info.param.type); });

// Branch 0 is 0, 1, 2, 2. Without fog the tap would take both 2s; the lower one is covered, so the
// run is 1.
TEST(StackTest, FogLevelPicksUpOnlyUncoveredBirds) {
    constexpr int kFogLevel = 9;  // level 10
    GameFixture game(AtLevel(kFogLevel));
    game.SetLevel(kFogLevel, LevelJson(5, {0, 1, 2, 2, 2, 2, 1, 0, 1, 1, 0, 0}));
    game.Start();
    ASSERT_EQ(game.gm().modePlay, game::ModePlay::Fog);
    const auto& birds = game.stack(0).lstCurBird;
    for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(birds[i]->Fog()->activeSelf()) << i;
    EXPECT_FALSE(birds[3]->Fog()->activeSelf());
    game.TapStack(0);
    EXPECT_EQ(game.gm().tempBirdChoose.size(), 1u);
}

struct ShakeCase {
    int from, to;
    float angle;
};

class ShakeTest : public ::testing::TestWithParam<ShakeCase> {};

// Both targets are empty branches, so the run is accepted and its landing sets off the wobble.
TEST_P(ShakeTest, TargetWobblesByItsColumnAndComesBack) {
    const ShakeCase& c = GetParam();
    GameFixture game(AtLevel(kLevel));
    game.SetLevel(kLevel, kRunLevel);
    game.Start();
    game.TapStack(c.from);
    game.TapStack(c.to);
    engine::Transform* t = game.stack(c.to).transform();
    // Brings the angle into -180 to 180, so that a tilt to the left reported as 355 reads as -5
    // and can be compared by size and sign.
    auto z = [t] {
        const float a = t->localEulerAngles().z;
        return a > 180 ? a - 360 : a;
    };
    const int start = game.StepUntil([&] { return std::fabs(z()) > 1e-4f; }, 3);
    ASSERT_GT(start, 0);
    float peak = 0;
    // The condition also records the largest tilt seen on the way, sign kept, so one pass gives
    // both the peak and the number of frames until the branch is level again.
    const int back = game.StepUntil(
        [&] {
            const float now = z();
            if (std::fabs(now) > std::fabs(peak)) peak = now;
            return std::fabs(now) < 1e-4f;
        },
        1);
    EXPECT_NEAR(peak, c.angle, 0.3f);
    // 0.4 s at 60 frames a second is 24 frames; the margin covers the thresholds at both ends.
    EXPECT_NEAR(back, 24, 2);  // 0.4 s in all
}

INSTANTIATE_TEST_SUITE_P(Columns, ShakeTest,
                         ::testing::Values(ShakeCase{0, 4, -5}, ShakeCase{0, 3, 5}),
                         [](const auto& info) {
                             return std::string(info.param.to % 2 == 0 ? "Left" : "Right");
                         });

TEST(StackTest, TargetWobblesOnceWhenTheRunsFirstBirdLands) {
    GameFixture game(AtLevel(kLevel));
    game.SetLevel(kLevel, kRunLevel);
    game.Start();
    game.TapStack(0);
    // A copy, so the birds can still be followed after the next tap ends the selection. Index 0 is
    // the top bird of the source branch.
    const std::vector<game::Bird*> run = game.gm().tempBirdChoose;
    ASSERT_EQ(run.size(), 3u);
    game.TapStack(4);  // the top bird crosses three perches, the others one
    engine::Transform* t = game.stack(4).transform();
    const float stand = game.gm().distanceBirdStand;
    auto landed = [&](const game::Bird* b) {
        const engine::Vec3 p = b->transform()->localPosition();
        return std::fabs(p.x) < 1e-3f && std::fabs(p.y + stand) < 1e-3f;
    };
    // -1 marks a bird not yet seen on its perch; only the first frame that finds it there is kept.
    std::vector<int> landedAt(run.size(), -1);
    int tiltAt = -1, wobbles = 0;
    bool tilted = false;
    for (int f = 1; f <= 3 * 60; ++f) {
        game.Frames(1);
        for (size_t i = 0; i < run.size(); ++i)
            if (landedAt[i] < 0 && landed(run[i])) landedAt[i] = f;
        const bool now = std::fabs(t->localEulerAngles().z) > 1e-4f;
        // Counts only the change from level to tilted, so a wobble lasting many frames counts
        // once.
        if (now && !tilted) {
            ++wobbles;
            if (tiltAt < 0) tiltAt = f;
        }
        tilted = now;
    }
    // Rules out a leftover -1, which would make the comparisons of landing frames below
    // meaningless.
    for (int f : landedAt) ASSERT_GT(f, 0);
    EXPECT_EQ(wobbles, 1);
    // The source's top bird lands last here, the farthest from its new perch, and only it shakes
    // the branch.
    EXPECT_GT(landedAt[0], landedAt[2]);
    // The tilt must show in the frame in which the top bird lands or in the one after it, not at
    // an earlier landing.
    EXPECT_GE(tiltAt, landedAt[0]);
    EXPECT_LE(tiltAt, landedAt[0] + 1);
}

// A receiving branch refuses to be picked up from but still accepts birds of its top type. The
// second move must find its free perch from the list, which already counts the two birds in
// flight.
TEST(StackTest, BirdsCanBeSentToABranchStillReceiving) {
    GameFixture game(AtLevel(kLevel));
    game.SetLevel(kLevel, kRunLevel);
    game.Start();
    game.TapStack(1);
    game.TapStack(3);  // the two 2s of branch 1 are in the air to branch 3
    ASSERT_TRUE(game.stack(3).isMoving());
    game.TapStack(2);
    game.TapStack(3);  // the top 2 of branch 2 follows them
    EXPECT_EQ(game.Types(3), (Types{2, 2, 2}));
    EXPECT_EQ(game.gm().history.size(), 2u);
    game.Seconds(3);
    EXPECT_EQ(game.PerchTypes(3), (Types{2, 2, 2}));
    EXPECT_FALSE(game.stack(3).isMoving());
}

}  // namespace
