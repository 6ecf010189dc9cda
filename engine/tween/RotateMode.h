// How a rotation tween reaches its Euler angles (degrees).
#pragma once

#include <cstdint>

namespace engine {

enum class RotateMode : std::uint8_t {
    Fast,           // along the shortest way (each axis turns at most 180 degrees)
    FastBeyond360,  // through the whole difference: a target of 720 turns twice
    LocalAxisAdd,   // the angles are added to the current rotation about the node's own axes
};

}  // namespace engine
