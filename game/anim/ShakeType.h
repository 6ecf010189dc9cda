// What a shake moves.
#pragma once

#include <cstdint>

namespace game {

enum class ShakeType : std::int32_t {
    ShakeTypePosition = 0,
    ShakeTypeRotate = 1,
    ShakeTypeScale = 2,
};

}  // namespace game
