/*
 * Computes the tween curves made of sines, powers of two and bounces, and gives the curves' names.
 * Evaluate answers for t at or beyond 0 and 1 before it calls in here, so these formulas need only
 * hold strictly between the ends.
 */
#include "engine/tween/Ease.h"

#include <cmath>

#include "engine/core/Math.h"

namespace engine {

// Four parabolas of equal steepness, each shifted to the middle of its arc and lifted so that
// neighbours meet at 1. For t = 0.5 the second arc applies: t becomes about -0.045, and the result
// is 0.0156 + 0.75 = 0.7656.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float EvaluateCurve(Ease ease, float t) {
    switch (ease) {
        case Ease::InSine:
            return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine:
            return std::sin(t * kPi / 2);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InExpo:
            // Starts at 2^-10, about 0.001, rather than 0, and OutExpo likewise stops just short
            // of 1; Evaluate's end checks supply the exact values.
            return std::pow(2.0f, 10 * t - 10);
        case Ease::OutExpo:
            return 1 - std::pow(2.0f, -10 * t);
        case Ease::InOutExpo:
            // Both halves give 0.5 at t = 0.5, so the curve has no step there.
            return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2
                            : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
        case Ease::InElastic:
            // The sine repeats every 3 units of t * 10, so one ring lasts 0.3 of the tween, while
            // the power of two swells it towards the end.
            return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * (2 * kPi / 3));
        case Ease::OutElastic:
            return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * kPi / 3)) + 1;
        case Ease::InOutElastic: {
            // With 20 * t in the sine, one ring lasts 4.5 / 20 = 0.225 of the tween. At t = 0.5
            // the sine is -1, which brings both halves to 0.5.
            constexpr float c = 2 * kPi / 4.5f;
            return t < 0.5f
                       ? -(std::pow(2.0f, 20 * t - 10) * std::sin((20 * t - 11.125f) * c)) / 2
                       : std::pow(2.0f, -20 * t + 10) * std::sin((20 * t - 11.125f) * c) / 2 + 1;
        }
        case Ease::InBounce:
            // OutBounce turned round in both time and value.
            return 1 - OutBounce(1 - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            // Each half runs a whole bounce at double speed and half height: t = 0.25 gives (1 -
            // OutBounce(0.5)) / 2, about 0.117.
            return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
        // Evaluate sends the polynomial curves elsewhere, but a direct call with one still gets
        // the right value.
        default:
            return EvaluatePolynomial(ease, t);
    }
}

// The names are string literals, so the pointer stays valid and the caller must not free it.
const char* EaseName(Ease ease) {
    switch (ease) {
        case Ease::Linear:
            return "Linear";
        case Ease::InSine:
            return "InSine";
        case Ease::OutSine:
            return "OutSine";
        case Ease::InOutSine:
            return "InOutSine";
        case Ease::InQuad:
            return "InQuad";
        case Ease::OutQuad:
            return "OutQuad";
        case Ease::InOutQuad:
            return "InOutQuad";
        case Ease::InCubic:
            return "InCubic";
        case Ease::OutCubic:
            return "OutCubic";
        case Ease::InOutCubic:
            return "InOutCubic";
        case Ease::InQuart:
            return "InQuart";
        case Ease::OutQuart:
            return "OutQuart";
        case Ease::InOutQuart:
            return "InOutQuart";
        case Ease::InExpo:
            return "InExpo";
        case Ease::OutExpo:
            return "OutExpo";
        case Ease::InOutExpo:
            return "InOutExpo";
        case Ease::InBack:
            return "InBack";
        case Ease::OutBack:
            return "OutBack";
        case Ease::InOutBack:
            return "InOutBack";
        case Ease::InElastic:
            return "InElastic";
        case Ease::OutElastic:
            return "OutElastic";
        case Ease::InOutElastic:
            return "InOutElastic";
        case Ease::InBounce:
            return "InBounce";
        case Ease::OutBounce:
            return "OutBounce";
        case Ease::InOutBounce:
            return "InOutBounce";
    }
    return "";
}

}  // namespace engine
