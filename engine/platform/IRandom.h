// Random numbers for the engine and the game. A generator only supplies raw
// 64-bit words; the mapping to ranges lives here, in plain integer and IEEE
// arithmetic, so a seed replays the same game on every platform and compiler
// (the standard distributions differ between standard libraries).
#pragma once

#include <cstdint>

namespace engine {

class IRandom {
public:
    virtual ~IRandom() = default;

    virtual void Seed(std::uint64_t seed) = 0;
    virtual std::uint64_t NextU64() = 0;

    // Uniform int in [min, max); min itself when min >= max.
    int RangeInt(int min, int max);
    // Uniform float in [min, max], both ends reachable; min > max is allowed
    // and gives a value between the two.
    float RangeFloat(float min, float max);
    // Uniform in [0, 1], in steps of 1 / (2^24 - 1).
    float Value01();
};

}  // namespace engine
