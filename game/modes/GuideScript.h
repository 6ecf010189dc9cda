// The guided levels' script: which moves the hand asks for on levels 1, 2 and
// 5, and whether a level file lets the guide run it to the end.
//
// Level 1's hand asks for the moves 0 to 3, 1 to 3 and 0 to 1, and after them
// only branch 1 stays pressable: they must be possible in turn and clear the
// board. Level 2 starts with its last branch hidden and asks for the move
// 1 to 2 before the extra branch; level 5 asks for the move 1 to 4 under fog
// before the play goes free and the fog is blown away. On those two the move
// must be possible, must not end the level, and must leave a board that can
// still be won (with the extra branch back, or without the fog). A file that
// does not fit is played without the guide.
#pragma once

#include <array>
#include <string>

#include "game/core/LevelData.h"
#include "game/tools/LevelBoard.h"

namespace game {

namespace guide_script {

// Level 1's hand, one branch a count: the moves 0 to 3, 1 to 3 and 0 to 1.
inline constexpr std::array<int, 6> kFirstLevelSteps = {0, 3, 1, 3, 0, 1};
// The one guided move of level 2 and of level 5.
inline constexpr LevelMove kSecondLevelMove{1, 2};
inline constexpr LevelMove kFifthLevelMove{1, 4};

// Whether the level index is one the guide leads (levels 1, 2 and 5).
inline bool GuidedIndex(int level) {
    return level == 0 || level == 1 || level == 4;
}

// Empty when the guide can lead the level file through its script; otherwise why not.
std::string Misfit(int level, const LevelData& data);

}  // namespace guide_script

}  // namespace game
