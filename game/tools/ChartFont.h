// A 5 x 7 pixel font for the level report's labels: capitals (small letters
// are drawn as capitals), digits and a few signs. The report must render the
// same everywhere without a font file, so the glyphs live in the code.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace game {

struct ChartFont {
    static constexpr int kWidth = 5, kHeight = 7, kAdvance = 6;
    // Row r (0 the top) of a character's glyph: bit 4 is the leftmost pixel.
    // Characters without a glyph draw as a blank.
    static const std::array<std::uint8_t, kHeight>& Glyph(char c);
    // Width in font pixels of a label.
    static int Width(std::string_view text) {
        return text.empty() ? 0 : static_cast<int>(text.size()) * kAdvance - 1;
    }
};

}  // namespace game
