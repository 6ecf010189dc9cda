/*
 * Holds the easing curves as plain functions from progress to eased progress, and a table that
 * finds one by its EaseType number. Get checks the number and reads the table, which is built on
 * first use; SimpleTweener calls it once in its constructor and keeps the pointer. The curves do
 * not clamp their input, and the back and elastic ones return values outside 0 to 1 on the way, so
 * an eased value can pass beyond its start or finish.
 */
#include "game/anim/SimpleTween.h"

#include <cmath>
#include <string>

#include "engine/tween/Ease.h"
#include "game/anim/SimpleTweener.h"
#include "game/util/Debug.h"

namespace SimpleTween {

namespace {

constexpr float kPi = 3.14159265358979323846f;

float Pow(float x, int n) {
    float r = 1;
    for (int i = 0; i < n; ++i) r *= x;
    return r;
}

float InPow(float x, int n) {
    return Pow(x, n);
}
float OutPow(float x, int n) {
    // The in curve turned about the centre: for n = 2, x = 0.5 gives 1 - 0.25 = 0.75, where InPow
    // gives 0.25.
    return 1 - Pow(1 - x, n);
}
float InOutPow(float x, int n) {
    // The factor 2^(n-1) makes the halves meet at 0.5: for n = 3 the left one reaches 4 * 0.125 =
    // 0.5 and the right one starts at 1 - 1 / 2.
    return x < 0.5f ? Pow(2, n - 1) * Pow(x, n) : 1 - Pow(2 - 2 * x, n) / 2;
}

}  // namespace

float SimpleTween::LINEAR(float x) {
    return x;
}

float SimpleTween::IN_SINE(float x) {
    return 1 - std::cos(x * kPi / 2);
}
float SimpleTween::OUT_SINE(float x) {
    return std::sin(x * kPi / 2);
}
float SimpleTween::IN_OUT_SINE(float x) {
    return -(std::cos(kPi * x) - 1) / 2;
}

float SimpleTween::IN_QUAD(float x) {
    return InPow(x, 2);
}
float SimpleTween::OUT_QUAD(float x) {
    return OutPow(x, 2);
}
float SimpleTween::IN_OUT_QUAD(float x) {
    return InOutPow(x, 2);
}
float SimpleTween::IN_CUBIC(float x) {
    return InPow(x, 3);
}
float SimpleTween::OUT_CUBIC(float x) {
    return OutPow(x, 3);
}
float SimpleTween::IN_OUT_CUBIC(float x) {
    return InOutPow(x, 3);
}
float SimpleTween::IN_QUART(float x) {
    return InPow(x, 4);
}
float SimpleTween::OUT_QUART(float x) {
    return OutPow(x, 4);
}
float SimpleTween::IN_OUT_QUART(float x) {
    return InOutPow(x, 4);
}
float SimpleTween::IN_QUINT(float x) {
    return InPow(x, 5);
}
float SimpleTween::OUT_QUINT(float x) {
    return OutPow(x, 5);
}
float SimpleTween::IN_OUT_QUINT(float x) {
    return InOutPow(x, 5);
}

float SimpleTween::IN_EXPO(float x) {
    // The power alone would give 2^-10, about 0.001, at x = 0, so the start is returned exactly;
    // OUT_EXPO does the same for its end.
    return x == 0 ? 0 : std::pow(2.0f, 10 * x - 10);
}
float SimpleTween::OUT_EXPO(float x) {
    return x == 1 ? 1 : 1 - std::pow(2.0f, -10 * x);
}
float SimpleTween::IN_OUT_EXPO(float x) {
    if (x == 0) return 0;
    if (x == 1) return 1;
    return x < 0.5f ? std::pow(2.0f, 20 * x - 10) / 2 : (2 - std::pow(2.0f, 10 - 20 * x)) / 2;
}

float SimpleTween::IN_CIRC(float x) {
    // A quarter circle: x = 0.6 gives 1 - 0.8 = 0.2. Above 1 the root is of a negative number and
    // yields NaN; SimpleTweener can pass such an x on its last step, but then replaces the result
    // with the finish value.
    return 1 - std::sqrt(1 - x * x);
}
float SimpleTween::OUT_CIRC(float x) {
    return std::sqrt(1 - (x - 1) * (x - 1));
}
float SimpleTween::IN_OUT_CIRC(float x) {
    return x < 0.5f ? (1 - std::sqrt(1 - (2 * x) * (2 * x))) / 2
                    : (std::sqrt(1 - (2 - 2 * x) * (2 - 2 * x)) + 1) / 2;
}

float SimpleTween::IN_BACK(float x) {
    // c3 is c1 + 1, which makes the curve end at exactly c3 - c1 = 1 in principle. It dips below 0
    // first: x = 0.5 gives about 0.338 - 0.425 = -0.088.
    return c3 * x * x * x - c1 * x * x;
}
float SimpleTween::OUT_BACK(float x) {
    const float y = x - 1;
    return 1 + c3 * y * y * y + c1 * y * y;
}
float SimpleTween::IN_OUT_BACK(float x) {
    if (x < 0.5f) {
        const float y = 2 * x;
        // At y = 1 this is (c2 + 1 - c2) / 2 = 0.5, where the second half also begins; changing c2
        // in one half only would break the join.
        return y * y * ((c2 + 1) * y - c2) / 2;
    }
    const float y = 2 * x - 2;
    return (y * y * ((c2 + 1) * y + c2) + 2) / 2;
}

float SimpleTween::IN_ELASTIC(float x) {
    if (x == 0) return 0;
    if (x == 1) return 1;
    // c4 is a third of a full turn, so the wave repeats every 0.3 of progress. At x = 0 the
    // formula leaves a small remainder, hence the exact returns above.
    return -std::pow(2.0f, 10 * x - 10) * std::sin((10 * x - 10.75f) * c4);
}
float SimpleTween::OUT_ELASTIC(float x) {
    if (x == 0) return 0;
    if (x == 1) return 1;
    return std::pow(2.0f, -10 * x) * std::sin((10 * x - 0.75f) * c4) + 1;
}
float SimpleTween::IN_OUT_ELASTIC(float x) {
    if (x == 0) return 0;
    if (x == 1) return 1;
    return x < 0.5f ? -(std::pow(2.0f, 20 * x - 10) * std::sin((20 * x - 11.125f) * c5)) / 2
                    : std::pow(2.0f, 10 - 20 * x) * std::sin((20 * x - 11.125f) * c5) / 2 + 1;
}

float SimpleTween::OUT_BOUNCE(float x) {
    return engine::OutBounce(x);
}
float SimpleTween::IN_BOUNCE(float x) {
    // Derived from OUT_BOUNCE by mirroring, so the engine's curve sets the shape of all three
    // bounces.
    return 1 - OUT_BOUNCE(1 - x);
}
float SimpleTween::IN_OUT_BOUNCE(float x) {
    return x < 0.5f ? (1 - OUT_BOUNCE(1 - 2 * x)) / 2 : (1 + OUT_BOUNCE(2 * x - 1)) / 2;
}

std::array<TweenFunc, kEaseTypeCount> SimpleTween::BuildMap() {
    // Slots start as null pointers and are filled by enum value, so the order of the calls is
    // free. A new EaseType needs both a larger kEaseTypeCount and its own entry, or Get would
    // return null for it.
    std::array<TweenFunc, kEaseTypeCount> m{};
    auto set = [&m](EaseType t, TweenFunc f) { m[static_cast<std::size_t>(t)] = f; };
    set(EaseType::Linear, &LINEAR);
    set(EaseType::InSine, &IN_SINE);
    set(EaseType::OutSine, &OUT_SINE);
    set(EaseType::InOutSine, &IN_OUT_SINE);
    set(EaseType::InQuad, &IN_QUAD);
    set(EaseType::OutQuad, &OUT_QUAD);
    set(EaseType::InOutQuad, &IN_OUT_QUAD);
    set(EaseType::InCubic, &IN_CUBIC);
    set(EaseType::OutCubic, &OUT_CUBIC);
    set(EaseType::InOutCubic, &IN_OUT_CUBIC);
    set(EaseType::InQuart, &IN_QUART);
    set(EaseType::OutQuart, &OUT_QUART);
    set(EaseType::InOutQuart, &IN_OUT_QUART);
    set(EaseType::InQuint, &IN_QUINT);
    set(EaseType::OutQuint, &OUT_QUINT);
    set(EaseType::InOutQuint, &IN_OUT_QUINT);
    set(EaseType::InExpo, &IN_EXPO);
    set(EaseType::OutExpo, &OUT_EXPO);
    set(EaseType::InOutExpo, &IN_OUT_EXPO);
    set(EaseType::InCirc, &IN_CIRC);
    set(EaseType::OutCirc, &OUT_CIRC);
    set(EaseType::InOutCirc, &IN_OUT_CIRC);
    set(EaseType::InBack, &IN_BACK);
    set(EaseType::OutBack, &OUT_BACK);
    set(EaseType::InOutBack, &IN_OUT_BACK);
    set(EaseType::InElastic, &IN_ELASTIC);
    set(EaseType::OutElastic, &OUT_ELASTIC);
    set(EaseType::InOutElastic, &IN_OUT_ELASTIC);
    set(EaseType::OutBounce, &OUT_BOUNCE);
    set(EaseType::InBounce, &IN_BOUNCE);
    set(EaseType::InOutBounce, &IN_OUT_BOUNCE);
    return m;
}

const std::array<TweenFunc, kEaseTypeCount>& SimpleTween::tweenMap() {
    static const std::array<TweenFunc, kEaseTypeCount> map = BuildMap();
    return map;
}

TweenFunc SimpleTween::Get(EaseType type) {
    const auto index = static_cast<std::int32_t>(type);
    if (index < 0 || index >= kEaseTypeCount) {
        game::Debug::LogWarning("SimpleTween: unknown ease type " + std::to_string(index) +
                                ", easing linearly");
        return &LINEAR;
    }
    return tweenMap()[static_cast<std::size_t>(index)];
}

SimpleTweener SimpleTween::Create(float start, float finish, float duration,
                                  UpdateCallback onUpdate, EaseType easeType, Callback onStart,
                                  Callback onFinish) {
    // Only builds the tweener; onStart waits for the first Update.
    return SimpleTweener(start, finish, duration, std::move(onUpdate), easeType, std::move(onStart),
                         std::move(onFinish));
}

}  // namespace SimpleTween
