// The tween curves: how a tween's progress (0 to 1 in time) maps to progress
// in value. The Back curves overshoot, Elastic ones ring, Bounce ones bounce.
#pragma once

#include <cstdint>

namespace engine {

enum class Ease : std::uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InExpo,
    OutExpo,
    InOutExpo,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// The curve a new tween gets when none is chosen.
constexpr Ease kDefaultEase = Ease::OutQuad;

// The curves made of sines, powers of two and bounces, for t in (0, 1).
float EvaluateCurve(Ease ease, float t);
// The bounce at the end of a fall, 0 to 1 (the bounce curves are made of it).
float OutBounce(float t);

// The polynomial curves (the others linearly), for t in (0, 1): kept inline,
// they cost a tween's step next to nothing.
constexpr float EvaluatePolynomial(Ease ease, float t) {
    constexpr float back = 1.70158f;
    constexpr float backInOut = back * 1.525f;
    switch (ease) {
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2 - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2 * t * t : 1 - (-2 * t + 2) * (-2 * t + 2) / 2;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            const float u = 1 - t;
            return 1 - u * u * u;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4 * t * t * t;
            const float u = -2 * t + 2;
            return 1 - u * u * u / 2;
        }
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart: {
            const float u = 1 - t;
            return 1 - u * u * u * u;
        }
        case Ease::InOutQuart: {
            if (t < 0.5f) return 8 * t * t * t * t;
            const float u = -2 * t + 2;
            return 1 - u * u * u * u / 2;
        }
        case Ease::InBack:
            return t * t * ((back + 1) * t - back);
        case Ease::OutBack: {
            const float u = t - 1;
            return 1 + u * u * ((back + 1) * u + back);
        }
        case Ease::InOutBack: {
            if (t < 0.5f) {
                const float u = 2 * t;
                return u * u * ((backInOut + 1) * u - backInOut) / 2;
            }
            const float u = 2 * t - 2;
            return (u * u * ((backInOut + 1) * u + backInOut) + 2) / 2;
        }
        default:
            return t;
    }
}

// Value progress at time progress t in [0, 1]; every curve gives 0 at 0 and 1 at 1.
inline float Evaluate(Ease ease, float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    switch (ease) {
        case Ease::InSine:
        case Ease::OutSine:
        case Ease::InOutSine:
        case Ease::InExpo:
        case Ease::OutExpo:
        case Ease::InOutExpo:
        case Ease::InElastic:
        case Ease::OutElastic:
        case Ease::InOutElastic:
        case Ease::InBounce:
        case Ease::OutBounce:
        case Ease::InOutBounce:
            return EvaluateCurve(ease, t);
        default:
            return EvaluatePolynomial(ease, t);
    }
}

// The curve's name as written above ("OutBack"); "" for a value outside the list.
const char* EaseName(Ease ease);

}  // namespace engine
