// Where a level lives: level number N (1 is the first level) is the file
// "level_N.json", found among the game's text resources as
// "Data/Levels/level_N" (assets/Data/Levels/level_N.json as shipped, or the
// same name in the folder of --levels).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace game {

// The text resource folder of the level files.
inline constexpr std::string_view kLevelResourceFolder = "Data/Levels";

// "level_N.json": the level file's name in a folder.
std::string LevelFileName(int level);
// "Data/Levels/level_N": the level file as a text resource.
std::string LevelResourcePath(int level);
// N for a file named "level_N.json" with N from 1 on, written without
// leading zeros; nothing for any other name.
std::optional<int> LevelOfFileName(std::string_view name);

}  // namespace game
