/*
 * Runs the solver once on the starting board, then probes each useful first move with a smaller
 * search, then plays seeded random games. The level overload only builds a board and hands over to
 * the board overload. One board copy is spent per probe or game, so the start is never changed.
 */
#include "game/tools/LevelDifficulty.h"

#include <vector>

#include "engine/platform/SeededRandom.h"

namespace game {

LevelDifficulty LevelDifficulty::Measure(const LevelData& level, PlayRules rules,
                                         std::uint64_t seed, const DifficultyOptions& options) {
    return Measure(LevelBoard(level, rules), seed, options);
}

LevelDifficulty LevelDifficulty::Measure(const LevelBoard& start, std::uint64_t seed,
                                         const DifficultyOptions& options) {
    LevelDifficulty d;
    const SolveResult solution = LevelSolver::Solve(start);
    d.status = solution.status;
    d.solverError = solution.error;
    d.moves = solution.solved() ? solution.MoveCount() : 0;
    d.minimal = solution.minimal;
    d.states = solution.states;
    // A difficulty of 0 returned here means unmeasured, not easy: no random game was played, so
    // check the status first.
    if (solution.status == SolveResult::Status::Unsupported) return d;

    std::vector<LevelMove> moves;
    start.UsefulMoves(moves);
    SolveOptions firstMove;
    firstMove.maxStates = options.firstMoveStates;
    for (const LevelMove move : options.firstMoveStates > 0 ? moves : std::vector<LevelMove>{}) {
        LevelBoard next = start;
        next.Move(move);
        ++d.firstMoves;
        // A probe that runs out of states is not counted as winning, so this count can be lower
        // than the true one.
        if (next.Won() || LevelSolver::Solve(next, firstMove).solved()) ++d.winningFirstMoves;
    }

    engine::SeededRandom random(seed);
    for (int game = 0; game < options.randomGames; ++game) {
        LevelBoard board = start;
        for (int step = 0; step < options.movesPerGame && !board.Won(); ++step) {
            board.UsefulMoves(moves);
            if (moves.empty()) {
                ++d.randomDeadEnds;
                break;
            }
            board.Move(moves[size_t(random.RangeInt(0, static_cast<int>(moves.size())))]);
        }
        if (board.Won()) ++d.randomWins;
        ++d.randomGames;
    }
    // With 100 games of which 37 are won, the score is 100 * 63 / 100 = 63.
    if (d.randomGames > 0)
        d.difficulty = 100.0 * double(d.randomGames - d.randomWins) / double(d.randomGames);
    return d;
}

}  // namespace game
