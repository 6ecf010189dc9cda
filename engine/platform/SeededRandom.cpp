/*
 * Seed spreads one number over four state words and NextU64 steps them; equal state gives equal
 * words.
 */
#include "engine/platform/SeededRandom.h"

#include <chrono>
#include <random>

namespace engine {

namespace {

std::uint64_t SplitMix64(std::uint64_t& x) {
    x += 0x9E3779B97F4A7C15ull;
    std::uint64_t z = x;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::uint64_t RotateLeft(std::uint64_t x, int k) {
    // k must be 1 to 63, because a shift by 64 is undefined.
    return (x << k) | (x >> (64 - k));
}

}  // namespace

void SeededRandom::Seed(std::uint64_t seed) {
    std::uint64_t x = seed;
    // SplitMix64 moves x on each time and maps different x to different words, so the state is
    // never all zero, from which NextU64 would return only 0.
    for (std::uint64_t& word : state_) word = SplitMix64(x);
}

std::uint64_t SeededRandom::NextU64() {
    const std::uint64_t result = RotateLeft(state_[1] * 5, 7) * 9;
    // Saved before the XORs below change state_[1].
    const std::uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = RotateLeft(state_[3], 45);
    return result;
}

std::uint64_t SeededRandom::FreshSeed() {
    std::random_device device;
    const std::uint64_t a = (static_cast<std::uint64_t>(device()) << 32) ^ device();
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    // The clock is mixed in because random_device may be deterministic on some platforms.
    return a ^ static_cast<std::uint64_t>(now);
}

}  // namespace engine
