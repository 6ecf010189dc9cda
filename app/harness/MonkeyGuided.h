// The monkey's guided sequences (Monkey.h): random taps, restarts and skips on
// a guided level, after which the level must still be finished by following the
// hand.
#pragma once

#include <cstdint>

#include <vector>

#include "app/harness/MonkeyResult.h"

namespace monkey {

// Plays one guided sequence from `seed` on one of the guided `levels` and
// checks that the level can then be finished.
MonkeyResult GuidedSequence(std::uint64_t seed, int settleFrames, const std::vector<int>& levels);

}  // namespace monkey
