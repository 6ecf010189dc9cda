// The colours of the artwork: the ten bird types (chosen to stay apart under
// the common colour-vision deficiencies) and the shared tones of the board.
#pragma once

#include <array>

#include "engine/core/Math.h"

namespace game::art {

// One per bird type; type t wears skin "bird" + (t + 1).
inline constexpr std::array<unsigned, 10> kBirdBody = {0xE69F00, 0x56B4E9, 0x009E73, 0xF0E442,
                                                       0x0072B2, 0xD55E00, 0xCC79A7, 0x3A3A3A,
                                                       0xF4F1EA, 0x8C5A3C};
// The belly mark of each type, so that no level depends on colour alone.
enum class Mark { Circle, Triangle, Square, Diamond, Star, Heart, Drop, Moon, Leaf, Cross };
inline constexpr std::array<Mark, 10> kBirdMark = {
    Mark::Circle, Mark::Triangle, Mark::Square, Mark::Diamond, Mark::Star,
    Mark::Heart,  Mark::Drop,     Mark::Moon,   Mark::Leaf,    Mark::Cross};

inline constexpr unsigned kInk = 0x4A3426;        // outlines and dark details
inline constexpr unsigned kCream = 0xFFF6E6;      // cards
inline constexpr unsigned kButton = 0xFFB83D;     // round buttons
inline constexpr unsigned kSwitchOff = 0xA9A6A2;  // a switch that is off: greyed
inline constexpr unsigned kPrimary = 0x5CC45C;    // the one large button of a panel
inline constexpr unsigned kBadge = 0xE8474C;      // stock badges
inline constexpr unsigned kGold = 0xFFC928;       // coins

}  // namespace game::art
