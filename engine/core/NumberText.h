// Numbers as text, the same on every build: the shortest text that reads
// back as the same double (what std::to_chars writes), and a strict reader
// of that text. The page's C++ library has no floating-point to_chars or
// from_chars, so the engine keeps its own. Neither depends on the locale's
// decimal sign (the game never sets a locale; the C one has '.').
#pragma once

#include <string>
#include <string_view>

namespace engine {

// "0.1", "-2.5", "1e-300", "1.7976931348623157e+308", "inf", "nan": fixed or
// scientific notation, whichever is shorter (fixed on a tie).
std::string ShortestNumberText(double value);

// The whole text must be one number: an optional '-', digits with an
// optional fraction and exponent, or "inf"/"nan". No spaces, no '+', no hex.
// False (and `value` untouched) for anything else or a number out of range.
bool ParseNumberText(std::string_view text, double& value);

}  // namespace engine
