#include "game/tools/LevelDesigner.h"

#include <algorithm>
#include <array>
#include <tuple>
#include <vector>

namespace game {

namespace {

// SplitMix64: small, fast and the same on every platform, so a level index
// deals the same level everywhere.
class DealRandom {
public:
    explicit DealRandom(std::uint64_t seed) : state_(seed) {}

    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // Uniform in [0, span), span > 0.
    int Below(int span) {
        const auto s = static_cast<std::uint64_t>(span);
        const std::uint64_t floor = (0 - s) % s;
        std::uint64_t word = Next();
        while (word < floor) word = Next();
        return static_cast<int>(word % s);
    }

private:
    std::uint64_t state_;
};

std::uint64_t DealSeed(std::uint64_t seed, int levelIndex, int attempt) {
    DealRandom mix(seed ^ (static_cast<std::uint64_t>(levelIndex) << 32) ^
                   static_cast<std::uint64_t>(attempt));
    return mix.Next();
}

// The generator's deal: four of every type in rising order, then drawn out
// one at a time from a random place.
LevelData Deal(int numStack, DealRandom& random) {
    std::vector<int> pool;
    for (int type = 0; type < numStack - 2; ++type)
        pool.insert(pool.end(), LevelData::kPerches, type);
    LevelData level;
    level.numStack = numStack;
    while (!pool.empty()) {
        const int at = random.Below(static_cast<int>(pool.size()));
        level.birdType.push_back(pool[at]);
        pool.erase(pool.begin() + at);
    }
    return level;
}

// Hand-made: 0→3, 1→3 and 0→1, the three guided moves, win it.
const LevelData kFirstLevel{4, {0, 0, 1, 1, 0, 0, 1, 1}};
// Hand-made: played on three branches until the guided move 1→2, after which
// the board is stuck until the extra branch comes back. 1→2 starts a shortest
// solution of the four-branch board.
const LevelData kSecondLevel{4, {0, 1, 1, 0, 0, 1, 1, 0}};

// The only level a board of three branches has room for.
const LevelData kSmallestLevel{3, {0, 0, 0, 0}};

constexpr int kFogTutorialLevel = 4;
constexpr LevelMove kFogTutorialMove{1, 4};

// Branches of the first ten levels: the tutorials, then a gentle start.
constexpr std::array<int, 10> kOpening{4, 4, 4, 5, 6, 5, 5, 6, 5, 5};
// Where the curve's base size steps up: {first level index, branches}.
constexpr std::array<std::pair<int, int>, 7> kBaseSteps{
    {{10, 6}, {25, 7}, {45, 8}, {70, 9}, {100, 10}, {135, 11}, {175, 12}}};
// Within every ten levels: size offset and hardness. Positions 4 and 9 are
// the fog levels (a size smaller); 7 is the breather after the peak at 5/6,
// and 8 the hardest of the ten.
constexpr std::array<int, 10> kSizeOffset{0, 1, -1, 0, -1, 1, 0, -2, 1, -1};
constexpr std::array<double, 10> kHardness{0.5, 0.7, 0.3, 0.6, 0.4, 0.8, 0.6, 0.1, 0.9, 0.5};
// From here on a branch may start topped by three of one type.
constexpr int kLateGame = 200;

// Lower is easier: the fewest moves, then how mixed the branches are
// (runs of one type), then how much searching the board took.
std::tuple<int, int, size_t> Difficulty(const LevelData& level, const SolveResult& solution) {
    int runs = 0;
    for (int j = 0; j < level.numStack - 2; ++j) {
        for (int k = 0; k < LevelData::kPerches; ++k) {
            const int at = LevelData::kPerches * j + k;
            if (k == 0 || level.birdType[at] != level.birdType[at - 1]) ++runs;
        }
    }
    return {solution.MoveCount(), runs, solution.states};
}

bool StartsShortestSolution(const LevelData& level, PlayRules rules, LevelMove move,
                            const SolveResult& solution) {
    LevelBoard board(level, rules);
    if (board.Move(move).birds == 0) return false;
    const SolveResult rest = LevelSolver::Solve(board);
    return rest.solved() && rest.minimal && solution.minimal &&
           rest.MoveCount() + 1 == solution.MoveCount();
}

DesignedLevel Finished(const LevelData& level, PlayRules rules) {
    return {level, LevelSolver::Solve(level, rules)};
}

}  // namespace

LevelShape LevelDesigner::ShapeFor(int levelIndex) {
    const int index = std::max(0, levelIndex);
    LevelShape shape;
    shape.rules = RulesFor(index);
    shape.allowTopTriples = index >= kLateGame;
    const int position = index % 10;
    if (index < static_cast<int>(kOpening.size())) {
        shape.numStack = kOpening[index];
        shape.hardness = index == kFogTutorialLevel ? 0.2 : 0.3 + 0.04 * index;
        return shape;
    }
    int base = kBaseSteps.front().second;
    for (const auto& [from, branches] : kBaseSteps) {
        if (index >= from) base = branches;
    }
    shape.numStack = std::clamp(base + kSizeOffset[position], 5, LevelData::kBoardBranches);
    // The hardness of each ten rises a little over the shipped levels and stays there after.
    const double trend = 0.1 * std::min(1.0, index / static_cast<double>(kShippedLevels));
    shape.hardness = std::clamp(kHardness[position] + trend, 0.0, 1.0);
    return shape;
}

bool LevelDesigner::Fits(const LevelData& level, const LevelShape& shape) {
    for (int j = 0; j < level.numStack - 2; ++j) {
        const int* branch = &level.birdType[static_cast<size_t>(LevelData::kPerches * j)];
        const bool topTriple = branch[1] == branch[2] && branch[2] == branch[3];
        if (topTriple && (branch[0] == branch[1] || !shape.allowTopTriples)) return false;
    }
    return true;
}

DesignedLevel LevelDesigner::Design(int levelIndex, int maxBranches, std::uint64_t seed) {
    const int index = std::max(0, levelIndex);
    // Three branches hold one type, which can only be dealt complete.
    if (maxBranches < kFirstLevel.numStack) return Finished(kSmallestLevel, RulesFor(index));
    if (index == 0) return Finished(kFirstLevel, RulesFor(0));
    if (index == 1) return Finished(kSecondLevel, RulesFor(1));

    LevelShape shape = ShapeFor(index);
    shape.numStack = std::min(shape.numStack, maxBranches);
    const bool guidedFogMove = index == kFogTutorialLevel && kFogTutorialMove.to < shape.numStack;
    std::vector<DesignedLevel> candidates;
    // Far more attempts than any curve shape needs; the bound only keeps the
    // loop finite whatever the shape.
    constexpr int kAttempts = 4000;
    for (int attempt = 0; attempt < kAttempts && candidates.size() < kCandidates; ++attempt) {
        DealRandom random(DealSeed(seed, index, attempt));
        LevelData level = Deal(shape.numStack, random);
        if (!Fits(level, shape)) continue;
        SolveResult solution = LevelSolver::Solve(level, shape.rules);
        if (!solution.solved()) continue;  // not proven winnable: deal again
        if (guidedFogMove &&
            !StartsShortestSolution(level, shape.rules, kFogTutorialMove, solution)) {
            continue;
        }
        candidates.push_back({std::move(level), std::move(solution)});
    }
    if (candidates.empty()) return Finished(kFirstLevel, shape.rules);

    std::vector<size_t> order(candidates.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return Difficulty(candidates[a].level, candidates[a].solution) <
               Difficulty(candidates[b].level, candidates[b].solution);
    });
    const auto rank =
        static_cast<size_t>(shape.hardness * static_cast<double>(order.size() - 1) + 0.5);
    return std::move(candidates[order[std::min(rank, order.size() - 1)]]);
}

LevelData FallbackLevel(int levelIndex, int maxBranches) {
    return LevelDesigner::Design(levelIndex, maxBranches).level;
}

}  // namespace game
