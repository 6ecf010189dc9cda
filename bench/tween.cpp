// What the tweening library and the tween registry cost a frame, against
// Tweeny (a well-kept header-only C++ tweening library) doing the same work
// in the same run.
//
// Budgets: stepping a running tween under 10 ns; creating one under 0.2 µs;
// no heap allocation per tween or delayed call once the pool is warm; per
// step no slower than Tweeny while doing the registry's and callbacks' work.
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
#include "engine/platform/HeadlessServices.h"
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

void BM_PerchStepFloat(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    TweenManager tweens;
    std::vector<float> out(n);
    for (std::size_t i = 0; i < n; ++i)
        tweens.Float(0, 1, kLong, [p = &out[i]](float v) { *p = v; }).SetEase(Ease::OutQuad);
    tweens.Update(kFrame, kFrame);  // every tween has started
    const long before = g_allocations;
    for (auto _ : state) {
        tweens.Update(kFrame, kFrame);
        benchmark::DoNotOptimize(out.data());
    }
    Report(state, g_allocations - before, static_cast<double>(n));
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
    TweenManager tweens;
    for (std::size_t i = 0; i < n; ++i)
        tweens.Move(nodes[i], {1, 2, 0}, kLong).SetEase(Ease::OutQuad);
    tweens.Update(kFrame, kFrame);
    const long before = g_allocations;
    for (auto _ : state) tweens.Update(kFrame, kFrame);
    Report(state, g_allocations - before, static_cast<double>(n));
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

// --- creating tweens from a warm pool ---

constexpr int kBatch = 1000;

// One iteration: make a batch of tweens, then kill them and let a step
// return their records to the pool. Timed per tween, so it bounds the cost
// of creating one from above.
void BM_PerchCreateFloat(benchmark::State& state) {
    TweenManager tweens;
    float out = 0;
    auto round = [&] {
        for (int i = 0; i < kBatch; ++i)
            tweens.Float(0, 1, 1, [p = &out](float v) { *p = v; })
                .SetEase(Ease::OutBack)
                .SetDelay(0.1f)
                .OnComplete([p = &out] { *p = 2; });
        tweens.KillAll();
        tweens.Update(kFrame, kFrame);
    };
    round();  // warm the pool
    const long before = g_allocations;
    for (auto _ : state) round();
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
        benchmark::DoNotOptimize(out += tweens.back().peek());
        tweens.clear();
    }
    Report(state, g_allocations - before, kBatch);
}

// --- the registry: delayed calls filed under nodes ---

// One iteration: file 10,000 delayed calls, ten under each of 1,000 nodes;
// then either let them all fire in one step and drop the nodes' entries, or
// kill them by node before they fire.
void RegistryDelayCalls(benchmark::State& state, bool fire) {
    const auto nodes = Nodes(1000);
    game::TweenControl* tc = game::TweenControl::GetInstance();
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
BENCHMARK(BM_PerchCreateFloat);
BENCHMARK(BM_TweenyCreateFloat);
BENCHMARK(BM_RegistryDelayCallFire);
BENCHMARK(BM_RegistryDelayCallKillByNode);

// Keeps the time per item of every run, to print the ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            const auto items = r.counters.find("items_per_second");
            if (items != r.counters.end() && items->second.value > 0)
                nsPerItem[r.benchmark_name()] = 1e9 / items->second.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> nsPerItem;
};

void PrintRatio(const RatioReporter& r, const std::string& perch, const std::string& tweeny) {
    const auto p = r.nsPerItem.find(perch), t = r.nsPerItem.find(tweeny);
    if (p == r.nsPerItem.end() || t == r.nsPerItem.end()) return;
    std::printf("%-28s %8.2f ns/tween   %-28s %8.2f ns/tween   perch/tweeny %.2f\n", perch.c_str(),
                p->second, tweeny.c_str(), t->second, p->second / t->second);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    for (const char* kind : {"StepFloat/10000", "StepFloat/100000", "StepPosition/10000",
                             "StepPosition/100000", "CreateFloat"})
        PrintRatio(reporter, std::string("BM_Perch") + kind, std::string("BM_Tweeny") + kind);
    benchmark::Shutdown();
    return 0;
}
