// Finds a short way to win a board: the fewest moves when it can prove it, a
// few more when the board is too large to prove within the state budget.
//
// The search is A* over boards in which branches are interchangeable (a board
// and the same board with its branches in another order are one state), with
// a lower bound that never overestimates: every run that is not a branch's
// bottom must fly at least once (under fog, every covered bird of it in a
// move of its own), and of the bottom runs of one type all but one must fly
// too (only one branch can complete with that type). A move lowers that bound
// by at most one, so the first won board the search takes is reached in the
// fewest moves. Moves that only relabel branches (a whole branch of one type
// onto an empty branch) are never tried.
//
// When the minimal search runs out of states it searches again with the
// bound weighted up, which finds a solution far sooner at the price of a
// few extra moves. The answer is deterministic for a given board and options.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "game/core/LevelData.h"
#include "game/tools/LevelBoard.h"

namespace game {

struct SolveOptions {
    // States kept by each search pass before it gives up.
    size_t maxStates = 250000;
    // Whether a board too large to prove may be solved with a few extra moves.
    bool allowNearMinimal = true;
};

struct SolveResult {
    enum class Status {
        Solved,       // moves wins the board
        Unsolvable,   // every reachable board was searched and none is won
        GaveUp,       // the state budget ran out first
        Unsupported,  // the board is larger than the solver handles (error says why)
    };
    Status status = Status::GaveUp;
    // The move count is proven to be the fewest possible.
    bool minimal = false;
    // Branch indices of the board as given; replaying them in order wins it.
    std::vector<LevelMove> moves;
    // States stored over all passes: the work the board took.
    size_t states = 0;
    std::string error;

    bool solved() const { return status == Status::Solved; }
    int MoveCount() const { return static_cast<int>(moves.size()); }
};

class LevelSolver {
public:
    // The solver packs a branch into 18 bits: types 0 to 14 and at most 16 branches.
    static constexpr int kMaxBranches = 16;
    static constexpr int kMaxType = 14;

    static SolveResult Solve(const LevelBoard& board, const SolveOptions& options = {});
    static SolveResult Solve(const LevelData& level, PlayRules rules,
                             const SolveOptions& options = {});

    // The lower bound the search uses: no board can be won in fewer moves.
    static int LowerBound(const LevelBoard& board);
};

}  // namespace game
