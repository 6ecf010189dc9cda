// The level curve and the generator that follows it. It builds the shipped
// levels (tools/make_levels writes them to the level files) and, with the
// same curve, a level for any index whose file is missing or broken, and for
// every index after the last shipped level.
//
// Curve: 4 and 5 branches (2 or 3 types) for the first levels, growing to 12
// branches (10 types, one per bird skin) around level 180; within every ten
// levels the size and the hardness go up and down, with a small breather
// after each peak and a smaller board for the fog levels. After the last
// shipped level the boards stay large, 10 to 12 branches, with breathers.
//
// A level is dealt as the level generator deals: every type from 0 to
// numStack − 3 four times, in random order. Deals that start with a complete
// branch (or, before the late game, a branch topped by three birds of one
// type) are dealt again; several valid deals are solved and the one whose
// rank by difficulty matches the curve is taken. Every seed is derived from
// the level index, so a level depends on nothing but its index.
#pragma once

#include <cstdint>

#include "game/core/LevelData.h"
#include "game/tools/LevelBoard.h"
#include "game/tools/LevelSolver.h"

namespace game {

struct LevelShape {
    int numStack = 0;
    PlayRules rules = PlayRules::Classic;
    // Rank among the candidate deals: 0 the easiest, 1 the hardest.
    double hardness = 0.5;
    // Whether a branch may start with three birds of one type at its top.
    bool allowTopTriples = false;
};

struct DesignedLevel {
    LevelData level;
    // The solver's answer for the level under its own rules (fog on fog levels).
    SolveResult solution;
};

class LevelDesigner {
public:
    static constexpr int kShippedLevels = 300;
    // Valid deals solved per level before one is chosen.
    static constexpr int kCandidates = 8;
    static constexpr std::uint64_t kSeed = 0x5045524348ull;

    // Every fifth level (index 4, 9, 14, …) is played in fog.
    static bool IsFogLevel(int levelIndex) { return (levelIndex + 1) % 5 == 0; }
    static PlayRules RulesFor(int levelIndex) {
        return IsFogLevel(levelIndex) ? PlayRules::Fog : PlayRules::Classic;
    }

    static LevelShape ShapeFor(int levelIndex);

    // The level for an index (a negative index is taken as 0). Indices 0 and 1
    // are the hand-made tutorial levels; index 4 is dealt so that the tutorial's
    // first move, branch 1 to branch 4, starts a shortest solution. A board of
    // fewer than 12 branches gets the curve's level cut down to its size.
    static DesignedLevel Design(int levelIndex, int maxBranches = LevelData::kBoardBranches,
                                std::uint64_t seed = kSeed);

    // True when a deal may open a level of this shape: no complete branch, and
    // no branch topped by three of one type unless the shape allows it.
    static bool Fits(const LevelData& level, const LevelShape& shape);
};

// The level to play when the level file for an index cannot be used: the
// level the curve gives for that index, proven winnable by the solver, with
// at most `maxBranches` branches (the board's).
LevelData FallbackLevel(int levelIndex, int maxBranches = LevelData::kBoardBranches);

}  // namespace game
