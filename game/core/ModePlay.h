// How a level is played: classic, or in fog (every fifth level), where the
// birds below the top bird of a mixed branch are hidden.
#pragma once

#include <cstdint>

namespace game {

enum class ModePlay : std::int32_t { Classic = 0, Fog = 1 };

}  // namespace game
