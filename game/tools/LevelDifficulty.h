// How hard a level is, measured for a designer:
//  - the fewest moves the solver finds (and whether that is proven minimal),
//    and the states it searched;
//  - how many of the legal first moves still leave a winnable board;
//  - how a player who moves at random fares: of a fixed number of seeded
//    random games (any useful move, LevelBoard::Useful: not a whole branch
//    of one type, short of complete, onto an empty branch), how many are
//    won, and how many run into a dead end, a board with no useful move left.
// The difficulty score is the share of random games that are not won, from 0
// (every random game wins) to 100 (none does): it keeps rising where the
// fewest-moves count levels off on the largest boards.
#pragma once

#include <cstdint>
#include <string>

#include "game/core/LevelData.h"
#include "game/tools/LevelBoard.h"
#include "game/tools/LevelSolver.h"

namespace game {

struct DifficultyOptions {
    int randomGames = 100;
    int movesPerGame = 300;  // a random game still going after this many moves is not won
    // States the solver may keep for each first move's board; 0 leaves the
    // first moves unmeasured (the quick check of the suite).
    std::size_t firstMoveStates = 20000;
};

struct LevelDifficulty {
    SolveResult::Status status = SolveResult::Status::GaveUp;
    std::string solverError;
    int moves = 0;  // the solver's move count when solved
    bool minimal = false;
    std::size_t states = 0;
    int firstMoves = 0;         // legal first moves
    int winningFirstMoves = 0;  // of them, those after which the solver still wins
    int randomGames = 0;
    int randomWins = 0;
    int randomDeadEnds = 0;
    double difficulty = 0;  // 0..100

    bool solved() const { return status == SolveResult::Status::Solved; }

    // Measures a level under its rules; the random games are seeded by `seed`.
    static LevelDifficulty Measure(const LevelData& level, PlayRules rules, std::uint64_t seed,
                                   const DifficultyOptions& options = {});
    // The same for any board, a board in play included.
    static LevelDifficulty Measure(const LevelBoard& start, std::uint64_t seed,
                                   const DifficultyOptions& options = {});
};

}  // namespace game
