// Solving the shipped levels, all 300 in one go, against a budget of three
// seconds in a release build; and the cost of one fallback level, which the
// game makes at level setup when a level file cannot be used.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "game/core/LevelFile.h"

#include "game/tools/LevelDesigner.h"

namespace {

constexpr double kBudgetSeconds = 3.0;

const std::vector<game::LevelData>& ShippedLevels() {
    static const std::vector<game::LevelData> levels = [] {
        std::vector<game::LevelData> out;
        const auto folder = std::filesystem::path(PERCH_ASSETS_DIR) / game::kLevelResourceFolder;
        for (int index = 0; index < game::LevelDesigner::kShippedLevels; ++index) {
            std::ifstream in(folder / game::LevelFileName(index + 1));
            const std::string text{std::istreambuf_iterator<char>(in),
                                   std::istreambuf_iterator<char>()};
            out.push_back(game::LevelData::Parse(text, game::LevelData::kBoardBranches,
                                                 game::LevelData::kBirdSkins)
                              .level);
        }
        return out;
    }();
    return levels;
}

void BM_SolveShippedLevels(benchmark::State& state) {
    const auto& levels = ShippedLevels();
    size_t moves = 0, states = 0, unsolved = 0;
    double seconds = 0;
    for (auto _ : state) {
        moves = states = unsolved = 0;
        const auto started = std::chrono::steady_clock::now();
        for (size_t index = 0; index < levels.size(); ++index) {
            const game::SolveResult result = game::LevelSolver::Solve(
                levels[index], game::LevelDesigner::RulesFor(static_cast<int>(index)));
            moves += static_cast<size_t>(result.MoveCount());
            states += result.states;
            unsolved += result.solved() ? 0 : 1;
            benchmark::DoNotOptimize(result.moves.data());
        }
        seconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    }
    state.counters["levels"] = static_cast<double>(levels.size());
    state.counters["unsolved"] = static_cast<double>(unsolved);
    state.counters["moves"] = static_cast<double>(moves);
    state.counters["states"] = static_cast<double>(states);
    // Share of the budget one pass over all levels takes: below 1 is within budget.
    state.counters["of_budget"] =
        seconds / static_cast<double>(state.iterations()) / kBudgetSeconds;
}
BENCHMARK(BM_SolveShippedLevels)->Unit(benchmark::kMillisecond);

void BM_FallbackLevel(benchmark::State& state) {
    const int index = static_cast<int>(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(game::FallbackLevel(index).birdType.data());
}
// A mid-curve board and two of the large boards after the shipped levels.
BENCHMARK(BM_FallbackLevel)->Arg(120)->Arg(305)->Arg(309)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
