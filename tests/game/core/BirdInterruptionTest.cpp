// A bird given something new while a flight is still running, at every frame of
// that flight: a second flight, a highlight, a new level's entry, a lean taken
// from a wobbling branch. It always ends on the perch it was last sent to,
// upright and idle, and every flight's callback runs exactly once (a new
// level's entry drops the old level's).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "game/GameFixture.h"
#include "game/anim/SkeletonAnimator.h"
#include "game/core/BirdTestBoard.h"

namespace {

using perch_test::AtLevel;
using perch_test::GameFixture;
using perch_test::LevelJson;

constexpr int kLevel = perch_test::kBirdTestLevel;
const std::string& kLevelText = perch_test::kBirdTestLevelText;
using perch_test::Playing;

int FlightFrames(const game::Bird& b, engine::Transform* perch) {
    const engine::Vec3 w = b.transform()->position();
    const engine::Vec3 local = perch->InverseTransformPoint({w.x, w.y, 0});
    const float fly1 =
        b.anim->thisSkeletonControl()->skeletonDataAsset()->FindAnimation("fly1")->duration;
    const float way = std::sqrt(local.x * local.x + local.y * local.y) / game::Bird::kFlightSpeed;
    return int(std::ceil((fly1 + game::Bird::kTakeOffPause + way + game::Bird::kLandingTime) * 60));
}

class BirdInterruptionTest : public ::testing::Test {
protected:
    void SetUp() override {
        game.SetLevel(kLevel, kLevelText);
        game.Start();
    }
    // Sends the bird to `perch` from where it is, as a move does.
    void SendTo(game::Bird& b, engine::Transform* perch, int& landed) {
        b.transform()->SetParent(perch, true);
        const engine::Vec3 w = b.transform()->position();
        b.Move(false, {w.x, w.y}, [&landed] { ++landed; });
    }
    void ExpectStandingOn(const game::Bird& b, engine::Transform* perch, const std::string& when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(b.transform()->parent(), perch);
        EXPECT_FALSE(b.inFlight());
        const engine::Vec3 p = b.transform()->localPosition();
        EXPECT_NEAR(p.x, 0, 1e-3);
        EXPECT_NEAR(p.y, -game.gm().distanceBirdStand, 1e-3);
        EXPECT_NEAR(b.transform()->eulerAngles().z, 0, 1e-3);
        EXPECT_EQ(b.transform()->localScale().x, 1);
    }
    GameFixture game{AtLevel(kLevel)};
};

TEST_F(BirdInterruptionTest, ASecondFlightAtAnyFrameOfTheFirstLandsAndReportsBoth) {
    game::Bird& bird = *game.stack(0).lstCurBird.back();
    engine::Transform* home = bird.transform()->parent();
    engine::Transform* away = game.stack(5).LstSlot()[0];
    const int frames = FlightFrames(bird, away);
    ASSERT_GT(frames, 30);
    // From the take-off's first frame through its pause, the flight and the landing.
    for (int cut = 0; cut <= frames; ++cut) {
        int first = 0, second = 0;
        SendTo(bird, away, first);
        game.Frames(cut);
        SendTo(bird, home, second);
        game.Seconds(2);
        const std::string when = "cut after " + std::to_string(cut) + " frames";
        EXPECT_EQ(first, 1) << when;
        EXPECT_EQ(second, 1) << when;
        ExpectStandingOn(bird, home, when);
        EXPECT_EQ(Playing(bird), bird.idleAnimation()) << when;
    }
}

TEST_F(BirdInterruptionTest, AHighlightInFlightWaitsForTheLanding) {
    game::Bird& bird = *game.stack(1).lstCurBird.back();
    engine::Transform* away = game.stack(4).LstSlot()[0];
    const int frames = FlightFrames(bird, away);
    engine::Transform* perches[2] = {bird.transform()->parent(), away};
    int trip = 0;
    for (int at = 0; at <= frames; at += 5) {
        for (bool on : {true, false}) {
            int landed = 0;
            engine::Transform* to = perches[++trip % 2];
            SendTo(bird, to, landed);
            game.Frames(at);
            bird.SetHighLight(on);
            game.Seconds(3);
            const std::string when =
                std::string(on ? "highlight" : "plain") + " after " + std::to_string(at);
            EXPECT_EQ(landed, 1) << when;
            ExpectStandingOn(bird, to, when);
            EXPECT_EQ(Playing(bird), bird.idleAnimation() + (on ? "_highlight" : "")) << when;
            bird.SetHighLight(false);
        }
    }
}

TEST_F(BirdInterruptionTest, AnEntryStillWaitingTakesAHighlightAndStillFlies) {
    game::Bird& bird = *game.stack(2).lstCurBird.front();
    engine::Transform* perch = bird.transform()->parent();
    int landed = 0;
    bird.SetType(bird.type(), [&landed] { ++landed; });
    ASSERT_TRUE(bird.inFlight());
    bird.SetHighLight(true);
    bird.SetHighLight(false);
    game.Seconds(3.5f);
    EXPECT_EQ(landed, 1);
    ExpectStandingOn(bird, perch, "entry");
    EXPECT_TRUE(bird.gameObject()->activeSelf());
}

TEST_F(BirdInterruptionTest, ANewEntryDropsTheOldOneWithoutReportingIt) {
    game::Bird& bird = *game.stack(3).lstCurBird.front();
    engine::Transform* perch = bird.transform()->parent();
    // A restart at any moment of an entrance: the bird is dealt again.
    // The first entry cannot have landed yet: its flight alone takes 1.2 s.
    for (int gap : {0, 5, 20, 40, 60}) {
        int old = 0, fresh = 0;
        bird.SetType(bird.type(), [&old] { ++old; });
        game.Frames(gap);
        bird.SetType(bird.type(), [&fresh] { ++fresh; });
        game.Seconds(3.5f);
        const std::string when = "dealt again after " + std::to_string(gap);
        EXPECT_EQ(old, 0) << when;
        EXPECT_EQ(fresh, 1) << when;
        ExpectStandingOn(bird, perch, when);
    }
}

TEST_F(BirdInterruptionTest, ABirdTakenFromAWobblingBranchLandsUpright) {
    game::Stack& source = game.stack(0);
    game::Bird& bird = *source.lstCurBird.back();
    engine::Transform* away = game.stack(4).LstSlot()[0];
    engine::Transform* home = bird.transform()->parent();
    for (int into : {3, 6, 12, 18}) {
        source.Shake();
        game.Frames(into);
        ASSERT_NE(source.transform()->localEulerAngles().z, 0) << into;
        int landed = 0;
        SendTo(bird, away, landed);
        game.Seconds(3);
        EXPECT_EQ(landed, 1);
        ExpectStandingOn(bird, away, "taken " + std::to_string(into) + " frames into the wobble");
        SendTo(bird, home, landed);
        game.Seconds(3);
        EXPECT_EQ(landed, 2);
    }
}

}  // namespace
