// Which links the game may hand to the outside world: http, https and mailto
// links without spaces or control characters. Anything else (file:, a
// program's own scheme, text that is not a link) is refused, so a bad value
// can never open a local file or run something.
#pragma once

#include <string>
#include <string_view>

namespace engine {

// Empty when `url` may be opened, else the reason it may not.
std::string LinkRefusal(std::string_view url);

}  // namespace engine
