// Text resources by path, the way the game names them (the game's level 1 is
// "Data/Levels/level_1"). Paths are relative, with "/" between parts,
// and never leave the resource root.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct TextResult {
    std::optional<std::string> text;
    std::string error;  // why there is no text; empty when there is

    explicit operator bool() const { return text.has_value(); }
    static TextResult Missing(std::string why) { return TextResult{std::nullopt, std::move(why)}; }
};

class ITextResources {
public:
    virtual ~ITextResources() = default;
    virtual TextResult Load(std::string_view path) const = 0;
};

// Empty when `path` is a valid resource path, else the reason it is not:
// empty, absolute, with "\", a NUL, an empty part, "." or "..".
std::string ResourcePathRefusal(std::string_view path);

}  // namespace engine
