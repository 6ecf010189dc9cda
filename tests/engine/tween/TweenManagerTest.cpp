// The tweening library on its own: values over time, curves, delays, loops,
// callbacks that change tweens from inside a step, kill, pause and play, time
// scales, finished handles, destroyed targets and the engine hook-up.
#include "engine/core/ScreenFit.h"
#include "engine/tween/TweenManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/services/HeadlessServices.h"
#include "engine/ui/Image.h"

namespace engine {
namespace {

constexpr float kStep = 1.0f / 64;  // exact in binary: n steps add up to n/64 s

class TweenManagerTest : public ::testing::Test {
protected:
    // Both clocks get the same dt here, so a test built on Run cannot tell scaled from real time.
    // The first argument of Update is scaled time, the second real time; a test that needs them to
    // differ calls Update itself.
    void Run(int steps, float dt = kStep) {
        for (int i = 0; i < steps; ++i) tweens.Update(dt, dt);
    }
    // The object belongs to the fixture's engine, so the returned pointer is good until the object
    // or the engine goes.
    Transform* Node(const char* name = "node") { return engine.CreateObject(name)->transform(); }

    // The order of these members matters: the engine is built from the services, and members are
    // destroyed in reverse, so the tweens go first, then the engine, then the services it was
    // given.
    HeadlessServices services;
    Engine engine{services.services()};
    // Not attached to the engine in the fixture, so time moves here just when a test calls Update,
    // directly or through Run.
    TweenManager tweens;
    // Starts at -1, outside the ranges the tests animate through, so a setter that never ran shows
    // up in the checks.
    float value = -1;
    std::vector<std::string> log;
};

TEST_F(TweenManagerTest, FloatRunsFromStartToEndAndFinishesOnce) {
    int completions = 0, kills = 0;
    Tween t = tweens.Float(2, 6, 1, [&](float v) { value = v; })
                  .SetEase(Ease::Linear)
                  .OnComplete([&] { ++completions; })
                  .OnKill([&] { ++kills; });
    // 16 steps are 0.25 s, a quarter of the way from 2 to 6: 2 + 4 * 0.25 = 3.
    Run(16);
    EXPECT_FLOAT_EQ(value, 3);
    EXPECT_TRUE(t.IsActive());
    // 16 + 48 = 64 steps, exactly the 1 s duration. Because kStep adds up without rounding, the
    // tween must finish in this very step and not one later.
    Run(48);
    EXPECT_FLOAT_EQ(value, 6);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(kills, 1);
    EXPECT_FALSE(t.IsActive());
    // Steps past the end show that the completion does not repeat and that the finished tween no
    // longer counts as active.
    Run(10);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(TweenManagerTest, FinishedHandleIsHarmlessForEveryOperation) {
    int completions = 0;
    Tween t = tweens.Float(0, 1, 0.25f, [&](float v) { value = v; });
    // 16 steps are exactly the 0.25 s duration, so the handle is finished before the slot is
    // handed out again.
    Run(16);
    ASSERT_FALSE(t.IsActive());
    // The slot is reused by a new tween; the old handle must not reach it.
    Tween fresh = tweens.Float(0, 1, 1, [&](float v) { value = v; }).SetEase(Ease::Linear);
    // This is the precondition for the rest of the test. If the new tween sat in another slot, the
    // stale calls below could not reach it anyway and the test would prove nothing.
    ASSERT_EQ(fresh.index(), t.index());
    // A handle matched by slot index alone would complete the fresh tween here. The calls after it
    // would likewise pause it, speed it up or change its curve.
    t.Kill(true);
    t.Pause();
    t.timeScale(5);
    t.SetLoops(3).SetDelay(2).SetEase(Ease::InBack).OnComplete([&] { ++completions; });
    // A finished handle reads as scale 0, neither the 5 just passed in nor the scale of the tween
    // now in the slot.
    EXPECT_EQ(t.timeScale(), 0);
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_TRUE(fresh.IsPlaying());
    // 32 steps are 0.5 s of a linear 1 s tween, so 0.5 shows that the scale of 5, the delay of 2
    // and the InBack curve all missed it.
    Run(32);
    EXPECT_FLOAT_EQ(value, 0.5f);
    // The fresh tween ends here, which is when a completion wrongly attached to it through the old
    // handle would fire.
    Run(32);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(Tween().IsActive());
    Tween().Kill(true);  // the null handle too
}

TEST_F(TweenManagerTest, DelayHoldsTheValueAndReadsTheStartWhenItEnds) {
    Transform* n = Node();
    // The delay covers steps 1 to 32 and the move steps 33 to 64. The start is read when the delay
    // ends, not when the tween is created.
    tweens.Move(n, {10, 0, 0}, 0.5f).SetEase(Ease::Linear).SetDelay(0.5f);
    Run(16);
    EXPECT_EQ(n->position(), (Vec3{0, 0, 0}));
    n->position({2, 0, 0});  // moved by someone else during the delay
    // Step 32 ends the delay exactly. The node must still be at the 2 set from outside, not pulled
    // back to the 0 it had at creation.
    Run(16);
    EXPECT_EQ(n->position().x, 2);
    // Half of the move is done: from 2 to 10 the middle is 6. A start captured at creation would
    // give 5.
    Run(16);
    EXPECT_FLOAT_EQ(n->position().x, 6);
    Run(16);
    EXPECT_FLOAT_EQ(n->position().x, 10);
}

TEST_F(TweenManagerTest, LoopTypes) {
    struct Case {
        LoopType type;
        // Expected values at 1 s, 1.5 s, 2 s and 3 s of a tween with three passes of 1 s each.
        float after1, after1half, after2, end;
    };
    // Yoyo's second pass runs 10 to 0 and its third forwards again, so it ends at 10. Incremental
    // shifts each pass by the full distance: the second runs 10 to 20, with 15 in the middle, and
    // the third ends at 30.
    const Case cases[] = {
        {LoopType::Restart, 0, 5, 0, 10},
        {LoopType::Yoyo, 10, 5, 0, 10},
        {LoopType::Incremental, 10, 15, 20, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        int completions = 0;
        // Reset for each case, since the fixture's value still holds the end of the case before.
        value = -1;
        Tween t = tweens.Float(0, 10, 1, [&](float v) { value = v; })
                      .SetEase(Ease::Linear)
                      .SetLoops(3, c.type)
                      .OnComplete([&] { ++completions; });
        Run(64);
        // Restart shows the new pass's start; the others sit at the turn.
        EXPECT_FLOAT_EQ(value, c.after1);
        // Landing exactly on the end of a pass counts that pass as done.
        EXPECT_EQ(t.completedLoops(), 1);
        Run(32);
        EXPECT_FLOAT_EQ(value, c.after1half);
        Run(32);
        EXPECT_FLOAT_EQ(value, c.after2);
        // Two passes are over by now, yet OnComplete waits for the end of the last one.
        EXPECT_EQ(completions, 0);
        Run(64);
        EXPECT_FLOAT_EQ(value, c.end);
        EXPECT_EQ(completions, 1);
        EXPECT_FALSE(t.IsActive());
    }
}

TEST_F(TweenManagerTest, EndlessLoopsAndBigStepsCrossSeveralPasses) {
    Tween t = tweens.Float(0, 1, 0.25f, [&](float v) { value = v; })
                  .SetEase(Ease::Linear)
                  .SetLoops(-1, LoopType::Yoyo);
    // 1.125 / 0.25 = 4.5. The middle of a pass is 0.5 in either direction, so it is the loop count
    // that shows no pass was lost in the big step.
    tweens.Update(1.125f, 1.125f);  // four and a half passes
    EXPECT_TRUE(t.IsActive());
    EXPECT_EQ(t.completedLoops(), 4);
    EXPECT_FLOAT_EQ(value, 0.5f);
    // Another 60 s is 240 more passes. A loop count of -1 gives no last pass, so the tween is
    // still active until it is killed.
    Run(64 * 60);
    EXPECT_TRUE(t.IsActive());
    t.Kill();
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenManagerTest, KillWithCompleteRunsTheCompletionInsideTheKill) {
    Transform* n = Node();
    Tween t = tweens.Move(n, {4, 0, 0}, 1).SetDelay(3).OnComplete([&] {
        log.push_back("complete at " + std::to_string(static_cast<int>(n->position().x)));
    });
    t.OnKill([&] { log.push_back("kill"); });
    // One step leaves the tween inside its 3 s delay, so the kill below has to complete a move
    // that has not begun.
    Run(1);
    // The node is put at its end value first, then the completion runs, then the kill callback,
    // all before Kill returns. That is why the log has "complete at 4" ahead of "kill", and
    // "after" last.
    t.Kill(true);
    log.push_back("after");
    EXPECT_EQ(log, (std::vector<std::string>{"complete at 4", "kill", "after"}));
    // Without completing: stopped where it is, only the kill callback.
    log.clear();
    Tween u = tweens.Float(0, 8, 1, [&](float v) { value = v; })
                  .SetEase(Ease::Linear)
                  .OnComplete([&] { log.push_back("complete"); })
                  .OnKill([&] { log.push_back("kill"); });
    Run(16);
    u.Kill(false);
    // The killed tween stood at 8 * 0.25 = 2. A full second more must neither move the value nor
    // add a completion to the log.
    Run(64);
    EXPECT_FLOAT_EQ(value, 2);
    EXPECT_EQ(log, (std::vector<std::string>{"kill"}));
}

TEST_F(TweenManagerTest, DelayedCallsOnScaledAndRealTime) {
    int scaled = 0, real = 0;
    Tween a = tweens.DelayedCall(1, [&] { ++scaled; });
    // The trailing true puts this call on real time; the one above runs on scaled time.
    tweens.DelayedCall(
        1, [&] { ++real; }, true);
    // The entry depends on whether the delayed action has already counted, so the log records
    // which of the two ran first.
    a.OnComplete([&] { log.push_back(scaled == 1 ? "action first" : "complete first"); });
    // Game time runs at half speed.
    for (int i = 0; i < 64; ++i) tweens.Update(kStep / 2, kStep);
    EXPECT_EQ(real, 1);
    EXPECT_EQ(scaled, 0);
    for (int i = 0; i < 64; ++i) tweens.Update(kStep / 2, kStep);
    EXPECT_EQ(scaled, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"action first"}));
    // Both calls are one-shot: a further second on both clocks leaves the sum at 2.
    Run(64);
    EXPECT_EQ(scaled + real, 2);
}

TEST_F(TweenManagerTest, CallbacksChangeTweensFromInsideTheStep) {
    float b = -1, c = -1;
    // Declared empty ahead of the callbacks, which capture them by reference and see whichever
    // tween is assigned later.
    Tween tb, tc;
    // A's step kills B (stepped after A); B must not move in that step.
    Tween ta = tweens.Float(0, 1, 1, [&](float) {}).SetEase(Ease::Linear);
    tb = tweens.Float(0, 1, 1, [&](float v) { b = v; }).SetEase(Ease::Linear);
    // The kill comes from the tween's own update callback, so the manager has to cope with the
    // running tween ending in the middle of its step.
    ta.OnUpdate([&] {
        tb.Kill();
        ta.Kill();  // and itself
    });
    // D completes itself from its update; its completion starts C.
    int dCompletions = 0;
    Tween td = tweens.Float(0, 1, 1, [&](float) {}).SetEase(Ease::Linear);
    // Completing from inside the update must run the completion a single time, as the count below
    // checks, though the step is still in progress.
    td.OnUpdate([&] { td.Complete(); });
    td.OnComplete([&] {
        ++dCompletions;
        tc = tweens.Float(0, 1, 0.5f, [&](float v) { c = v; }).SetEase(Ease::Linear);
    });
    Run(1);
    EXPECT_FALSE(ta.IsActive());
    EXPECT_FALSE(tb.IsActive());
    // Still the initial -1: the setter of the killed tween was not called even once.
    EXPECT_EQ(b, -1);
    EXPECT_EQ(dCompletions, 1);
    EXPECT_TRUE(tc.IsActive());
    EXPECT_EQ(c, -1);  // starts with the next step
    // 16 steps are 0.25 s of the 0.5 s tween, so c is half way.
    Run(16);
    EXPECT_FLOAT_EQ(c, 0.5f);
    // A completion that kills and re-creates tweens in bulk.
    std::vector<Tween> many;
    // These last 2 s, far longer than the steps below, so they can end here just by being killed.
    for (int i = 0; i < 50; ++i) many.push_back(tweens.Float(0, 1, 2, [](float) {}));
    // KillAll runs inside the callback of a tween it also covers. The count of exactly 2000
    // afterwards shows that the fifty, the tween behind tc and this call itself are all gone, and
    // that the new calls were not caught by the kill.
    tweens.DelayedCall(0, [&] {
        tweens.KillAll(true);
        for (int i = 0; i < 2000; ++i) tweens.DelayedCall(0.5f, [] {});
    });
    Run(2);
    for (const Tween& t : many) EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(tweens.activeCount(), 2000u);
    // The new calls need 0.5 s, or 32 steps; 40 leaves some room.
    Run(40);
    EXPECT_EQ(tweens.activeCount(), 0u);
}

// The same from the setters of tweens that are well under way (the common
// step): killing one not yet stepped, killing itself, and filling the pool
// past its first block of records.
TEST_F(TweenManagerTest, SettersOfRunningTweensChangeTweensFromInsideTheStep) {
    float b = -1;
    int steps = 0;
    Tween ta, tb;
    ta = tweens
             .Float(0, 1, 1,
                    [&](float) {
                        // The first three steps pass untouched, so on the fourth both tweens are
                        // past their start and in plain running state.
                        if (++steps < 4) return;
                        tb.Kill();
                        ta.Kill();
                        // The loop still uses the lambda's captures after ta was killed, so a kill
                        // must not destroy a setter that is running, and growing the pool must not
                        // move it away either.
                        for (int i = 0; i < 3000; ++i) tweens.Float(0, 1, 1, [](float) {});
                    })
             .SetEase(Ease::Linear);
    tb = tweens.Float(0, 1, 1, [&](float v) { b = v; }).SetEase(Ease::Linear);
    Run(3);
    EXPECT_FLOAT_EQ(b, 3 * kStep);
    Run(1);
    EXPECT_FALSE(ta.IsActive());
    EXPECT_FALSE(tb.IsActive());
    EXPECT_FLOAT_EQ(b, 3 * kStep);  // not moved in the step that killed it
    // Exactly the new tweens: ta and tb no longer count.
    EXPECT_EQ(tweens.activeCount(), 3000u);
    // 80 steps outlast the 1 s tweens made in the fourth step. The step count staying at 4 shows
    // that the killed setter was not called again.
    Run(80);
    EXPECT_EQ(tweens.activeCount(), 0u);
    EXPECT_EQ(steps, 4);
}

TEST_F(TweenManagerTest, PauseAndPlayByTweenTargetAndAll) {
    Transform* n = Node();
    Transform* other = Node("other");
    Tween a = tweens.MoveX(n, 1, 1).SetEase(Ease::Linear);
    Tween b = tweens.Scale(n, {2, 2, 2}, 1).SetEase(Ease::Linear);
    Tween c = tweens.MoveX(other, 1, 1).SetEase(Ease::Linear);
    a.Pause();
    // During these steps a stands still while b brings the scale to 1.25 and c moves to 0.25.
    Run(16);
    EXPECT_EQ(n->position().x, 0);
    EXPECT_FLOAT_EQ(other->position().x, 0.25f);
    // The result counts the tweens that match the target, so a is included although it was paused
    // already.
    EXPECT_EQ(tweens.Pause(n->id()), 2);
    // Only a resumes. The scale therefore stays at 1.25 in the next check, while x catches up to
    // 0.25.
    a.Play();
    Run(16);
    EXPECT_FLOAT_EQ(n->position().x, 0.25f);
    EXPECT_FLOAT_EQ(n->localScale().x, 1.25f);
    // Three again, with b paused since the call by target. The next 16 steps must leave c at the
    // 0.5 it had reached.
    EXPECT_EQ(tweens.PauseAll(), 3);
    Run(16);
    EXPECT_FLOAT_EQ(other->position().x, 0.5f);
    EXPECT_EQ(tweens.PlayAll(), 3);
    Run(16);
    EXPECT_FLOAT_EQ(other->position().x, 0.75f);
    EXPECT_TRUE(b.IsPlaying() && c.IsPlaying());
}

TEST_F(TweenManagerTest, KillByTargetOrId) {
    Transform* n = Node();
    Transform* owner = Node("owner");
    Tween move = tweens.Move(n, {1, 1, 0}, 1);
    // The id ties a tween without a target to an object, so that killing by this object finds it
    // too.
    Tween tagged = tweens.DelayedCall(1, [] {}).SetId(owner);
    Tween both = tweens.Scale(owner, {2, 2, 2}, 1).SetId(owner);
    Tween free = tweens.DelayedCall(1, [] {});
    // One tween matches by id alone, the other by both target and id. It is counted once, which
    // gives 2 and not 3.
    EXPECT_EQ(tweens.Kill(owner->id()), 2);
    EXPECT_FALSE(tagged.IsActive());
    EXPECT_FALSE(both.IsActive());
    EXPECT_TRUE(move.IsActive());
    EXPECT_EQ(tweens.Kill(n), 1);
    EXPECT_FALSE(move.IsActive());
    EXPECT_TRUE(free.IsActive());
    // Killing again finds nothing and returns 0.
    EXPECT_EQ(tweens.Kill(n), 0);
}

TEST_F(TweenManagerTest, PerTweenTimeScale) {
    float fast = 0;
    Tween slow = tweens.Float(0, 1, 1, [&](float v) { value = v; }).SetEase(Ease::Linear);
    tweens.Float(0, 1, 1, [&](float v) { fast = v; }).SetEase(Ease::Linear).timeScale(2);
    slow.timeScale(0.5f);
    // 0.25 s passes: at scale 0.5 the slow tween has seen 0.125 s, at scale 2 the fast one 0.5 s.
    Run(16);
    EXPECT_FLOAT_EQ(value, 0.125f);
    EXPECT_FLOAT_EQ(fast, 0.5f);
    EXPECT_FLOAT_EQ(slow.timeScale(), 0.5f);
    // Scale 0 holds the tween at its current value, as a pause would.
    slow.timeScale(0);
    Run(16);
    EXPECT_FLOAT_EQ(value, 0.125f);
}

TEST_F(TweenManagerTest, DestroyedTargetStopsQuietly) {
    GameObject* go = engine.CreateObject("bird");
    auto* image = go->AddComponent<Image>();
    int completions = 0, kills = 0;
    // Three tweens share the counters: two that are running and a fade on the image that is still
    // in its delay when the object is destroyed.
    for (Tween t : {tweens.Move(go->transform(), {5, 5, 0}, 1),
                    tweens.ShakeRotation(go->transform(), 1, {0, 0, 30}),
                    tweens.Fade(image, 0, 1).SetDelay(0.5f)})
        t.OnComplete([&] { ++completions; }).OnKill([&] { ++kills; });
    // This one has no kill callback, which is why the kill count below is 3 with four tweens
    // stopped.
    Tween later =
        tweens.Jump(go->transform(), {1, 1, 0}, 2, 1, 1).OnComplete([&] { ++completions; });
    Run(8);
    engine.DestroyImmediate(go);
    // 16 steps in total are 0.25 s, well short of the 1 s durations, so none of the tweens could
    // have completed by itself.
    Run(8);
    EXPECT_EQ(kills, 3);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(tweens.activeCount(), 0u);
    later.Kill(true);  // gone already: nothing
    EXPECT_EQ(completions, 0);
    // A null target gives a null handle instead of a tween.
    EXPECT_TRUE(tweens.Move(nullptr, {}, 1).IsNull());
}

TEST_F(TweenManagerTest, RotationModes) {
    struct Case {
        RotateMode mode;
        Vec3 from, to, half, end;
    };
    // Fast takes the short way: from 350 to 10 is +20, passing 360 and ending at 370.
    // FastBeyond360 makes both full turns to 720. LocalAxisAdd treats the target as an amount to
    // add: 30 + 90 = 120.
    const Case cases[] = {
        {RotateMode::Fast, {0, 0, 350}, {0, 0, 10}, {0, 0, 360}, {0, 0, 370}},
        {RotateMode::FastBeyond360, {0, 0, 0}, {0, 0, 720}, {0, 0, 360}, {0, 0, 720}},
        {RotateMode::LocalAxisAdd, {0, 0, 30}, {0, 0, 90}, {0, 0, 75}, {0, 0, 120}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Transform* n = Node();
        n->localEulerAngles(c.from);
        tweens.Rotate(n, c.to, 1, c.mode).SetEase(Ease::Linear);
        Run(32);
        // The angles are compared as written, past 360 and not wrapped, so a tween taking the long
        // way round would not pass.
        EXPECT_NEAR(n->eulerAngles().z, c.half.z, 1e-3);
        Run(32);
        EXPECT_NEAR(n->eulerAngles().z, c.end.z, 1e-3);
    }
    // Added about the node's own axes: a quarter turn about local y after a
    // quarter turn about z is not a turn about world y.
    Transform* n = Node();
    n->localEulerAngles({0, 0, 90});
    tweens.LocalRotate(n, {0, 90, 0}, 0.25f, RotateMode::LocalAxisAdd);
    Run(16);
    // The turn about z stands on the left, so the turn about y happens in the already rotated
    // axes. Swapping the factors would describe a turn about world y.
    const Affine expect =
        Affine::TRS({}, {0, 0, 90}, {1, 1, 1}) * Affine::TRS({}, {0, 90, 0}, {1, 1, 1});
    // Rotations are compared as matrices, because different Euler triples can describe the same
    // one.
    const Affine got = Affine::TRS({}, n->localEulerAngles(), {1, 1, 1});
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_NEAR(got.m[i][j], expect.m[i][j], 1e-4);
}

TEST_F(TweenManagerTest, ShakesEndWhereTheyBeganAndReplayWithTheSeed) {
    auto path = [&](std::uint64_t seed, bool snapping) {
        // Reseeding before each run makes the shake draw the same numbers again for the same seed.
        services.random.Seed(seed);
        tweens.random(&services.random);
        Transform* n = Node();
        // Off the whole-number grid on purpose: a snapped shake must end at the rounded 0, a
        // smooth one back at 0.25.
        n->position({0.25f, 0.25f, 0});
        tweens.ShakePosition(n, 1, {3, 2, 0}, 10, 90, snapping, true).SetEase(Ease::Linear);
        std::vector<Vec3> out;
        float maxX = 0, maxY = 0;
        for (int i = 0; i < 64; ++i) {
            Run(1);
            out.push_back(n->position());
            maxX = std::max(maxX, std::fabs(n->position().x - 0.25f));
            maxY = std::max(maxY, std::fabs(n->position().y - 0.25f));
        }
        // Snapping can push a point further than the strength. 0.25 - 3 = -2.75 rounds to -3,
        // which is 3.25 from the start, hence the wider limit.
        EXPECT_LE(maxX, snapping ? 4 : 3.0001f);
        EXPECT_LE(maxY, snapping ? 3 : 2.0001f);
        // Guards against a shake that passes the upper limits by not moving at all.
        EXPECT_GT(maxX + maxY, 0.5f);
        EXPECT_EQ(out.back(), snapping ? (Vec3{0, 0, 0}) : (Vec3{0.25f, 0.25f, 0}));
        if (snapping) {
            for (Vec3 p : out) EXPECT_EQ(p.x, std::round(p.x));
        }
        return out;
    };
    // Each call uses a new node, so equal paths come from the seed and not from leftover state.
    EXPECT_EQ(path(7, false), path(7, false));
    EXPECT_NE(path(7, false), path(8, false));
    path(7, true);
    // Scale and rotation shakes come back too.
    Transform* n = Node();
    tweens.ShakeScale(n, 0.5f, {1, 1, 1});
    tweens.ShakeRotation(n, 0.5f, {0, 0, 45}, 20, 180, false);
    // 40 steps are 0.625 s, past the 0.5 s of both shakes.
    Run(40);
    EXPECT_EQ(n->localScale(), (Vec3{1, 1, 1}));
    EXPECT_EQ(n->eulerAngles(), (Vec3{0, 0, 0}));
}

TEST_F(TweenManagerTest, PunchesAndJumps) {
    Transform* n = Node();
    float peak = 0, swingBack = 0;
    tweens.PunchScale(n, {1, 1, 0}, 1, 4, 0.5f).SetEase(Ease::Linear);
    // Tracks the largest swing to each side of the resting scale 1, sampled after every step.
    for (int i = 0; i < 64; ++i) {
        Run(1);
        peak = std::max(peak, n->localScale().x - 1);
        swingBack = std::min(swingBack, n->localScale().x - 1);
    }
    EXPECT_GT(peak, 0.5f);
    EXPECT_LE(peak, 1.0f);
    EXPECT_LT(swingBack, 0);
    EXPECT_GT(swingBack, -0.5f);  // elasticity 0.5 halves the swings past the start
    EXPECT_EQ(n->localScale(), (Vec3{1, 1, 1}));

    // Two hops of power -3 (downwards) to (4, 0): lowest at each hop's middle.
    Transform* coin = Node("coin");
    // Two hops share 1 s, so each takes 0.5 s. Step 16 is the middle of the first, at x = 1 and y
    // = -3, and step 32 is the landing between them, at y = 0.
    tweens.Jump(coin, {4, 0, 0}, -3, 2, 1).SetEase(Ease::Linear);
    Run(16);
    EXPECT_NEAR(coin->position().x, 1, 1e-5);
    EXPECT_NEAR(coin->position().y, -3, 1e-5);
    Run(16);
    EXPECT_NEAR(coin->position().y, 0, 1e-5);
    Run(32);
    EXPECT_EQ(coin->position(), (Vec3{4, 0, 0}));
}

TEST_F(TweenManagerTest, PropertyTweensReachTheirTargets) {
    GameObject* canvas = engine.CreateObject("canvas");
    canvas->transform()->sizeDelta(engine::DesignScreen::kSize);
    Transform* rect = engine.CreateObject("rect", canvas->transform())->transform();
    auto* image = rect->gameObject()->AddComponent<Image>();
    Transform* node = Node();
    tweens.AnchorPos(rect, {100, -50}, 0.5f);
    tweens.AnchorPosY(rect, 7, 0.25f).SetDelay(0.5f);  // y only, after the first move
    tweens.SizeDelta(rect, {20, 30}, 0.5f);
    tweens.MoveLocal(node, {0, 0, 5}, 0.5f);
    tweens.MoveY(node, 2, 0.5f);  // y only, alongside the local move of z
    tweens.ColorTo(image, Color{0, 0.5f, 1, 0.5f}, 0.5f);
    // The delay lets ColorTo finish first; the fade then starts from the alpha of 0.5 it left.
    Tween fade = tweens.Fade(image, 0, 0.25f).SetDelay(0.5f);
    Run(32);
    EXPECT_EQ(rect->sizeDelta(), (Vec2{20, 30}));
    EXPECT_EQ(rect->anchoredPosition(), (Vec2{100, -50}));
    // Both moves ran on one node for the same time: y comes from MoveY although the MoveLocal
    // target has 0 there, and z from MoveLocal.
    EXPECT_EQ(node->position(), (Vec3{0, 2, 5}));
    EXPECT_EQ(image->color(), (Color{0, 0.5f, 1, 0.5f}));
    EXPECT_TRUE(fade.IsActive());
    Run(16);
    // The fade changed alpha alone, and AnchorPosY left x at 100.
    EXPECT_EQ(image->color(), (Color{0, 0.5f, 1, 0}));
    EXPECT_EQ(rect->anchoredPosition(), (Vec2{100, 7}));
    // A getter-form value tween reads its start when it starts.
    value = 10;
    tweens.Float([&] { return value; }, [&](float v) { value = v; }, 20, 0.5f)
        .SetEase(Ease::Linear);
    Run(16);
    EXPECT_FLOAT_EQ(value, 15);
}

TEST_F(TweenManagerTest, CurvesStartAtZeroAndEndAtOne) {
    // Walks the enum by number, so a curve added after InOutBounce would be skipped here.
    for (int e = 0; e <= static_cast<int>(Ease::InOutBounce); ++e) {
        const auto ease = static_cast<Ease>(e);
        SCOPED_TRACE(EaseName(ease));
        EXPECT_NEAR(Evaluate(ease, 0), 0, 1e-6);
        EXPECT_NEAR(Evaluate(ease, 1), 1, 1e-6);
        // Close to the ends the curve must still be near them, which rules out a curve that is
        // right at 0 and 1 but jumps in between.
        EXPECT_NEAR(Evaluate(ease, 0.001f), 0, 0.05);
        EXPECT_NEAR(Evaluate(ease, 0.999f), 1, 0.05);
    }
    EXPECT_LT(Evaluate(Ease::InBack, 0.3f), 0);   // pulls back first
    EXPECT_GT(Evaluate(Ease::OutBack, 0.7f), 1);  // overshoots
    EXPECT_FLOAT_EQ(Evaluate(Ease::InOutQuad, 0.5f), 0.5f);
    // OutQuad is 1 - (1 - t)^2, so half way gives 1 - 0.25 = 0.75.
    EXPECT_FLOAT_EQ(Evaluate(Ease::OutQuad, 0.5f), 0.75f);
}

TEST_F(TweenManagerTest, WarmPoolReusesItsRecords) {
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 3000; ++i) tweens.DelayedCall(0.25f, [] {});
        // 20 steps are 0.3125 s, enough for the 0.25 s calls to end and give back their records
        // before the next round.
        Run(20);
        ASSERT_EQ(tweens.activeCount(), 0u);
    }
    // Without reuse the three rounds would need 9000 records. The capacity staying at 3072 shows
    // that later rounds lived off the first one's.
    EXPECT_EQ(tweens.capacity(), 3072u);
}

TEST(TweenManagerEngineTest, StepsInTheEngineFrameAndForgetsAFinishedEngine) {
    // Declared outside the block so that it outlives the engine it is attached to.
    TweenManager tweens;
    int fired = 0, leftOver = 0;
    {
        HeadlessServices services;
        Engine engine{services.services()};
        // From here the engine's frames step the manager; the test makes no Update calls of its
        // own.
        tweens.Attach(engine);
        EXPECT_EQ(tweens.attachedEngine(), &engine);
        engine.time().timeScale = 0.5f;
        tweens.DelayedCall(1, [&] { ++fired; });
        tweens.DelayedCall(5, [&] { ++leftOver; });
        engine.StepFrames(64, kStep);
        EXPECT_EQ(fired, 0);  // scaled time: half a second
        engine.StepFrames(64, kStep);
        EXPECT_EQ(fired, 1);
        // A second attach to the same engine must keep the tweens. The one counted is the 5 s
        // call, which is still waiting.
        tweens.Attach(engine);  // again: nothing changes
        EXPECT_EQ(tweens.activeCount(), 1u);
    }
    // The engine is gone: its tweens went with it, without callbacks.
    EXPECT_EQ(tweens.attachedEngine(), nullptr);
    EXPECT_EQ(tweens.activeCount(), 0u);
    HeadlessServices services;
    Engine engine{services.services()};
    tweens.Attach(engine);
    // 6 s is longer than the 5 s call needed, so a tween that had survived its engine would fire
    // here.
    engine.StepFrames(64 * 6, kStep);
    EXPECT_EQ(leftOver, 0);
    // The manager still works with the new engine: 40 frames are 0.625 s, enough for this call to
    // bring the count from 1 to 2.
    tweens.DelayedCall(0.5f, [&] { ++fired; });
    engine.StepFrames(40, kStep);
    EXPECT_EQ(fired, 2);
}

// Time as a frame loop hands it over: float steps of 1/60 s and other rates, even and uneven.
// A delay or a tween worth N steps ends on step N, as the exact sum of the steps says.
struct FrameTimeCase {
    const char* name;
    int rate;                  // steps a second, or 0 for uneven steps
    std::vector<float> steps;  // repeated in turn
    friend void PrintTo(const FrameTimeCase& c, std::ostream* os) { *os << c.name; }
};

class FrameTimeTest : public TweenManagerTest, public ::testing::WithParamInterface<FrameTimeCase> {
protected:
    // The step on which a time is first reached, one-based: at an even rate the time in steps
    // of exactly 1/rate (a time of N steps is reached on step N); otherwise by the exact sum of
    // the steps, to within a microsecond (uneven steps such as 0.016 and 0.0171 s add up to the
    // decimal times they stand for only that closely).
    int ExactStep(double time) const {
        const std::vector<float>& steps = GetParam().steps;
        if (const int rate = GetParam().rate) {
            const double n = time * rate;
            return std::fabs(n - std::round(n)) < 1e-4 ? int(std::lround(n)) : int(std::ceil(n));
        }
        double sum = 0;
        for (int n = 1;; ++n) {
            sum += steps[size_t(n - 1) % steps.size()];
            if (sum >= time - 1e-6) return n;
        }
    }
    // Steps until `done`, at most `limit` steps; the step it happened on, or -1.
    template <class F>
    int StepsUntil(F done, int limit) {
        const std::vector<float>& steps = GetParam().steps;
        for (int n = 1; n <= limit; ++n) {
            const float dt = steps[size_t(n - 1) % steps.size()];
            tweens.Update(dt, dt);
            if (done()) return n;
        }
        return -1;
    }
};

TEST_P(FrameTimeTest, DelayedCallsFireOnTheStepThatReachesThem) {
    const std::vector<float>& steps = GetParam().steps;
    // Whole and half seconds, and every whole number of the first step up to six seconds.
    std::vector<double> delays = {1.0, 2.0, 2.5, 3.0, 0.02f, 1.2f};
    for (int n = 1; n * double(steps[0]) <= 6.0; ++n) delays.push_back(double(float(n) * steps[0]));
    for (double delay : delays) {
        SCOPED_TRACE("delay " + std::to_string(delay));
        bool fired = false;
        tweens.DelayedCall(float(delay), [&] { fired = true; });
        EXPECT_EQ(StepsUntil([&] { return fired; }, 2000), ExactStep(float(delay)));
    }
}

TEST_P(FrameTimeTest, ATweenAfterItsDelayEndsOnTheStepThatReachesBoth) {
    for (const auto& [delay, duration] : {std::pair{1.0f, 1.2f}, std::pair{0.5f, 2.0f},
                                          std::pair{0.0f, 0.3f}, std::pair{2.5f, 0.2f}}) {
        SCOPED_TRACE(std::to_string(delay) + " s then " + std::to_string(duration) + " s");
        bool done = false;
        tweens.Float(0, 1, duration, [&](float v) { value = v; }).SetDelay(delay).OnComplete([&] {
            done = true;
        });
        EXPECT_EQ(StepsUntil([&] { return done; }, 2000),
                  ExactStep(double(delay) + double(duration)));
        EXPECT_EQ(value, 1.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rates, FrameTimeTest,
    ::testing::Values(FrameTimeCase{"At60", 60, {1.0f / 60}},
                      FrameTimeCase{"At30", 30, {1.0f / 30}},
                      FrameTimeCase{"At120", 120, {1.0f / 120}},
                      FrameTimeCase{"Uneven", 0, {0.016f, 0.0171f, 0.0162f, 0.0203f, 0.0144f}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
