// The axis a flip turns about.
#pragma once

#include <cstdint>

namespace game {

enum class NameAxis : std::int32_t {
    numX = 0,
    numY = 1,
    numZ = 2,
};

}  // namespace game
