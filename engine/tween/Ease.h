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

// Value progress at time progress t in [0, 1]; every curve gives 0 at 0 and 1 at 1.
float Evaluate(Ease ease, float t);

// The curve's name as written above ("OutBack"); "" for a value outside the list.
const char* EaseName(Ease ease);

}  // namespace engine
