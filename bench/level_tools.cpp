// The level generator's throughput: twelve-branch records dealt, and dealt
// and certified by the solver (the designer's --certify), in runs of 1,000.
// Reported as records per second; the budget is a designer's patience:
// 1,000 certified twelve-branch records within a few seconds.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/services/HeadlessServices.h"
#include "game/tools/LevelEditor.h"

namespace {

void Generate(benchmark::State& state, bool certify) {
    engine::HeadlessServices services(1);
    engine::Engine engine(services.services());
    auto* editor = engine.CreateObject("LevelEditor")->AddComponent<game::LevelEditor>();
    editor->certify = certify;
    int64_t records = 0;
    for (auto _ : state) {
        if (editor->Generate("1-1000", "12") != game::LevelEditor::Status::Done) {
            state.SkipWithError("the generator stopped");
            return;
        }
        records += static_cast<int64_t>(editor->records.size());
        editor->log->Clear();
    }
    state.counters["records/s"] =
        benchmark::Counter(static_cast<double>(records), benchmark::Counter::kIsRate);
}

void BM_DealTwelveBranchRecords(benchmark::State& state) {
    Generate(state, false);
}
void BM_DealAndCertifyTwelveBranchRecords(benchmark::State& state) {
    Generate(state, true);
}

BENCHMARK(BM_DealTwelveBranchRecords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DealAndCertifyTwelveBranchRecords)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
