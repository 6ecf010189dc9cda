// The game's own small easing kit: 31 named curves and a hand-stepped float
// tween (SimpleTweener). The spring button drives its press and release with
// it. Its EaseType is its own, unrelated to the tween registry's curves.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

namespace SimpleTween {

// Note the order of the bounce curves: OutBounce (28) comes before InBounce (29).
enum class EaseType : std::int32_t {
    Linear = 0,
    InSine = 1,
    OutSine = 2,
    InOutSine = 3,
    InQuad = 4,
    OutQuad = 5,
    InOutQuad = 6,
    InCubic = 7,
    OutCubic = 8,
    InOutCubic = 9,
    InQuart = 10,
    OutQuart = 11,
    InOutQuart = 12,
    InQuint = 13,
    OutQuint = 14,
    InOutQuint = 15,
    InExpo = 16,
    OutExpo = 17,
    InOutExpo = 18,
    InCirc = 19,
    OutCirc = 20,
    InOutCirc = 21,
    InBack = 22,
    OutBack = 23,
    InOutBack = 24,
    InElastic = 25,
    OutElastic = 26,
    InOutElastic = 27,
    OutBounce = 28,
    InBounce = 29,
    InOutBounce = 30,
};

constexpr int kEaseTypeCount = 31;

// Progress (0 to 1) to eased progress.
using TweenFunc = float (*)(float);

class SimpleTweener;

class SimpleTween {
public:
    using UpdateCallback = std::function<void(float)>;
    using Callback = std::function<void()>;

    static constexpr float c1 = 1.70158f;
    static constexpr float c2 = 2.5949094f;
    static constexpr float c3 = 2.70158f;
    static constexpr float c4 = 2.0943952f;
    static constexpr float c5 = 1.3962635f;

    // The curve of each EaseType, indexed by its value; built once, shared.
    static const std::array<TweenFunc, kEaseTypeCount>& tweenMap();
    // The curve of `type`; a value outside the enumeration eases linearly
    // (and says so in the log) rather than reading past the table.
    static TweenFunc Get(EaseType type);

    // A tweener the caller owns and steps; nothing is registered anywhere.
    static SimpleTweener Create(float start, float finish, float duration, UpdateCallback onUpdate,
                                EaseType easeType, Callback onStart = nullptr,
                                Callback onFinish = nullptr);

private:
    static std::array<TweenFunc, kEaseTypeCount> BuildMap();

    static float LINEAR(float x);
    static float IN_SINE(float x);
    static float OUT_SINE(float x);
    static float IN_OUT_SINE(float x);
    static float IN_QUAD(float x);
    static float OUT_QUAD(float x);
    static float IN_OUT_QUAD(float x);
    static float IN_CUBIC(float x);
    static float OUT_CUBIC(float x);
    static float IN_OUT_CUBIC(float x);
    static float IN_QUART(float x);
    static float OUT_QUART(float x);
    static float IN_OUT_QUART(float x);
    static float IN_QUINT(float x);
    static float OUT_QUINT(float x);
    static float IN_OUT_QUINT(float x);
    static float IN_EXPO(float x);
    static float OUT_EXPO(float x);
    static float IN_OUT_EXPO(float x);
    static float IN_CIRC(float x);
    static float OUT_CIRC(float x);
    static float IN_OUT_CIRC(float x);
    static float IN_BACK(float x);
    static float OUT_BACK(float x);
    static float IN_OUT_BACK(float x);
    static float IN_ELASTIC(float x);
    static float OUT_ELASTIC(float x);
    static float IN_OUT_ELASTIC(float x);
    static float IN_BOUNCE(float x);
    static float OUT_BOUNCE(float x);
    static float IN_OUT_BOUNCE(float x);
};

}  // namespace SimpleTween
