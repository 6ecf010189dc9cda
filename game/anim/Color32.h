// A colour in four 8-bit channels, as colours are written in the game's data.
#pragma once

#include <cstdint>

#include "engine/core/Math.h"

namespace game {

struct Color32 {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr bool operator==(const Color32&) const = default;
    // Each channel divided by 255.
    constexpr engine::Color ToColor() const {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
};

}  // namespace game
