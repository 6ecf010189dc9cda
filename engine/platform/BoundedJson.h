// Reading JSON that comes from outside the game (a control line, a remote
// values file, a store copy, the services' settings, a level file) within
// bounds. Writing or freeing a parsed value recurses once per level and every
// value costs memory many times its size in the text, so a text longer,
// deeper or fuller than its reader allows is refused before anything of it is
// kept.
#pragma once

#include <cstddef>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {

struct JsonBounds {
    static constexpr std::size_t kNoLimit = std::numeric_limits<std::size_t>::max();
    std::size_t maxBytes = kNoLimit;
    std::size_t maxDepth = kNoLimit;   // arrays and objects inside each other
    std::size_t maxValues = kNoLimit;  // every value, arrays and objects included
};

struct BoundedJson {
    enum class Refusal { None, TooLong, TooDeep, TooManyValues, NotJson };
    nlohmann::json value;  // discarded unless the text was read
    Refusal refusal = Refusal::None;
    // What is wrong, as the end of a sentence about the text: "larger than
    // 1048576 bytes", "nested more than 64 levels deep", "holding more than
    // 100000 values", "not valid JSON". Empty when the text was read.
    std::string error;

    bool ok() const { return refusal == Refusal::None; }
};

BoundedJson ReadBoundedJson(std::string_view text, const JsonBounds& bounds);

}  // namespace engine
