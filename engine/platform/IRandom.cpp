#include "engine/platform/IRandom.h"

#include <algorithm>

namespace engine {

int IRandom::RangeInt(int min, int max) {
    if (min >= max) return min;
    const std::uint64_t span =
        static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - static_cast<std::int64_t>(min));
    // Reject the few words below 2^64 mod span so every result is equally likely.
    const std::uint64_t floor = (0 - span) % span;
    std::uint64_t word = NextU64();
    while (word < floor) word = NextU64();
    return static_cast<int>(static_cast<std::int64_t>(min) +
                            static_cast<std::int64_t>(word % span));
}

float IRandom::Value01() {
    const std::uint64_t top24 = NextU64() >> 40;
    return static_cast<float>(static_cast<double>(top24) / 16777215.0);
}

float IRandom::RangeFloat(float min, float max) {
    const std::uint64_t top24 = NextU64() >> 40;
    if (top24 == 0) return min;
    if (top24 == 16777215u) return max;
    const double u = static_cast<double>(top24) / 16777215.0;
    // One rounding per statement: no compiler may fuse these into a
    // multiply-add, which would round differently on some machines.
    const double span = static_cast<double>(max) - static_cast<double>(min);
    const double offset = span * u;
    const double value = static_cast<double>(min) + offset;
    const float result = static_cast<float>(value);
    return std::clamp(result, std::min(min, max), std::max(min, max));
}

}  // namespace engine
