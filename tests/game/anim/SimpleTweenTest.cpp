/*
 * Checks the easing curves and the tween that runs along them. The curve tests read functions
 * straight from the table by number and compare them with end points, ranges and formulas worked
 * out here in double. The tween tests feed time steps to a SimpleTweener: time passed over
 * duration gives the progress, the curve bends it, and start plus distance times the result
 * becomes the current value handed to the update callback. Start and finish callbacks are counted
 * beside it, since when they run depends on the time before and after a step.
 */
#include "game/anim/SimpleTween.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/services/HeadlessServices.h"
#include "game/anim/SimpleTweener.h"

namespace SimpleTween {
namespace {

// The enumerator's number is the table index, so reordering either the enum or the table alone
// makes this pick a different curve.
float Ease(EaseType t, float x) {
    return SimpleTween::tweenMap()[static_cast<size_t>(t)](x);
}

// Bounce by its four segments, written out afresh for the checks below.
double Bounce(double x) {
    // Since w * w equals s, the first arc reaches exactly 1 at x = 1 / w. The later arcs dip to
    // 0.75, 0.9375 and 0.984375 and meet at 1 again, so the borders leave no jump. For x = 0.25
    // the first arc gives 7.5625 * 0.0625 = 0.47265625.
    const double s = 7.5625, w = 2.75;
    if (x < 1 / w) return s * x * x;
    if (x < 2 / w) return s * (x - 1.5 / w) * (x - 1.5 / w) + 0.75;
    if (x < 2.5 / w) return s * (x - 2.25 / w) * (x - 2.25 / w) + 0.9375;
    return s * (x - 2.625 / w) * (x - 2.625 / w) + 0.984375;
}

TEST(SimpleTweenCurves, EveryCurveRunsFromZeroToOne) {
    // A fatal check, because the loop below indexes the table and must not run if its size is
    // wrong.
    ASSERT_EQ(SimpleTween::tweenMap().size(), 31u);
    for (int i = 0; i < kEaseTypeCount; ++i) {
        const auto t = static_cast<EaseType>(i);
        EXPECT_NEAR(Ease(t, 0), 0, 1e-6) << "curve " << i;
        EXPECT_NEAR(Ease(t, 1), 1, 1e-6) << "curve " << i;
    }
}

TEST(SimpleTweenCurves, OnlyBackAndElasticLeaveTheUnitRange) {
    const std::vector<EaseType> overshooting = {EaseType::InBack,     EaseType::OutBack,
                                                EaseType::InOutBack,  EaseType::InElastic,
                                                EaseType::OutElastic, EaseType::InOutElastic};
    for (int i = 0; i < kEaseTypeCount; ++i) {
        const auto t = static_cast<EaseType>(i);
        // Starting from the unit range itself means lo and hi move only when a sample falls
        // outside it, so a well-behaved curve leaves them at 0 and 1.
        float lo = 0, hi = 1;
        for (int k = 0; k <= 1000; ++k) {
            const float v = Ease(t, k / 1000.0f);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        const bool overshoots =
            std::find(overshooting.begin(), overshooting.end(), t) != overshooting.end();
        if (!overshoots) {
            EXPECT_GE(lo, -1e-6f) << "curve " << i;
            EXPECT_LE(hi, 1 + 1e-6f) << "curve " << i;
        }
        switch (t) {
            case EaseType::InBack:
            case EaseType::InElastic:
                EXPECT_LT(lo, -0.05f) << "curve " << i;
                break;
            case EaseType::OutBack:
            case EaseType::OutElastic:
                EXPECT_GT(hi, 1.05f) << "curve " << i;
                break;
            case EaseType::InOutBack:
            case EaseType::InOutElastic:
                EXPECT_LT(lo, -0.05f) << "curve " << i;
                EXPECT_GT(hi, 1.05f) << "curve " << i;
                break;
            default:
                break;
        }
    }
    // The back overshoot is the classic ten per cent.
    float peak = 0;
    // With c = 1.70158 the curve peaks near x = 0.58, at 1 + c * 0.42 * 0.42 / 3, which is about
    // 1.1. Steps of 0.001 land close enough to that peak for the tolerance.
    for (int k = 0; k <= 1000; ++k) peak = std::max(peak, Ease(EaseType::OutBack, k / 1000.0f));
    EXPECT_NEAR(peak, 1.1f, 0.002f);
}

TEST(SimpleTweenCurves, OutBounceIs28AndInBounce29) {
    EXPECT_EQ(static_cast<int>(EaseType::OutBounce), 28);
    EXPECT_EQ(static_cast<int>(EaseType::InBounce), 29);
    EXPECT_EQ(static_cast<int>(EaseType::InOutBounce), 30);
    // The numbers are used directly here, so swapping the two bounce entries fails even if the
    // enum is swapped with them. At 0.25 they are far apart: about 0.473 for out, and 1 -
    // 0.97265625, about 0.027, for in.
    const auto& map = SimpleTween::tweenMap();
    EXPECT_NEAR(map[28](0.25f), 0.47265625, 1e-6);        // out: fast first
    EXPECT_NEAR(map[29](0.25f), 1 - Bounce(0.75), 1e-6);  // in: slow first
    EXPECT_LT(map[29](0.25f), 0.05f);
}

TEST(SimpleTweenCurves, ValuesFollowTheEquations) {
    const double pi = 3.14159265358979323846;
    const double c1 = 1.70158, c2 = c1 * 1.525, c3 = c1 + 1, c4 = 2 * pi / 3, c5 = 2 * pi / 4.5;
    struct Case {
        EaseType type;
        double x;
        double expected;
    };
    // Piecewise curves need points on the right side of their borders: 0.5, 0.8 and 0.95 fall in
    // the second, third and fourth arcs of OutBounce. The elastic rows can be checked by hand:
    // InElastic at 0.9 is -0.5 * sin(-210 degrees) = -0.25, and OutElastic at 0.1 is 0.5 * sin(30
    // degrees) + 1 = 1.25.
    const std::vector<Case> cases = {
        {EaseType::Linear, 0.3, 0.3},
        {EaseType::InSine, 0.3, 1 - std::cos(0.3 * pi / 2)},
        {EaseType::OutSine, 0.3, std::sin(0.3 * pi / 2)},
        {EaseType::InOutSine, 0.7, -(std::cos(pi * 0.7) - 1) / 2},
        {EaseType::InQuad, 0.3, 0.09},
        {EaseType::OutQuad, 0.3, 1 - 0.49},
        {EaseType::InOutQuad, 0.25, 2 * 0.0625},
        {EaseType::InOutQuad, 0.75, 1 - std::pow(0.5, 2) / 2},
        {EaseType::InCubic, 0.5, 0.125},
        {EaseType::OutCubic, 0.5, 0.875},
        {EaseType::InOutCubic, 0.25, 4 * std::pow(0.25, 3)},
        {EaseType::InOutCubic, 0.75, 1 - std::pow(0.5, 3) / 2},
        {EaseType::InQuart, 0.5, 0.0625},
        {EaseType::OutQuart, 0.5, 1 - 0.0625},
        {EaseType::InOutQuart, 0.25, 8 * std::pow(0.25, 4)},
        {EaseType::InQuint, 0.5, 0.03125},
        {EaseType::OutQuint, 0.5, 1 - 0.03125},
        {EaseType::InOutQuint, 0.75, 1 - std::pow(0.5, 5) / 2},
        {EaseType::InExpo, 0.5, std::pow(2, -5)},
        {EaseType::OutExpo, 0.5, 1 - std::pow(2, -5)},
        {EaseType::InOutExpo, 0.25, std::pow(2, -5) / 2},
        {EaseType::InOutExpo, 0.75, (2 - std::pow(2, -5)) / 2},
        {EaseType::InCirc, 0.6, 1 - std::sqrt(1 - 0.36)},
        {EaseType::OutCirc, 0.6, std::sqrt(1 - 0.16)},
        {EaseType::InOutCirc, 0.25, (1 - std::sqrt(1 - 0.25)) / 2},
        {EaseType::InOutCirc, 0.75, (std::sqrt(1 - 0.25) + 1) / 2},
        {EaseType::InBack, 0.5, c3 * 0.125 - c1 * 0.25},
        {EaseType::OutBack, 0.25, 1 + c3 * std::pow(-0.75, 3) + c1 * 0.5625},
        {EaseType::InOutBack, 0.25, 0.25 * ((c2 + 1) * 0.5 - c2) / 2},
        {EaseType::InOutBack, 0.75, (0.25 * ((c2 + 1) * -0.5 + c2) + 2) / 2},
        {EaseType::InElastic, 0.9, -std::pow(2, -1) * std::sin((9 - 10.75) * c4)},
        {EaseType::OutElastic, 0.1, std::pow(2, -1) * std::sin((1 - 0.75) * c4) + 1},
        {EaseType::InOutElastic, 0.4, -(std::pow(2, -2) * std::sin((8 - 11.125) * c5)) / 2},
        {EaseType::InOutElastic, 0.6, std::pow(2, -2) * std::sin((12 - 11.125) * c5) / 2 + 1},
        {EaseType::OutBounce, 0.5, Bounce(0.5)},
        {EaseType::OutBounce, 0.8, Bounce(0.8)},
        {EaseType::OutBounce, 0.95, Bounce(0.95)},
        {EaseType::InBounce, 0.6, 1 - Bounce(0.4)},
        {EaseType::InOutBounce, 0.25, (1 - Bounce(0.5)) / 2},
        {EaseType::InOutBounce, 0.75, (1 + Bounce(0.5)) / 2},
    };
    // The tolerance leaves room for float curves measured against double results. The message
    // carries x as well, because several rows share a curve.
    for (const Case& c : cases)
        EXPECT_NEAR(Ease(c.type, static_cast<float>(c.x)), c.expected, 2e-6)
            << "curve " << static_cast<int>(c.type) << " at " << c.x;
}

TEST(SimpleTweenCurves, AnUnknownTypeEasesLinearlyAndSaysSo) {
    engine::HeadlessServices services;
    engine::Engine engine{services.services()};
    // 31 is one past InOutBounce, the last entry, so it is the smallest number with no curve. The
    // fallback must hand back its input unchanged, hence the exact comparison.
    const TweenFunc f = SimpleTween::Get(static_cast<EaseType>(31));
    EXPECT_EQ(f(0.3f), 0.3f);
    EXPECT_TRUE(services.log.Contains("unknown ease type 31"));
    EXPECT_EQ(SimpleTween::Get(EaseType::InBounce), SimpleTween::tweenMap()[29]);
}

struct Recorder {
    std::vector<float> updates;
    int starts = 0;
    int finishes = 0;
    SimpleTweener Make(float start, float finish, float duration, EaseType ease) {
        // The callbacks capture this recorder's address, so it must outlive the tween and must not
        // be moved or copied while the tween is in use.
        return SimpleTween::Create(
            start, finish, duration, [this](float v) { updates.push_back(v); }, ease,
            [this] { ++starts; }, [this] { ++finishes; });
    }
};

TEST(SimpleTweener, GrowsWithOvershootAndEndsExactlyOnItsValue) {
    Recorder r;
    SimpleTweener t = r.Make(1, 1.1f, 0.2f, EaseType::OutBack);
    EXPECT_EQ(t.current, 1.0f);
    EXPECT_FLOAT_EQ(t.distance, 0.1f);
    t.Update(0.05f);
    EXPECT_EQ(r.starts, 1);
    EXPECT_FLOAT_EQ(t.current, 1 + Ease(EaseType::OutBack, 0.25f) * 0.1f);
    bool overshot = false;
    // Runs until time is strictly past the duration, however the float sum of the steps rounds at
    // 0.2. The value is looked at before each step; halfway it is about 1 + 1.0877 * 0.1 = 1.109,
    // above the target.
    while (t.timePassed <= t.duration) {
        overshot = overshot || t.current > 1.1f;
        t.Update(0.05f);
    }
    EXPECT_TRUE(overshot);
    EXPECT_EQ(t.current, 1.1f);
    EXPECT_EQ(r.updates.back(), 1.1f);
    EXPECT_EQ(r.starts, 1);
}

TEST(SimpleTweener, PastItsEndFinishesOnEveryStep) {
    Recorder r;
    SimpleTweener t = r.Make(2, 4, 0.5f, EaseType::InQuad);
    t.Update(0.25f);
    t.Update(0.25f);  // exactly the duration: the curve's end, not yet finished
    EXPECT_EQ(t.current, 2 + Ease(EaseType::InQuad, 1) * 2);
    EXPECT_EQ(r.finishes, 0);
    t.Update(0.25f);  // progress 1.5, but the value is the end value
    t.Update(0.25f);
    t.Update(0.25f);
    // Finishing needs time greater than the duration, so the step landing on 0.5 does not count
    // and the three after it each do. The tween does not stop itself: a caller wanting one finish
    // must stop updating it.
    EXPECT_EQ(r.finishes, 3);
    EXPECT_EQ(r.updates, (std::vector<float>{2.5f, 4, 4, 4, 4}));
    EXPECT_EQ(r.starts, 1);
}

TEST(SimpleTweener, ZeroStepsAndZeroDurations) {
    Recorder r;
    SimpleTweener t = r.Make(0, 10, 1, EaseType::Linear);
    t.Update(0);
    t.Update(0);  // still at the start: onStart again
    // The start callback depends on no time having passed before the step, not on a flag, so a
    // zero step leaves it due again.
    EXPECT_EQ(r.starts, 2);
    EXPECT_EQ(r.updates, (std::vector<float>{0, 0}));

    Recorder z;
    SimpleTweener instant = z.Make(3, 7, 0, EaseType::OutElastic);
    instant.Update(0);  // no time yet: the start value, not 0 / 0
    EXPECT_EQ(instant.current, 3);
    instant.Update(0.01f);
    EXPECT_EQ(instant.current, 7);
    EXPECT_EQ(z.finishes, 1);
}

TEST(SimpleTweener, FrameStepRunsOnRealTime) {
    engine::HeadlessServices services;
    engine::Engine engine{services.services()};
    engine.time().timeScale = 0;
    engine.Step(0.1f);
    SimpleTweener t = SimpleTween::Create(0, 1, 0.4f, nullptr, EaseType::Linear);
    // Without an argument the step comes from the engine's unscaled frame time. Scaled time would
    // be 0 here and leave the tween at its start; real time gives 0.1 / 0.4 = 0.25. The null
    // update callback is accepted too.
    t.Update();
    EXPECT_FLOAT_EQ(t.timePassed, 0.1f);
    EXPECT_FLOAT_EQ(t.current, 0.25f);
}

}  // namespace
}  // namespace SimpleTween
