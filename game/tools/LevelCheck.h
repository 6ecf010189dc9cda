// Certifies a folder of level files: every level_N.json is read as the game
// reads it (the board's 12 branches, the 10 bird skins), played by the solver
// under its level's rules (fog on every fifth level) and measured for
// difficulty. The command line's check and report and the suite's check of
// the shipped levels all go through here.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/posix/FileLayer.h"
#include "game/core/LevelData.h"
#include "game/tools/LevelDifficulty.h"

namespace game {

struct LevelCheckRow {
    int level = 0;  // the level number, 1 first
    std::filesystem::path file;
    std::string error;  // why the file cannot be played; empty when it reads
    LevelData data;
    bool fog = false;
    int types = 0;
    LevelDifficulty difficulty;

    bool readable() const { return error.empty(); }
    bool solvable() const { return readable() && difficulty.solved(); }
    // One line for a designer: the level, its board, solvable or why not,
    // the fewest moves and the difficulty figures.
    std::string Describe() const;
};

struct LevelCheckResult {
    std::string error;  // the folder itself cannot be read
    std::vector<LevelCheckRow> rows;
    int Unsolvable() const;
};

LevelCheckRow CheckLevel(int level, const std::string& text, const DifficultyOptions& options = {});
// Checks every level file of `folder`, read through `files` (the real file
// system by default) as the game reads them; a file that cannot be read is
// a row with the reason.
LevelCheckResult CheckLevelFolder(const std::filesystem::path& folder,
                                  const DifficultyOptions& options = {},
                                  engine::IFileLayer& files = engine::PosixFiles());

}  // namespace game
