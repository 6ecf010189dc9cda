// Checks a TrueType font before the font reader (stb_truetype, which trusts
// its input) touches it: the table directory and every table the reader
// uses lie within the file, the tables are large enough for what is read of
// them, the character map's search and ranges stay inside it, every glyph's
// outline is whole, and composite glyphs neither loop nor nest deeply. A
// font that passes is safe to parse and draw; one that fails gets a reason.
#pragma once

#include <cstddef>
#include <span>
#include <string>

namespace engine {

// Empty when `font` may be handed to the font reader, else why not.
std::string CheckTrueTypeFont(std::span<const unsigned char> font);

// The largest font file that is read (the game's own is under 1 MiB).
inline constexpr std::size_t kMaxFontFileSize = 32u << 20;

}  // namespace engine
