#include "engine/tween/Ease.h"

#include <cmath>

#include "engine/core/Math.h"

namespace engine {
namespace {

constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;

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

}  // namespace

float Evaluate(Ease ease, float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine:
            return std::sin(t * kPi / 2);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1) / 2;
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
        case Ease::InExpo:
            return std::pow(2.0f, 10 * t - 10);
        case Ease::OutExpo:
            return 1 - std::pow(2.0f, -10 * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2
                            : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
        case Ease::InBack:
            return t * t * ((kBack + 1) * t - kBack);
        case Ease::OutBack: {
            const float u = t - 1;
            return 1 + u * u * ((kBack + 1) * u + kBack);
        }
        case Ease::InOutBack: {
            if (t < 0.5f) {
                const float u = 2 * t;
                return u * u * ((kBackInOut + 1) * u - kBackInOut) / 2;
            }
            const float u = 2 * t - 2;
            return (u * u * ((kBackInOut + 1) * u + kBackInOut) + 2) / 2;
        }
        case Ease::InElastic:
            return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * (2 * kPi / 3));
        case Ease::OutElastic:
            return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * kPi / 3)) + 1;
        case Ease::InOutElastic: {
            constexpr float c = 2 * kPi / 4.5f;
            return t < 0.5f
                       ? -(std::pow(2.0f, 20 * t - 10) * std::sin((20 * t - 11.125f) * c)) / 2
                       : std::pow(2.0f, -20 * t + 10) * std::sin((20 * t - 11.125f) * c) / 2 + 1;
        }
        case Ease::InBounce:
            return 1 - OutBounce(1 - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    }
    return t;
}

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
