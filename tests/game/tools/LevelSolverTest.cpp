/*
 * Checks the level solver against an independent breadth-first search and by replaying its moves
 * on the real board. Small shuffled boards are solved both ways and compared. Larger ones are
 * walked at random to test the lower bound, and hand-made boards pin down the edge cases: already
 * won, unwinnable, too large, out of budget. A replay goes through the board's own move rules, so
 * a move list that is illegal or stops short of a win is caught whatever status the solver
 * reports. The random generators have fixed seeds, so a failing trial number names the same board
 * on the next run.
 */
#include "game/tools/LevelSolver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <random>
#include <unordered_set>

namespace game {
namespace {

using Branches = std::vector<std::vector<int>>;

// Plays the moves on the board as given; true when they are all legal and win it.
bool Wins(LevelBoard board, const std::vector<LevelMove>& moves) {
    // A move that carries no birds is an illegal one. The board is a copy, so the caller can go on
    // using its own after the replay.
    for (const LevelMove move : moves) {
        if (board.Move(move).birds == 0) return false;
    }
    return board.Won();
}

// Writes a board as a text key for the set of seen boards: per branch a letter for the covered
// count, a character per bird, then a bar. A branch holding 0 and 1 with nothing covered becomes
// "a01|". The covered count has to be in the key, because two fog boards with the same birds but
// different cover allow different moves.
std::string StateOf(const LevelBoard& board) {
    std::string state;
    for (int i = 0; i < board.BranchCount(); ++i) {
        state += static_cast<char>('a' + board.Covered(i));
        for (const int type : board.Branch(i)) state += static_cast<char>('0' + type);
        state += '|';
    }
    return state;
}

// The fewest moves by plain breadth-first search over every board, branch
// order kept: slow, but shares nothing with the solver. -1 when unwinnable.
int FewestMovesByBreadthFirst(const LevelBoard& start) {
    std::unordered_set<std::string> seen{StateOf(start)};
    std::deque<std::pair<LevelBoard, int>> queue{{start, 0}};
    while (!queue.empty()) {
        // This must be a copy, not a reference: the next line removes the front element from the
        // queue.
        const auto [board, depth] = queue.front();
        queue.pop_front();
        // The queue hands boards out in order of depth, so the first won one taken from it is at
        // the fewest moves.
        if (board.Won()) return depth;
        for (int from = 0; from < board.BranchCount(); ++from) {
            for (int to = 0; to < board.BranchCount(); ++to) {
                if (!board.CanMove(from, to)) continue;
                LevelBoard next = board;
                next.Move(from, to);
                // A board is marked as seen when it is queued, not when it is taken out, so two
                // parents reaching the same board queue it once.
                if (seen.insert(StateOf(next)).second) queue.emplace_back(next, depth + 1);
            }
        }
    }
    return -1;
}

// Deals four birds of each of numStack - 2 types in random order. Five branches get types 0 to 2,
// twelve birds, which leaves room for two more branches of four. Such a deal is not sure to be
// winnable.
LevelData Shuffled(int numStack, std::mt19937& random) {
    LevelData level{numStack, {}};
    for (int type = 0; type < numStack - 2; ++type)
        level.birdType.insert(level.birdType.end(), 4, type);
    std::shuffle(level.birdType.begin(), level.birdType.end(), random);
    return level;
}

TEST(LevelSolverTest, FindsTheFewestMovesOnSmallBoardsUnderBothRules) {
    std::mt19937 random(20240611);
    for (int trial = 0; trial < 24; ++trial) {
        // Trials run in groups of four: sizes 4, 4, 5, 5 with the rules alternating, so both sizes
        // meet both rules. The boards stay this small because the breadth-first search visits
        // every board it can reach.
        const int numStack = 4 + trial / 2 % 2;
        const PlayRules rules = trial % 2 ? PlayRules::Fog : PlayRules::Classic;
        const LevelBoard board(Shuffled(numStack, random), rules);
        const SolveResult result = LevelSolver::Solve(board);
        const int fewest = FewestMovesByBreadthFirst(board);
        SCOPED_TRACE(testing::Message() << "trial " << trial);
        // For a deal that cannot be won the solver has to prove it, not merely give up; there are
        // no moves to check after that.
        if (fewest < 0) {
            EXPECT_EQ(result.status, SolveResult::Status::Unsolvable);
            continue;
        }
        ASSERT_TRUE(result.solved());
        EXPECT_TRUE(result.minimal);
        EXPECT_EQ(result.MoveCount(), fewest);
        // A bound above the true count could make the search discard a shortest solution.
        EXPECT_LE(LevelSolver::LowerBound(board), fewest);
        EXPECT_TRUE(Wins(board, result.moves));
    }
}

TEST(LevelSolverTest, NoMoveLowersTheBoundByMoreThanOne) {
    // What makes the first won board the search takes a shortest solution.
    std::mt19937 random(99);
    for (int trial = 0; trial < 120; ++trial) {
        const PlayRules rules = trial % 2 ? PlayRules::Fog : PlayRules::Classic;
        // The sizes run from 4 to 12. Nine sizes against two alternating rules pair up in full
        // after 18 trials.
        LevelBoard board(Shuffled(4 + trial % 9, random), rules);
        // Random play can shuffle birds back and forth without end, so the walk is capped.
        for (int step = 0; step < 60 && !board.Won(); ++step) {
            std::vector<LevelMove> legal;
            for (int from = 0; from < board.BranchCount(); ++from) {
                for (int to = 0; to < board.BranchCount(); ++to) {
                    if (board.CanMove(from, to)) legal.push_back({from, to});
                }
            }
            if (legal.empty()) break;
            const int before = LevelSolver::LowerBound(board);
            board.Move(legal[random() % legal.size()]);
            // With a bound of 7 before the move, 6 or more must remain after it. Moves made plus
            // bound therefore never falls along a path.
            ASSERT_LE(before, LevelSolver::LowerBound(board) + 1) << "trial " << trial;
        }
        if (board.Won()) {
            EXPECT_EQ(LevelSolver::LowerBound(board), 0);
        }
    }
}

// The last bird of a branch sits at its tip. Two moves gather the pairs of 1s on a free branch,
// and a third joins the pairs of 0s.
TEST(LevelSolverTest, SolvesTheFirstTutorialLevelInItsThreeGuidedMoves) {
    const SolveResult result =
        LevelSolver::Solve(LevelData{4, {0, 0, 1, 1, 0, 0, 1, 1}}, PlayRules::Classic);
    ASSERT_TRUE(result.solved());
    EXPECT_TRUE(result.minimal);
    EXPECT_EQ(result.MoveCount(), 3);
}

TEST(LevelSolverTest, MovesAreBranchIndicesOfTheBoardAsGiven) {
    // The empty branches sit first and in the middle: the moves must name them as given.
    const LevelBoard board(Branches{{}, {0, 1, 0, 1}, {}, {1, 0, 1, 0}}, PlayRules::Classic);
    const SolveResult result = LevelSolver::Solve(board);
    ASSERT_TRUE(result.solved());
    EXPECT_EQ(result.MoveCount(), FewestMovesByBreadthFirst(board));
    // Equal counts alone would not show wrong indices. The replay does, since it uses the board in
    // its given order.
    EXPECT_TRUE(Wins(board, result.moves));
}

// Four alike birds that were dealt, not brought together by a move, do not count as won yet.
TEST(LevelSolverTest, ABranchDealtCompleteTakesOneMove) {
    const SolveResult result =
        LevelSolver::Solve(LevelBoard(Branches{{2, 2, 2, 2}, {}, {}}, PlayRules::Classic));
    ASSERT_TRUE(result.solved());
    EXPECT_EQ(result.MoveCount(), 1);
}

// The status matters here: an empty move list also comes back from a search that gave up.
TEST(LevelSolverTest, AWonBoardNeedsNoMove) {
    const SolveResult result = LevelSolver::Solve(LevelBoard(Branches{{}, {}}, PlayRules::Fog));
    ASSERT_TRUE(result.solved());
    EXPECT_TRUE(result.moves.empty());
}

// The first and third boards hold four birds of each type, so lack of room is what defeats them.
// The second has four 1s but three 0s.
TEST(LevelSolverTest, ReportsBoardsThatCannotBeWon) {
    // No free perch anywhere.
    EXPECT_EQ(
        LevelSolver::Solve(LevelBoard(Branches{{0, 1, 0, 1}, {1, 0, 1, 0}}, PlayRules::Classic))
            .status,
        SolveResult::Status::Unsolvable);
    // Three birds of a type can never make a branch of four.
    EXPECT_EQ(
        LevelSolver::Solve(LevelBoard(Branches{{0, 0, 0, 1}, {1, 1, 1}, {}}, PlayRules::Classic))
            .status,
        SolveResult::Status::Unsolvable);
    // One empty branch is not enough here (the second tutorial level after its guided move).
    EXPECT_EQ(
        LevelSolver::Solve(LevelBoard(Branches{{0, 1, 1, 0}, {0, 1, 1}, {0}}, PlayRules::Classic))
            .status,
        SolveResult::Status::Unsolvable);
}

TEST(LevelSolverTest, RefusesBoardsLargerThanItHandles) {
    // Seventeen empty branches would otherwise count as won without a move, so the size has to be
    // checked before the win.
    const SolveResult tooMany = LevelSolver::Solve(LevelBoard(Branches(17), PlayRules::Classic));
    EXPECT_EQ(tooMany.status, SolveResult::Status::Unsupported);
    EXPECT_NE(tooMany.error.find("17 branches"), std::string::npos) << tooMany.error;
    // One complete branch and a free one would be won in a single move if the type were accepted.
    const SolveResult badType =
        LevelSolver::Solve(LevelBoard(Branches{{15, 15, 15, 15}, {}}, PlayRules::Classic));
    EXPECT_EQ(badType.status, SolveResult::Status::Unsupported);
    EXPECT_NE(badType.error.find("type 15"), std::string::npos) << badType.error;
}

TEST(LevelSolverTest, TradesAFewMovesForSpeedWhenTheBudgetRunsOut) {
    // A twelve-branch fog board whose proof of the fewest moves takes some 30 000 states.
    const LevelBoard board(
        LevelData{12, {0, 0, 9, 7, 4, 4, 3, 9, 6, 9, 2, 4, 8, 3, 2, 5, 2, 0, 5, 7,
                       1, 8, 5, 8, 6, 1, 1, 6, 1, 0, 6, 5, 9, 3, 8, 3, 2, 7, 4, 7}},
        PlayRules::Fog);
    const SolveResult full = LevelSolver::Solve(board);
    ASSERT_TRUE(full.solved());
    ASSERT_TRUE(full.minimal);
    EXPECT_TRUE(Wins(board, full.moves));

    SolveOptions tight;
    // Far below what the full proof needs, so both tight runs hit the limit.
    tight.maxStates = 2000;
    tight.allowNearMinimal = false;
    const SolveResult gaveUp = LevelSolver::Solve(board, tight);
    EXPECT_EQ(gaveUp.status, SolveResult::Status::GaveUp);
    EXPECT_TRUE(gaveUp.moves.empty());

    tight.allowNearMinimal = true;
    const SolveResult quick = LevelSolver::Solve(board, tight);
    ASSERT_TRUE(quick.solved());
    EXPECT_FALSE(quick.minimal);
    EXPECT_TRUE(Wins(board, quick.moves));
    EXPECT_GE(quick.MoveCount(), full.MoveCount());
    // The near-minimal answer may be at most half as long again, rounded down: for a shortest
    // solution of 25 moves, up to 37.
    EXPECT_LE(quick.MoveCount(), full.MoveCount() + full.MoveCount() / 2);
    EXPECT_LT(quick.states, full.states);
}

TEST(LevelSolverTest, IsDeterministic) {
    std::mt19937 random(5);
    const LevelBoard board(Shuffled(10, random), PlayRules::Classic);
    const SolveResult a = LevelSolver::Solve(board);
    const SolveResult b = LevelSolver::Solve(board);
    ASSERT_TRUE(a.solved());
    EXPECT_EQ(a.moves, b.moves);
    // Equal state counts show that the two searches took the same amount of work, and that the
    // first left nothing behind that sped up the second.
    EXPECT_EQ(a.states, b.states);
}

}  // namespace
}  // namespace game
