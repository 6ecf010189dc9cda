// How a looping tween starts its next pass.
#pragma once

#include <cstdint>

namespace engine {

enum class LoopType : std::uint8_t {
    Restart,      // back to the start value, then forward again
    Yoyo,         // every other pass runs backwards
    Incremental,  // each pass starts where the last one ended and moves as far again
};

}  // namespace engine
