// What the tweening library and the tween registry cost a frame, against
// Tweeny (a well-kept header-only C++ tweening library) doing the same work
// in the same run.
//
// Budgets: stepping a running tween under 10 ns; creating one under 0.2 µs;
// no heap allocation per tween or delayed call once the pool is warm; per
// step no slower than Tweeny while doing the registry's and callbacks' work
// (the position step of 100,000 tweens at most 0.8 times Tweeny's), and
// creating a float tween, filed and hooked as the game does, at most Tweeny's
// cost. On a busy machine, run with --benchmark_repetitions=5: the medians count.
// Allocations are counted by the replaced global operator new below and
// reported per tween ("allocs/tween"). After the run the program prints the
// ratios of the two libraries' step costs.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <vector>

#include <tweeny/tweeny.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/services/HeadlessServices.h"
#include "engine/tween/TweenManager.h"
#include "game/anim/TweenControl.h"

// --- allocation counting ---
// (GCC takes the replaced operators, once inlined, for a malloc/delete
// mismatch; they are a matched pair.)
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

namespace {
long g_allocations = 0;
}

void* operator new(std::size_t n) {
    ++g_allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    return operator new(n);
}
void* operator new(std::size_t n, std::align_val_t a) {
    ++g_allocations;
    const std::size_t align = static_cast<std::size_t>(a);
    if (void* p = std::aligned_alloc(align, (n + align - 1) / align * align)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n, std::align_val_t a) {
    return operator new(n, a);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

namespace {

using engine::Ease;
using engine::Transform;
using engine::TweenManager;
using engine::Vec3;

constexpr float kFrame = 1.0f / 60;
constexpr float kLong = 1e6f;  // seconds: the tweens run for the whole benchmark

// One engine for the whole run (the registry and the position tweens need one).
engine::Engine& World() {
    static auto* services = new engine::HeadlessServices;
    static auto* world = new engine::Engine(services->services());
    return *world;
}

// The first n of the nodes at the root of the scene, made once and shared by
// the benchmarks.
std::span<Transform* const> Nodes(std::size_t n) {
    static std::vector<Transform*> nodes;
    while (nodes.size() < n)
        nodes.push_back(World().CreateObject("node" + std::to_string(nodes.size()))->transform());
    return std::span<Transform* const>(nodes).first(n);
}

void Report(benchmark::State& state, long allocations, double perIteration) {
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * perIteration));
    state.counters["allocs/tween"] =
        static_cast<double>(allocations) / (static_cast<double>(state.iterations()) * perIteration);
}

// --- stepping running tweens ---
//
// Perch's tweens are made the way the game makes them: through the registry,
// each filed under its own node with a completion callback and the on-kill
// hook, the float ones handing every value to a setter.

game::TweenControl& Registry() {
    World();
    return *game::TweenControl::GetInstance();
}

// Kills what a benchmark left running and returns the records to the pool.
void Drop() {
    Registry().KillAll(false);
    TweenManager::Default().Update(kFrame, kFrame);
}

void BM_PerchStepFloat(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    const auto nodes = Nodes(n);
    game::TweenControl& tc = Registry();
    TweenManager& tweens = TweenManager::Default();
    std::vector<float> out(n);
    int completed = 0;
    for (std::size_t i = 0; i < n; ++i)
        tc.ValueTo(
            nodes[i], [p = &out[i]](float v) { *p = v; }, 0, 1, kLong,
            [&completed] { ++completed; }, game::EaseType::OutQuad);
    tweens.Update(kFrame, kFrame);  // every tween has started
    const long before = g_allocations;
    for (auto _ : state) {
        tweens.Update(kFrame, kFrame);
        benchmark::DoNotOptimize(out.data());
    }
    Report(state, g_allocations - before, static_cast<double>(n));
    benchmark::DoNotOptimize(completed);
    Drop();
}

void BM_TweenyStepFloat(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    std::vector<tweeny::tween<float>> tweens;
    tweens.reserve(n);
    std::vector<float> out(n);
    for (std::size_t i = 0; i < n; ++i)
        tweens.push_back(tweeny::from(0.0f)
                             .to(1.0f)
                             .during(static_cast<std::uint32_t>(kLong * 1000))
                             .via(tweeny::easing::quadraticOut));
    const long before = g_allocations;
    for (auto _ : state) {
        for (std::size_t i = 0; i < n; ++i) out[i] = tweens[i].step(16u);
        benchmark::DoNotOptimize(out.data());
    }
    Report(state, g_allocations - before, static_cast<double>(n));
}

void BM_PerchStepPosition(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    const auto nodes = Nodes(n);
    game::TweenControl& tc = Registry();
    TweenManager& tweens = TweenManager::Default();
    int completed = 0;
    for (std::size_t i = 0; i < n; ++i)
        tc.Move(
            nodes[i], {1, 2, 0}, kLong, [&completed] { ++completed; }, game::EaseType::OutQuad);
    tweens.Update(kFrame, kFrame);
    const long before = g_allocations;
    for (auto _ : state) tweens.Update(kFrame, kFrame);
    Report(state, g_allocations - before, static_cast<double>(n));
    benchmark::DoNotOptimize(completed);
    Drop();
}

void BM_TweenyStepPosition(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    const auto nodes = Nodes(n);
    std::vector<tweeny::tween<float, float, float>> tweens;
    tweens.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Vec3 p = nodes[i]->position();
        tweens.push_back(tweeny::from(p.x, p.y, p.z)
                             .to(1.0f, 2.0f, 0.0f)
                             .during(static_cast<std::uint32_t>(kLong * 1000))
                             .via(tweeny::easing::quadraticOut));
    }
    const long before = g_allocations;
    for (auto _ : state) {
        for (std::size_t i = 0; i < n; ++i) {
            const auto& v = tweens[i].step(16u);
            nodes[i]->position({v[0], v[1], v[2]});
        }
    }
    Report(state, g_allocations - before, static_cast<double>(n));
}

// What both position benchmarks pay the engine: looking the node up and
// writing its world position, with no tween at all.
void BM_EngineSetPosition(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    const auto nodes = Nodes(n);
    std::vector<engine::ObjectId> ids;
    for (Transform* node : nodes) ids.push_back(node->id());
    float x = 0;
    for (auto _ : state) {
        x += 1e-6f;
        for (engine::ObjectId id : ids)
            static_cast<Transform*>(engine::Object::Find(id))->position({x, 2, 0});
    }
    Report(state, 0, static_cast<double>(n));
}

// --- creating tweens from a warm pool ---

constexpr int kBatch = 1000;

// One iteration: make a batch of tweens through the registry (curve, delay,
// completion, hook, each filed under a node of its own); then, untimed, kill
// them by node as the game does and let a step return their records to the
// pool. Allocations are counted over both halves.
void BM_PerchCreateFloat(benchmark::State& state) {
    const auto nodes = Nodes(kBatch);
    game::TweenControl& tc = Registry();
    float out = 0;
    auto make = [&] {
        for (Transform* node : nodes)
            tc.ValueTo(
                  node, [p = &out](float v) { *p = v; }, 0, 1, 1, [p = &out] { *p = 2; },
                  game::EaseType::OutBack)
                .SetDelay(0.1f);
    };
    auto drop = [&] {
        for (Transform* node : nodes) tc.KillTweener(node, false);
        TweenManager::Default().Update(kFrame, kFrame);
    };
    make();  // warm the pool and the registry
    drop();
    const long before = g_allocations;
    for (auto _ : state) {
        make();
        state.PauseTiming();
        drop();
        state.ResumeTiming();
    }
    Report(state, g_allocations - before, kBatch);
}

void BM_TweenyCreateFloat(benchmark::State& state) {
    std::vector<tweeny::tween<float>> tweens;
    tweens.reserve(kBatch);
    float out = 0;
    const long before = g_allocations;
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i)
            tweens.push_back(
                tweeny::from(0.0f).to(1.0f).during(1000u).via(tweeny::easing::backOut));
        state.PauseTiming();
        benchmark::DoNotOptimize(out += tweens.back().peek());
        tweens.clear();
        state.ResumeTiming();
    }
    Report(state, g_allocations - before, kBatch);
}

// --- the registry: delayed calls filed under nodes ---

// One iteration: file 10,000 delayed calls, ten under each of 1,000 nodes;
// then either let them all fire in one step and drop the nodes' entries, or
// kill them by node before they fire.
void RegistryDelayCalls(benchmark::State& state, bool fire) {
    const auto nodes = Nodes(1000);
    game::TweenControl* tc = &Registry();
    TweenManager& tweens = TweenManager::Default();
    long fired = 0;
    auto round = [&] {
        for (int k = 0; k < 10; ++k)
            for (Transform* node : nodes) tc->DelayCall(node, 0, [p = &fired] { ++*p; });
        if (fire) tweens.Update(kFrame, kFrame);
        for (Transform* node : nodes) tc->KillTween(node, false);
        if (!fire) tweens.Update(kFrame, kFrame);  // returns the records to the pool
    };
    round();
    const long before = g_allocations;
    for (auto _ : state) round();
    Report(state, g_allocations - before, 10000);
    state.counters["fired"] = static_cast<double>(fired);
}

void BM_RegistryDelayCallFire(benchmark::State& state) {
    RegistryDelayCalls(state, true);
}
void BM_RegistryDelayCallKillByNode(benchmark::State& state) {
    RegistryDelayCalls(state, false);
}

BENCHMARK(BM_PerchStepFloat)->Arg(10000)->Arg(100000);
BENCHMARK(BM_TweenyStepFloat)->Arg(10000)->Arg(100000);
BENCHMARK(BM_PerchStepPosition)->Arg(10000)->Arg(100000);
BENCHMARK(BM_TweenyStepPosition)->Arg(10000)->Arg(100000);
BENCHMARK(BM_EngineSetPosition)->Arg(10000)->Arg(100000);
BENCHMARK(BM_PerchCreateFloat);
BENCHMARK(BM_TweenyCreateFloat);
BENCHMARK(BM_RegistryDelayCallFire);
BENCHMARK(BM_RegistryDelayCallKillByNode);

// Keeps the time per item and the allocations per tween of every run, to
// print the summary at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    struct Figures {
        double ns = 0;
        double allocs = 0;
    };
    // With --benchmark_repetitions the median of the repetitions counts.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            if (r.run_type == Run::RT_Aggregate && !median) continue;
            const auto items = r.counters.find("items_per_second");
            if (items == r.counters.end() || items->second.value <= 0) continue;
            Figures& f = figures[r.run_name.str()];
            f.ns = 1e9 / items->second.value;
            const auto allocs = r.counters.find("allocs/tween");
            if (allocs != r.counters.end()) f.allocs = allocs->second.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    const Figures* Find(const std::string& name) const {
        const auto it = figures.find(name);
        return it == figures.end() ? nullptr : &it->second;
    }
    std::map<std::string, Figures> figures;
};

const char* Verdict(bool met) {
    return met ? "met" : "MISSED";
}

// One line per workload: both libraries' cost per tween, the ratio against
// its limit (at most `maxRatio` times Tweeny's), and the budget (step under
// 10 ns, creation under 0.2 µs, nothing allocated once warm).
void PrintRatio(const RatioReporter& r, const std::string& kind, double budgetNs, double maxRatio) {
    const auto* p = r.Find("BM_Perch" + kind);
    const auto* t = r.Find("BM_Tweeny" + kind);
    if (!p || !t) return;
    const double ratio = p->ns / t->ns;
    std::printf(
        "%-20s perch %7.2f ns/tween  tweeny %7.2f ns/tween  perch/tweeny %.2f (at most %.1f: %s)  "
        "budget %.0f ns (%s)  allocs/tween %g (%s)\n",
        kind.c_str(), p->ns, t->ns, ratio, maxRatio, Verdict(ratio <= maxRatio), budgetNs,
        Verdict(p->ns < budgetNs), p->allocs, Verdict(p->allocs == 0));
}

void PrintSummary(const RatioReporter& r) {
    std::printf("\n");
    for (const char* kind : {"StepFloat/10000", "StepFloat/100000", "StepPosition/10000"})
        PrintRatio(r, kind, 10, 1.0);
    PrintRatio(r, "StepPosition/100000", 10, 0.8);
    PrintRatio(r, "CreateFloat", 200, 1.0);
    for (const char* n : {"10000", "100000"}) {
        const auto* step = r.Find(std::string("BM_PerchStepPosition/") + n);
        const auto* set = r.Find(std::string("BM_EngineSetPosition/") + n);
        if (step && set)
            std::printf(
                "StepPosition/%-7s the engine's position write %.2f ns of it; the tween's "
                "own share %.2f ns\n",
                n, set->ns, step->ns - set->ns);
    }
    for (const char* name : {"BM_RegistryDelayCallFire", "BM_RegistryDelayCallKillByNode"})
        if (const auto* f = r.Find(name))
            std::printf(
                "%-32s %7.2f ns per delayed call (10,000 under 1,000 nodes)  "
                "allocs/call %g (%s)\n",
                name, f->ns, f->allocs, Verdict(f->allocs == 0));
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintSummary(reporter);
    benchmark::Shutdown();
    return 0;
}
