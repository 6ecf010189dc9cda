/*
 * Converts between level numbers and level file names or resource paths, so that a file name built
 * for a level from 1 on reads back as the same number.
 */
#include "game/core/LevelFile.h"

#include <charconv>

namespace game {
namespace {

constexpr std::string_view kPrefix = "level_", kExtension = ".json";

std::string Stem(int level) {
    return std::string(kPrefix) + std::to_string(level);
}

}  // namespace

std::string LevelFileName(int level) {
    return Stem(level) + std::string(kExtension);
}

std::string LevelResourcePath(int level) {
    return std::string(kLevelResourceFolder) + "/" + Stem(level);
}

std::optional<int> LevelOfFileName(std::string_view name) {
    if (name.size() <= kPrefix.size() + kExtension.size() || !name.starts_with(kPrefix) ||
        !name.ends_with(kExtension))
        return std::nullopt;
    const char* first = name.data() + kPrefix.size();
    const char* last = name.data() + name.size() - kExtension.size();
    int level = 0;
    const auto [ptr, bad] = std::from_chars(first, last, level);
    // "level_12.json" gives 12; for "level_3x.json" the number ends before the x, and
    // "level_07.json" starts with a zero, so both give nothing.
    if (bad != std::errc{} || ptr != last || level < 1 || *first == '0') return std::nullopt;
    return level;
}

}  // namespace game
