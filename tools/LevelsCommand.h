// perch-levels, the level designer's command line:
//
//   perch-levels generate --levels "1-20, 25" --branches "6, 7, 8"
//                [--preset FILE] [--out DIR] [--seed N] [--force] [--certify]
//   perch-levels check DIR
//   perch-levels report DIR --out FILE.png
//
// generate runs the tool scene's level generator (the same component) and
// writes level_N.json files into DIR (default: generated/ in the data
// folder); --preset takes the groups of a preset file instead of the two
// lists. check certifies a folder of level files and prints, per level,
// solvable or not, the fewest moves and the difficulty figures; report draws
// the folder's difficulty curve into a PNG.
//
// Exit status: 0 when everything went through; 1 when a list broke a rule, a
// file could not be written or a level is not playable or not winnable; 2 on
// a usage error.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace game {

int RunLevelsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace game
