#include "app/harness/LevelBot.h"

#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/services/HeadlessServices.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "game/services/AdManager.h"
#include "game/tools/LevelBoard.h"
#include "game/tools/LevelSolver.h"

game::LevelBoard SolverBoard(const BoardView& v) {
    std::vector<std::vector<int>> branches;
    std::vector<int> covered;
    for (const BoardBranch& st : v.stacks) {
        if (!st.active) continue;
        std::vector<int> birds;
        int hidden = 0;
        bool bottom = true;
        for (const BoardBird& b : st.birds) {
            birds.push_back(b.type);
            bottom = bottom && b.fog;
            if (bottom) ++hidden;
        }
        branches.push_back(std::move(birds));
        covered.push_back(hidden);
    }
    return game::LevelBoard(std::move(branches), std::move(covered),
                            v.fog ? game::PlayRules::Fog : game::PlayRules::Classic);
}

std::vector<int> ActiveBranches(const BoardView& v) {
    std::vector<int> out;
    for (const BoardBranch& st : v.stacks)
        if (st.active) out.push_back(st.index);
    return out;
}

namespace {

std::vector<int> PressableIndices(const BoardView& v) {
    std::vector<int> out;
    for (const BoardBranch& st : v.stacks)
        if (st.active && st.pressable) out.push_back(st.index);
    return out;
}

// The solver's moves still to make, and the board each next move starts from.
struct Plan {
    std::vector<game::LevelMove> moves;
    size_t next = 0;
    std::optional<game::LevelBoard> expected;
};

}  // namespace

long LevelBot::HeapInUseKiB() {
#ifdef __GLIBC__
    // Free pages go back to the system first, so that the resident figure
    // below shows what is in use rather than the solver's last high-water mark.
    malloc_trim(0);
    const struct mallinfo2 m = mallinfo2();
    return long((m.uordblks + m.hblkhd) / 1024);
#else
    return 0;
#endif
}

// Resident and peak resident memory as the kernel reports them now
// (getrusage's peak is only brought up to date now and then, so it can read
// below the resident figure taken a moment earlier).
long LevelBot::StatusKiB(const char* field) {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0;
    char line[256];
    long kib = 0;
    const std::size_t length = std::strlen(field);
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, field, length) == 0 && line[length] == ':') {
            kib = std::strtol(line + length + 1, nullptr, 10);
            break;
        }
    std::fclose(f);
    return kib;
}

long LevelBot::ResidentKiB() {
    return StatusKiB("VmRSS");
}

bool LevelBot::WaitFor(const std::function<bool(const BoardView&)>& ready, double seconds) {
    const int frames = static_cast<int>(seconds * 60);
    for (int i = 0; i <= frames; ++i) {
        if (ready(host_.Board())) return true;
        host_.StepFrames(1);
    }
    return false;
}

bool LevelBot::TapStack(int index) {
    engine::Button* b = host_.StackButton(index);
    if (!b) return false;
    host_.engine().eventSystem().Tap(b->transform()->WorldCentre());
    return true;
}

BotLevelReport LevelBot::PlayCurrentLevel() {
    BotLevelReport report;
    BoardView v = host_.Board();
    const double start = v.time;
    report.level = v.level;
    report.coinsBefore = v.coins;
    auto fail = [&](std::string why) {
        report.problem = std::move(why);
        const BoardView now = host_.Board();
        report.seconds = now.time - start;
        report.coinsAfter = now.coins;
        return report;
    };
    // The level is set up one second after it is asked for; its birds fly in.
    auto setUp = [](const BoardView& b) {
        if (!b.loaded || !b.Settled() || b.finish) return false;
        for (const BoardBranch& st : b.stacks)
            if (!st.birds.empty()) return true;
        return false;
    };
    if (!WaitFor(setUp, 30)) return fail("the level never settled");
    v = host_.Board();
    report.level = v.level;
    Plan plan;
    auto solve = [&](const game::LevelBoard& board) {
        ++report.solves;
        game::SolveResult r = game::LevelSolver::Solve(board);
        plan = Plan{};
        if (!r.solved()) return false;
        plan.moves = std::move(r.moves);
        plan.expected = board;
        return true;
    };
    if (solve(SolverBoard(v)))
        report.solverMoves = int(plan.moves.size());
    else
        report.solverMoves = -1;

    int stuck = 0;
    while (true) {
        v = host_.Board();
        if (v.finish) break;
        if (v.time - start > levelTimeout) return fail("out of time");
        if (!v.Settled()) {
            host_.StepFrames(1);
            continue;
        }
        const std::vector<int> active = ActiveBranches(v);
        const std::vector<int> pressable = PressableIndices(v);
        if (pressable.empty()) {
            // The tutorial's button step: its hand points at the one button to press.
            if (!v.handButton.empty() && TapButton(host_.ButtonField(v.handButton))) {
                plan = Plan{};
                host_.StepFrames(2);
                continue;
            }
            host_.StepFrames(1);
            if (++stuck > 600) return fail("no branch can be pressed");
            continue;
        }
        if (pressable.size() == 1 && active.size() > 1) {
            // The tutorial's hand: only one branch takes a tap.
            TapStack(pressable[0]);
            if (v.choosed) ++report.moves;
            plan = Plan{};
            host_.StepFrames(2);
            continue;
        }
        if (v.choosed) {  // start each move from no selection
            TapStack(v.selectedStack);
            continue;
        }
        const game::LevelBoard board = SolverBoard(v);
        if (!plan.expected || !(*plan.expected == board) || plan.next >= plan.moves.size())
            if (!solve(board)) return fail(kNoWayOn);
        if (plan.moves.empty()) return fail(kNoWayOn);
        const game::LevelMove m = plan.moves[plan.next++];
        plan.expected->Move(m);
        const int from = active[size_t(m.from)], to = active[size_t(m.to)];
        const int movesBefore = v.countMove;
        TapStack(from);
        host_.StepFrames(1);
        TapStack(to);
        host_.StepFrames(1);
        ++report.moves;
        if (host_.Board().countMove == movesBefore) {
            plan = Plan{};
            if (++stuck > 20) return fail("taps made no move");
        }
    }
    report.won = true;
    v = host_.Board();
    report.coinsAfter = v.coins;
    report.seconds = v.time - start;
    return report;
}

bool LevelBot::TapButton(engine::Button* b) {
    if (!b || !b->gameObject()->activeInHierarchy() || !b->interactable()) return false;
    host_.engine().eventSystem().Tap(b->transform()->WorldCentre());
    return true;
}

bool LevelBot::WaitForContinue() {
    // The win panel opens two seconds after the last branch flies and offers
    // to go on three seconds later; on some levels the rating prompt stands
    // where the panel would, and the bot declines it ("no"), which opens the
    // panel and leaves the prompt to come again on the next of its levels.
    for (int i = 0; i < 60 * 15; ++i) {
        engine::Button* cont = host_.ButtonField("btnContinue");
        if (cont && cont->gameObject()->activeInHierarchy() && cont->interactable()) return true;
        TapButton(host_.ButtonField("btnNo"));
        host_.StepFrames(1);
    }
    return false;
}

bool LevelBot::ContinueAfterWin() {
    return WaitForContinue() && TapButton(host_.ButtonField("btnContinue"));
}

void LevelBot::WatchRewardVideo(BotLevelReport& report) {
    game::AdManager* ads = game::AdManager::instance.get();
    if (!ads) return;
    engine::Button* offer = nullptr;
    for (int i = 0; i < 60 * 15 && !offer; ++i) {
        engine::Button* x2 = host_.ButtonField("btnX2Reward");
        if (x2 && x2->gameObject()->activeInHierarchy() && x2->interactable()) {
            offer = x2;
            break;
        }
        TapButton(host_.ButtonField("btnNo"));
        host_.StepFrames(1);
    }
    if (!offer) return;
    const int shownBefore = ads->videosShown();
    ads->ClearRewardsPaid();
    TapButton(offer);
    host_.StepFrames(2);
    report.videoAsked = true;
    report.videoShown = ads->videosShown() > shownBefore;
    if (!report.videoShown) return;  // no video was ready: the offer stays, nothing is paid
    // The countdown runs; the close button comes once the video has paid.
    for (int i = 0; i < 60 * 30; ++i) {
        engine::GameObject* close = host_.engine().Find("AdVideo/BtnClose");
        if (close && close->activeInHierarchy()) {
            TapButton(close->GetComponent<engine::Button>());
            break;
        }
        host_.StepFrames(1);
    }
    host_.StepFrames(2);
    report.rewards.assign(ads->rewardsPaid().begin(), ads->rewardsPaid().end());
    ads->ClearRewardsPaid();
}

bool LevelBot::FinishReport(BotLevelReport& report) {
    if (watchVideos) WatchRewardVideo(report);
    const bool ready = WaitForContinue();
    report.coinsAfter = host_.Board().coins;
    const nlohmann::json events = host_.Events();
    for (size_t i = eventsSeen_; i < events.size(); ++i)
        report.events.push_back(events[i].get<std::string>());
    // Nothing else reads the records in a bot run: they are dropped once read.
    host_.ClearRecords();
    eventsSeen_ = 0;
    report.liveObjects = engine::Object::LiveCount();
    report.heapKiB = HeapInUseKiB();
    report.rssKiB = ResidentKiB();
    if (!ready) report.problem = "the win panel never offered to go on";
    return ready;
}

BotSummary LevelBot::Play(int from, int to, std::FILE* out) {
    const auto started = std::chrono::steady_clock::now();
    BotSummary summary;
    for (int level = from; level <= to; ++level) {
        BotLevelReport r = PlayCurrentLevel();
        // A win counts only on the level the bot was to play: a game that
        // skipped or repeated a level must not pass for one that played it.
        if (r.won && r.level != level) {
            r.won = false;
            r.problem = "the game was on level index " + std::to_string(r.level) + " instead of " +
                        std::to_string(level);
        }
        if (r.won && FinishReport(r)) {
            ++summary.won;
            summary.videosAsked += r.videoAsked;
            summary.videosShown += r.videoShown;
            summary.rewardsPaid += int(r.rewards.size());
        } else {
            r.won = false;
            ++summary.lost;
        }
        if (out) {
            std::string events, rewards;
            for (const std::string& e : r.events) events += (events.empty() ? "" : ",") + e;
            for (const std::string& e : r.rewards) rewards += (rewards.empty() ? "" : ",") + e;
            const char* video = !r.videoAsked ? "none" : r.videoShown ? "watched" : "unavailable";
            std::fprintf(out,
                         "level %d: %s moves %d solver %d coins %d -> %d time %.1fs events [%s] "
                         "video %s rewards [%s] objects %zu heap %ldKiB rss %ldKiB%s%s\n",
                         r.level + 1, r.won ? "won" : "LOST", r.moves, r.solverMoves, r.coinsBefore,
                         r.coinsAfter, r.seconds, events.c_str(), video, rewards.c_str(),
                         r.liveObjects, r.heapKiB, r.rssKiB, r.problem.empty() ? "" : " ",
                         r.problem.c_str());
            std::fflush(out);
        }
        const bool won = r.won;
        if (keepLevels) summary.levels.push_back(std::move(r));
        if (!won) break;
        if (level < to) TapButton(host_.ButtonField("btnContinue"));
    }
    summary.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    summary.peakRssKiB = StatusKiB("VmHWM");
    if (const auto* sdk =
            dynamic_cast<const engine::sdk::SimulatedAdSdk*>(host_.engine().services().ads))
        summary.videoLoadsFailed = sdk->status().loadFailures;
    if (out)
        std::fprintf(out,
                     "bot: won %d of %d levels, videos asked %d, watched %d (%d not ready), "
                     "rewards paid %d, video loads failed %d, wall time %.1fs, peak rss %ldKiB\n",
                     summary.won, summary.won + summary.lost, summary.videosAsked,
                     summary.videosShown, summary.videosAsked - summary.videosShown,
                     summary.rewardsPaid, summary.videoLoadsFailed, summary.wallSeconds,
                     summary.peakRssKiB);
    return summary;
}
