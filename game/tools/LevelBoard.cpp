/*
 * Keeps each branch as a vector of bird types whose back is the top bird, beside a parallel count
 * of covered birds that must stay the same length. Move, CanMove and Useful all take legality from
 * BirdsToMove, which takes the run from TopRun, so fog limits a pick-up only through the covered
 * count. ApplyFogRule settles that count after each bird leaves a branch. Only BirdsToMove checks
 * its indexes; the other methods need a valid branch.
 */
#include "game/tools/LevelBoard.h"

#include <algorithm>

namespace game {

LevelBoard::LevelBoard(const LevelData& level, PlayRules rules) : rules_(rules) {
    const int filled = std::max(0, level.numStack - 2);
    branches_.resize(std::max(0, level.numStack));
    for (int j = 0; j < filled; ++j) {
        for (int k = 0; k < kPerches; ++k) {
            // birdType is flat, four entries per branch, so branch 2's perch 1 reads entry 9. A
            // list that ends early leaves the remaining perches empty.
            const size_t at = static_cast<size_t>(kPerches * j + k);
            if (at < level.birdType.size()) branches_[j].push_back(level.birdType[at]);
        }
    }
    covered_.assign(branches_.size(), 0);
    for (int i = 0; i < BranchCount(); ++i) ApplyFogRule(i);
}

LevelBoard::LevelBoard(std::vector<std::vector<int>> branches, PlayRules rules)
    : rules_(rules), branches_(std::move(branches)) {
    for (auto& branch : branches_) {
        if (branch.size() > static_cast<size_t>(kPerches)) branch.resize(kPerches);
    }
    covered_.assign(branches_.size(), 0);
    for (int i = 0; i < BranchCount(); ++i) ApplyFogRule(i);
}

LevelBoard::LevelBoard(std::vector<std::vector<int>> branches, std::vector<int> covered,
                       PlayRules rules)
    : rules_(rules), branches_(std::move(branches)) {
    for (auto& branch : branches_) {
        if (branch.size() > static_cast<size_t>(kPerches)) branch.resize(kPerches);
    }
    covered_.assign(branches_.size(), 0);
    // The given fog is clamped but not passed through ApplyFogRule, which would work from the
    // zeros above and uncover every one-type branch.
    if (rules_ != PlayRules::Fog) return;
    for (size_t i = 0; i < branches_.size() && i < covered.size(); ++i) {
        const int most = std::max(0, static_cast<int>(branches_[i].size()) - 1);
        covered_[i] = std::clamp(covered[i], 0, most);
    }
}

void LevelBoard::ApplyFogRule(int index) {
    if (rules_ != PlayRules::Fog) return;
    const auto& branch = branches_[index];
    if (branch.empty()) {
        covered_[index] = 0;
        return;
    }
    const int size = static_cast<int>(branch.size());
    const bool mixed =
        std::any_of(branch.begin(), branch.end(), [&](int t) { return t != branch.front(); });
    // A mixed branch covers everything but its top bird; a branch of one type
    // uncovers its top and leaves birds covered earlier as they are.
    covered_[index] = mixed ? size - 1 : std::min(covered_[index], size - 1);
}

int LevelBoard::TopRun(int index) const {
    const auto& branch = branches_[index];
    const int size = static_cast<int>(branch.size());
    if (size == 0) return 0;
    // The run stops at the fog: {3, 3, 3} with two covered gives 1, not 3.
    int run = 1;
    while (run < size - covered_[index] && branch[size - 1 - run] == branch.back()) ++run;
    return run;
}

int LevelBoard::BirdsToMove(int from, int to) const {
    if (from == to || from < 0 || to < 0 || from >= BranchCount() || to >= BranchCount()) {
        return 0;
    }
    const auto& source = branches_[from];
    const auto& target = branches_[to];
    if (source.empty()) return 0;
    const int room = kPerches - static_cast<int>(target.size());
    if (room <= 0) return 0;
    if (!target.empty() && target.back() != source.back()) return 0;
    return std::min(TopRun(from), room);
}

bool LevelBoard::Useful(int from, int to) const {
    if (!CanMove(from, to)) return false;
    // Covered birds make TopRun shorter than the branch, so taking the top of a fogged one-type
    // branch stays useful: it uncovers the next bird.
    const bool wholeBranch = TopRun(from) == static_cast<int>(branches_[from].size());
    return !(wholeBranch && branches_[to].empty() && !Complete(from));
}

void LevelBoard::UsefulMoves(std::vector<LevelMove>& moves) const {
    moves.clear();
    for (int from = 0; from < BranchCount(); ++from) {
        if (branches_[from].empty()) continue;
        for (int to = 0; to < BranchCount(); ++to)
            if (Useful(from, to)) moves.push_back({from, to});
    }
}

LevelBoard::MoveResult LevelBoard::Move(int from, int to) {
    MoveResult result;
    // The count is fixed before any bird flies. Each departure can uncover another bird of the
    // same type, which must wait for the next move.
    result.birds = BirdsToMove(from, to);
    for (int i = 0; i < result.birds; ++i) {
        // The target's covered count stays as it is: {2, 1} with one covered becomes {2, 1, 1}
        // with one covered, and both top birds can leave together.
        branches_[to].push_back(branches_[from].back());
        branches_[from].pop_back();
        // The source re-applies the fog rule after every bird that leaves it.
        ApplyFogRule(from);
    }
    if (result.birds > 0 && Complete(to)) {
        branches_[to].clear();
        covered_[to] = 0;
        result.completed = true;
    }
    return result;
}

bool LevelBoard::Complete(int index) const {
    const auto& branch = branches_[index];
    if (branch.size() != static_cast<size_t>(kPerches) || covered_[index] > 0) return false;
    return std::all_of(branch.begin(), branch.end(), [&](int t) { return t == branch.back(); });
}

bool LevelBoard::Won() const {
    return std::all_of(branches_.begin(), branches_.end(),
                       [](const std::vector<int>& b) { return b.empty(); });
}

void LevelBoard::AddBranch() {
    branches_.emplace_back();
    covered_.push_back(0);
}

void LevelBoard::RemoveFog() {
    // Changing the rules as well as the counts keeps later moves from covering mixed branches
    // again.
    rules_ = PlayRules::Classic;
    std::fill(covered_.begin(), covered_.end(), 0);
}

}  // namespace game
