// What one frame of the game costs the CPU: the engine's step (components,
// tweens, skeletons, animators) and building the frame's draw list from the
// scene, the renderer-less path the desktop game takes before it hands the
// list to GL. Measured at the busiest moment a level has: the start of a
// twelve-branch level, while its forty birds fly in to their perches (the
// most birds a board holds; the pool keeps eight more that never fly at
// once with them) and the ten coins of a video watched from the shop fly to
// the balance; and for comparison on the same board once every bird has
// landed.
//
// Budgets: a frame under 3 % of the 16.7 ms a frame has at 60 frames a
// second ("budget%" counter), and under 10 draw calls ("draw_calls": what the
// GL renderer issues for the list). After the run the program prints both
// against their budgets.
//
// The scene is the desktop game's: the game scene on a 1080 x 1920 screen,
// the birds on their skeleton, the procedural artwork and font for the draw
// list. Each iteration is one frame of 1/60 s; when the moment measured is
// over, a fresh game with the same seed is set up (untimed) and stepped to
// where it begins again, so every frame timed is a frame of that moment.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/ScreenFit.h"
#include "engine/render/DrawList.h"
#include "engine/render/SceneDrawer.h"
#include "engine/services/HeadlessServices.h"
#include "game/anim/TweenControl.h"
#include "game/art/BirdArt.h"
#include "game/art/GameArt.h"
#include "game/core/Bird.h"
#include "game/core/GameManager.h"
#include "game/core/Stack.h"
#include "game/scenes/GameScene.h"
#include "game/ui/CoinsFly.h"

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr double kFrameBudgetSeconds = 1.0 / 60;
constexpr double kBudgetShare = 3;  // per cent of the frame
constexpr double kDrawCallBudget = 10;
// Level 136 (index 135): twelve branches, forty birds.
constexpr int kTwelveBranchLevel = 135;
// Frames looked at from the scene's load: the level's start delay, the
// birds' random delays, their flights and landings.
constexpr int kLookFrames = 6 * 60;

const game::art::GameArt& Art() {
    static const std::unique_ptr<game::art::GameArt> art = game::art::BuildGameArt();
    return *art;
}

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Birds in the air: shown and moving under a tween.
int BirdsFlying() {
    game::GameManager* gm = game::GameManager::Instance();
    game::TweenControl* tc = game::TweenControl::GetInstance();
    if (!gm || !tc) return 0;
    int flying = 0;
    for (game::Bird* b : gm->PoolBird()) {
        if (b->gameObject()->activeInHierarchy() && tc->IsTweening(b->transform())) ++flying;
    }
    return flying;
}

// Coins in the air: the payout's coin images shown.
int CoinsFlying() {
    int shown = 0;
    for (const auto& coin : game::CoinsFly::Instance()->lstCoin)
        shown += coin && coin->activeInHierarchy();
    return shown;
}

// One game as the desktop runs it, headless, from the scene's load. With
// `coinsAt` set, the coins of a watched video are paid on that frame (the
// shop's reward: their flight takes off 1.5 s later).
class Game {
public:
    explicit Game(int coinsAt = -1)
        : services_(1), engine_(services_.services()), coinsAt_(coinsAt) {
        engine_.SetScreenSize(engine::DesignScreen::kWidth, engine::DesignScreen::kHeight);
        game::GameSceneOptions options;
        options.startLevel = kTwelveBranchLevel;
        options.birdSkeleton = game::art::BirdSkeletonData();
        game::LoadGameScene(engine_, options);
    }
    engine::Engine& engine() { return engine_; }
    int frame() const { return frame_; }
    void Step() {
        if (frame_ == coinsAt_) game::GameManager::Instance()->GetCoinWatchAds();
        engine_.Step(kFrame);
        services_.clock.Advance(kFrame);
        ++frame_;
    }

private:
    engine::HeadlessServices services_;
    engine::Engine engine_;
    int coinsAt_;
    int frame_ = 0;
};

// The frames (counted from the load) of a moment of the level: [first, end),
// in a game that pays a video's coins on frame coinsAt (or never).
struct Window {
    int first = 0, end = 0;
    int coinsAt = -1;
    int birds = 0, coins = 0;  // in the air all through the window
};

struct Look {
    std::vector<int> birds, coins;  // after each frame
};

Look Watch(int coinsAt) {
    Look look;
    Game game(coinsAt);
    for (int i = 0; i < kLookFrames; ++i) {
        game.Step();
        look.birds.push_back(BirdsFlying());
        look.coins.push_back(CoinsFlying());
    }
    return look;
}

// The longest run of frames in which the most birds (and, when there are
// any, the most coins) are in the air.
Window Busiest(const Look& look, int coinsAt) {
    const int birds = *std::max_element(look.birds.begin(), look.birds.end());
    const int coins = *std::max_element(look.coins.begin(), look.coins.end());
    Window best{0, 0, coinsAt, birds, coins};
    int runStart = -1;
    for (int i = 0; i <= kLookFrames; ++i) {
        const bool in =
            i < kLookFrames && look.birds[size_t(i)] == birds && look.coins[size_t(i)] == coins;
        if (in && runStart < 0) runStart = i;
        if (!in && runStart >= 0) {
            if (i - runStart > best.end - best.first) best.first = runStart, best.end = i;
            runStart = -1;
        }
    }
    return best;
}

// The busiest moment: every bird flying in while the coins of a video
// watched from the shop fly to the balance (paid so that their take-off
// comes just before the birds' busiest frames). The settled board: a
// second's frames after the last landing, nothing paid.
struct Moments {
    Window busiest, settled;
    int branches = 0;
};

const Moments& FindMoments() {
    static const Moments moments = [] {
        Moments m;
        const Look birdsOnly = Watch(-1);
        const Window entry = Busiest(birdsOnly, -1);
        // Paid 1.2 s before the flight is asked for, which takes off 0.3 s
        // later; every coin is in the air for at least 1.3 s after that.
        const int coinsAt = std::max(0, entry.first - int((1.2f + 0.3f + 0.2f) * 60));
        m.busiest = Busiest(Watch(coinsAt), coinsAt);
        int lastFlight = 0;
        for (int i = 0; i < kLookFrames; ++i)
            if (birdsOnly.birds[size_t(i)] > 0) lastFlight = i;
        m.settled = {lastFlight + 60, lastFlight + 120, -1, 0, 0};
        Game game;
        game.Step();
        for (game::Stack* st : game::GameManager::Instance()->LstStack())
            m.branches += st->gameObject()->activeInHierarchy();
        return m;
    }();
    return moments;
}

// Frames of `window`, one an iteration: the engine's step and the draw list.
void MeasureFrames(benchmark::State& state, const Window& window) {
    if (window.end <= window.first) {
        state.SkipWithError("the moment to measure was not found in the game's first frames");
        return;
    }
    const game::art::GameArt& art = Art();
    engine::SceneDrawer drawer(art.atlas, &art.font);
    engine::DrawList list;
    std::unique_ptr<Game> game;
    auto setUp = [&] {
        game.reset();  // one game (and its scene-wide controllers) at a time
        game = std::make_unique<Game>(window.coinsAt);
        while (game->frame() < window.first) game->Step();
    };
    setUp();
    long drawCalls = 0, quads = 0, flying = 0, coins = 0;
    double cpuSeconds = 0, stepSeconds = 0;
    for (auto _ : state) {
        if (game->frame() >= window.end) {
            state.PauseTiming();
            setUp();
            state.ResumeTiming();
        }
        const double before = ThreadCpuSeconds();
        game->Step();
        const double stepped = ThreadCpuSeconds();
        drawer.Build(game->engine(), list);
        benchmark::DoNotOptimize(list.vertices.data());
        const double built = ThreadCpuSeconds();
        cpuSeconds += built - before;
        stepSeconds += stepped - before;
        state.PauseTiming();
        drawCalls += list.drawCalls();
        quads += list.quadCount();
        flying += BirdsFlying();
        coins += CoinsFlying();
        state.ResumeTiming();
    }
    const auto n = double(state.iterations());
    state.counters["draw_calls"] = double(drawCalls) / n;
    state.counters["quads"] = double(quads) / n;
    state.counters["birds_flying"] = double(flying) / n;
    state.counters["coins_flying"] = double(coins) / n;
    state.counters["branches"] = FindMoments().branches;
    // The frame's CPU time over its 16.7 ms, in per cent.
    state.counters["budget%"] = 100 * cpuSeconds / n / kFrameBudgetSeconds;
    // Of that, the engine's step and the draw list, in microseconds.
    state.counters["step_us"] = 1e6 * stepSeconds / n;
    state.counters["draw_list_us"] = 1e6 * (cpuSeconds - stepSeconds) / n;
    if (!drawer.missingSprites().empty())
        state.SkipWithError(("no artwork for " + *drawer.missingSprites().begin()).c_str());
}

void BM_FrameBirdsAndCoinsFlying(benchmark::State& state) {
    MeasureFrames(state, FindMoments().busiest);
}
void BM_FrameSettledBoard(benchmark::State& state) {
    MeasureFrames(state, FindMoments().settled);
}

BENCHMARK(BM_FrameBirdsAndCoinsFlying)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameSettledBoard)->Unit(benchmark::kMicrosecond);

// Keeps each run's figures for the summary (the medians with --benchmark_repetitions).
class BudgetReporter : public benchmark::ConsoleReporter {
public:
    struct Figures {
        double cpuUs = 0, share = 0, drawCalls = 0, quads = 0, flying = 0, coins = 0;
    };
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            if (r.run_type == Run::RT_Aggregate && !median) continue;
            if (r.error_occurred) continue;
            auto counter = [&](const char* name) {
                const auto it = r.counters.find(name);
                return it == r.counters.end() ? 0.0 : it->second.value;
            };
            Figures& f = figures[r.run_name.function_name];
            f.cpuUs = r.GetAdjustedCPUTime();  // in the run's unit: microseconds
            f.share = counter("budget%");
            f.drawCalls = counter("draw_calls");
            f.quads = counter("quads");
            f.flying = counter("birds_flying");
            f.coins = counter("coins_flying");
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, Figures> figures;
};

const char* Verdict(bool met) {
    return met ? "met" : "MISSED";
}

void PrintSummary(const BudgetReporter& r) {
    std::printf("\n");
    for (const auto& [name, f] : r.figures)
        std::printf(
            "%-24s %7.1f us a frame = %5.2f %% of 16.7 ms (budget %.0f %%: %s)  "
            "%4.1f draw calls (budget %.0f: %s)  %6.0f quads  %4.1f birds and %4.1f coins in "
            "the air\n",
            name.c_str(), f.cpuUs, f.share, kBudgetShare, Verdict(f.share < kBudgetShare),
            f.drawCalls, kDrawCallBudget, Verdict(f.drawCalls < kDrawCallBudget), f.quads, f.flying,
            f.coins);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const Moments& m = FindMoments();
    std::printf(
        "level %d: %d branches; %d birds and %d coins in the air from frame %d to %d (coins paid "
        "on frame %d); settled from frame %d\n",
        kTwelveBranchLevel + 1, m.branches, m.busiest.birds, m.busiest.coins, m.busiest.first,
        m.busiest.end, m.busiest.coinsAt, m.settled.first);
    BudgetReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintSummary(reporter);
    benchmark::Shutdown();
    return 0;
}
