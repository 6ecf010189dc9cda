// Birds on the real scene: their look (skin, idle and highlight), the timing
// of a flight and which way they face while they fly.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "game/GameFixture.h"
#include "game/anim/SkeletonAnimator.h"
#include "game/core/BirdTestBoard.h"

namespace {

using perch_test::AtLevel;
using perch_test::GameFixture;
using perch_test::GameFixtureOptions;
using perch_test::LevelJson;

constexpr int kLevel = perch_test::kBirdTestLevel;
const std::string& kLevelText = perch_test::kBirdTestLevelText;
using perch_test::Playing;

// A skeleton with no skin set gives "", so a missing skin fails the comparison as a plain
// mismatch.
std::string Skin(const game::Bird& b) {
    const engine::Skin* s = b.anim->thisSkeletonControl()->skeleton()->skin();
    return s ? s->name() : "";
}

// The length comes from the bird's own skeleton data, so expected times follow the asset. The
// result of the lookup is dereferenced unchecked: the animation must exist.
float Seconds(const std::string& animation, const game::Bird& b) {
    const engine::SkeletonData& d = *b.anim->thisSkeletonControl()->skeletonDataAsset();
    return d.FindAnimation(animation)->duration;
}

TEST(BirdTest, LooksFollowTheTypeAndTheIdleDrawnAtCreation) {
    GameFixture game(AtLevel(kLevel));
    game.SetLevel(kLevel, kLevelText);
    game.Start();
    int idle2 = 0;
    for (const game::Bird* b : game.gm().PoolBird()) idle2 += b->idleAnimation() == "idle2";
    const int all = int(game.gm().PoolBird().size());
    // Both bounds are strict and leave room for chance: of 40 birds, 11 to 29 may have drawn
    // "idle2".
    EXPECT_GT(idle2, all / 4);
    EXPECT_LT(idle2, all - all / 4);
    for (int i = 0; i < 4; ++i)
        for (const game::Bird* b : game.stack(i).lstCurBird) {
            EXPECT_EQ(Skin(*b), "bird" + std::to_string(b->type() + 1));
            EXPECT_EQ(Playing(*b), b->idleAnimation());
        }
    // A picked-up run shows the highlight of each bird's own idle, and a drop shows it plain.
    game.TapStack(3);
    // Branch 3 is dealt 1, 2, 0, 0, so its top run is the two 0s.
    ASSERT_EQ(game.gm().tempBirdChoose.size(), 2u);
    game.Frames(1);
    for (const game::Bird* b : game.gm().tempBirdChoose)
        EXPECT_EQ(Playing(*b), b->idleAnimation() + "_highlight");
    // A copy, because the second tap ends the choice and the birds must still be at hand for the
    // check after it.
    const std::vector<game::Bird*> run = game.gm().tempBirdChoose;
    game.TapStack(3);
    game.Frames(1);
    for (const game::Bird* b : run) EXPECT_EQ(Playing(*b), b->idleAnimation());
    // Outside fog levels the overlay is never shown.
    game::Bird& bird = *game.stack(0).lstCurBird.front();
    bird.ActiveFog(true);
    EXPECT_FALSE(bird.Fog()->activeSelf());
}

struct FlightCase {
    const char* name;
    // Branch indexes. The test expects a single bird on top of the first and no birds on the
    // second, so that the bird lands on perch 0.
    int from, to;
    bool mirroredInFlight;  // as drawn on the screen
};

class FlightTest : public ::testing::TestWithParam<FlightCase> {};

TEST_P(FlightTest, FliesAtAThousandUnitsASecondFacingItsWay) {
    const FlightCase& c = GetParam();
    GameFixture game(AtLevel(kLevel));
    game.SetLevel(kLevel, kLevelText);
    game.Start();
    // The top bird differs from the one below it on both source branches (1, 1, 1, 0 and 2, 2, 2,
    // 3), so it flies alone.
    game::Bird& bird = *game.stack(c.from).lstCurBird.back();
    engine::Transform* perch = game.stack(c.to).LstSlot()[0];
    // The flight covers the way from where the bird stands to its new perch's origin.
    const engine::Vec3 w = bird.transform()->position();
    // Measured before the taps, since the move makes the bird a child of the perch at once. The
    // distance is in the perch's local units, with the depth left out.
    const engine::Vec3 local = perch->InverseTransformPoint({w.x, w.y, 0});
    const float flight = std::sqrt(local.x * local.x + local.y * local.y) / 1000.0f;
    ASSERT_GT(flight, 0.1f);
    // The flight lies between fixed parts: a way of 500 units takes 0.5 s, which makes the length
    // of "fly1" plus 0.72 s.
    const float expected = Seconds("fly1", bird) + 0.02f + flight + 0.2f;

    game.TapStack(c.from);
    game.TapStack(c.to);
    EXPECT_EQ(bird.transform()->parent(), perch);
    EXPECT_TRUE(game::SoundController::Instance()->IsLooping(game::Bird::kSoundWings));
    bool sawFly2 = false, mirrored = false, unmirrored = false;
    const int frames = game.StepUntil(
        [&] {
            if (Playing(bird) == "fly2") {
                sawFly2 = true;
                // The scale with all parents counted in: the bird already hangs below its new
                // perch, so its local scale alone would not tell how it looks on a mirrored
                // branch.
                const float x = bird.transform()->lossyScale().x;
                // Two flags rather than one, so that a bird that turns round during "fly2" sets
                // both and fails one of the checks below.
                mirrored |= x < 0;
                unmirrored |= x > 0;
            }
            return !game.stack(c.to).isMoving();
        },
        5);
    ASSERT_GT(frames, 0);
    // The tolerance is two and a half frames, about 0.042 s.
    EXPECT_NEAR(frames / 60.0f, expected, 2.5f / 60.0f);
    EXPECT_TRUE(sawFly2);
    EXPECT_EQ(mirrored, c.mirroredInFlight);
    EXPECT_EQ(unmirrored, !c.mirroredInFlight);
    // Landed: standing below the perch's centre, unturned, idle, the wings quiet.
    const engine::Vec3 p = bird.transform()->localPosition();
    EXPECT_NEAR(p.x, 0, 1e-3);
    EXPECT_NEAR(p.y, -game.gm().distanceBirdStand, 1e-3);
    EXPECT_EQ(bird.transform()->localScale().x, 1);
    EXPECT_EQ(Playing(bird), bird.idleAnimation());
    EXPECT_FALSE(game::SoundController::Instance()->IsLooping(game::Bird::kSoundWings));
}

INSTANTIATE_TEST_SUITE_P(Ways, FlightTest,
                         ::testing::Values(FlightCase{"RightwardOntoAMirroredBranch", 0, 5, false},
                                           FlightCase{"LeftwardOntoAPlainBranch", 1, 4, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BirdTest, LeavingBirdsFlyLocallyForTheirFixedTime) {
    GameFixture game(AtLevel(kLevel));
    // Branch 0 holds four 0s and the others are empty, so moving it whole completes branch 1 and
    // sends the birds to the pool.
    game.SetLevel(kLevel, LevelJson(3, {0, 0, 0, 0}));
    game.Start();
    const std::vector<game::Bird*> birds = game.stack(0).lstCurBird;
    game.TapStack(0);
    game.TapStack(1);
    // The same sum as for a flight between branches, with a fixed 1.2 s in place of distance /
    // 1000.
    const float expected = Seconds("fly1", *birds[0]) + 0.02f + 1.2f + 0.2f;
    // Each bird shows its completion effect from its take-off for the pool until it lands.
    std::vector<int> shownFor(birds.size(), 0);
    // Six seconds of frames, to cover the move, the wait on the branch and the flight to the pool.
    // Counting frames per bird makes their different departure times irrelevant.
    for (int f = 0; f < 6 * 60; ++f) {
        game.Frames(1);
        for (size_t i = 0; i < birds.size(); ++i)
            if (birds[i]->fx_finish->activeSelf()) ++shownFor[i];
    }
    for (size_t i = 0; i < birds.size(); ++i) {
        EXPECT_NEAR(shownFor[i] / 60.0f, expected, 2.5f / 60.0f) << i;
        EXPECT_EQ(birds[i]->transform()->parent(), game.gm().boxPoolBird->transform());
        EXPECT_TRUE(birds[i]->gameObject()->activeSelf());  // it stays shown in the pool
    }
}

}  // namespace
