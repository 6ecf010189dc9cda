// The engine's one generator: xoshiro256** seeded through splitmix64. The
// same seed gives the same words everywhere, which is what makes test runs
// and bot runs replayable.
#pragma once

#include <array>
#include <cstdint>

#include "engine/platform/IRandom.h"

namespace engine {

class SeededRandom final : public IRandom {
public:
    explicit SeededRandom(std::uint64_t seed = 1) { Seed(seed); }

    void Seed(std::uint64_t seed) override;
    std::uint64_t NextU64() override;

    // A seed that differs from run to run, for play outside tests.
    static std::uint64_t FreshSeed();

private:
    std::array<std::uint64_t, 4> state_{};
};

}  // namespace engine
