// How deeply a JSON text nests its arrays and objects. Writing or freeing a
// parsed value recurses once per level, so a text nested deeper than a
// reader allows is refused before it is parsed.
#pragma once

#include <cstddef>
#include <string_view>

namespace engine {

// The deepest nesting of arrays and objects in the text (strings skipped).
std::size_t JsonNestingDepth(std::string_view text);

}  // namespace engine
