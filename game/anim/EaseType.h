// The registry's choice of curve for moves, scales, rotations and value
// tweens. Each value stands for the tweening library's curve of the same name;
// the numbers of the two lists differ, so a value is never cast into a curve.
#pragma once

#include <cstdint>

#include "engine/tween/Ease.h"

namespace game {

enum class EaseType : std::int32_t {
    Linear = 0,
    OutBack = 1,
    InBack = 2,
    InOutBack = 3,
    InOutQuad = 4,
    InQuad = 5,
    OutQuad = 6,
};

// "OutBack" for EaseType::OutBack; "" for a value outside the list.
const char* EaseTypeName(EaseType type);

// The library curve that bears the same name; a value outside the list gets
// the library's default curve.
engine::Ease ToLibraryEase(EaseType type);

}  // namespace game
