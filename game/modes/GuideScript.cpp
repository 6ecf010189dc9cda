#include "game/modes/GuideScript.h"

#include <utility>
#include <vector>

#include "game/tools/LevelSolver.h"

namespace game::guide_script {

namespace {

// Enough for the small boards guided levels are made of; a board that needs more is not
// vouched for, and is played without the guide.
constexpr size_t kSolveStates = 20000;

std::string MoveName(LevelMove m) {
    return "the move " + std::to_string(m.from) + " to " + std::to_string(m.to);
}

bool Has(const LevelBoard& board, LevelMove m) {
    return m.from < board.BranchCount() && m.to < board.BranchCount();
}

// The guided move of level 2 or 5, then the board left for free play.
std::string OneMove(LevelBoard board, LevelMove m, bool addBranch) {
    if (!Has(board, m) || board.Move(m).birds == 0) return MoveName(m) + " is not possible";
    if (board.Won()) return MoveName(m) + " ends the level";
    if (addBranch) board.AddBranch();
    board.RemoveFog();
    SolveOptions options;
    options.maxStates = kSolveStates;
    if (!LevelSolver::Solve(board, options).solved())
        return "after " + MoveName(m) + " the board cannot be shown to be winnable";
    return "";
}

}  // namespace

std::string Misfit(int level, const LevelData& data) {
    if (level == 0) {
        LevelBoard board(data, PlayRules::Classic);
        for (size_t i = 0; i + 1 < kFirstLevelSteps.size(); i += 2) {
            const LevelMove m{kFirstLevelSteps[i], kFirstLevelSteps[i + 1]};
            if (!Has(board, m) || board.Move(m).birds == 0) return MoveName(m) + " is not possible";
        }
        if (!board.Won()) return "the guided moves do not clear the board";
        return "";
    }
    if (level == 1) {
        // The guide hides the last branch until the extra branch brings it back.
        const LevelBoard dealt(data, PlayRules::Classic);
        std::vector<std::vector<int>> branches;
        for (int i = 0; i + 1 < dealt.BranchCount(); ++i) branches.push_back(dealt.Branch(i));
        return OneMove(LevelBoard(std::move(branches), PlayRules::Classic), kSecondLevelMove, true);
    }
    if (level == 4) return OneMove(LevelBoard(data, PlayRules::Fog), kFifthLevelMove, false);
    return "";
}

}  // namespace game::guide_script
