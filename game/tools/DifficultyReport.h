// The picture of a folder's difficulty curve, for a designer to look at:
// three panels over the levels in order — the fewest moves (fog levels in
// their own colour, levels that cannot be played or won marked in red), the
// difficulty score with its ten-level running average, and the board size
// (branches and bird types). Flat stretches and jumps of the curve show at a
// glance.
#pragma once

#include <vector>

#include "engine/render/Bitmap.h"
#include "game/tools/LevelCheck.h"

namespace game {

struct DifficultyReport {
    static constexpr int kWidth = 1800, kHeight = 1200;
    // Levels the running average spans.
    static constexpr int kAverageSpan = 10;

    static engine::Bitmap Draw(const std::vector<LevelCheckRow>& rows);
    // The running average of the difficulty over the last kAverageSpan
    // levels that were measured, one value per row (rows not solvable keep
    // the previous value).
    static std::vector<double> RunningDifficulty(const std::vector<LevelCheckRow>& rows);
};

}  // namespace game
