/*
 * Plays levels by polling the host's JSON state, planning on a copy of the board and sending taps
 * through the event system. Play calls PlayCurrentLevel once per level and stops at the first
 * loss. PlayCurrentLevel waits for the board to fill, then loops: it reads the state, steps a
 * frame while anything moves, and otherwise solves the board afresh and taps the two branches of
 * the first move. Waiting is done by stepping frames, not by the wall clock.
 */
#include "app/LevelBot.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "game/tools/LevelBoard.h"
#include "game/tools/LevelSolver.h"

using nlohmann::json;

namespace {

// Birds are still on their way, a branch is flying off, or input is blocked.
bool Settled(const json& s) {
    if (s.value("inputBlocked", false) || s.value("flying", 0) > 0) return false;
    // The const operator[] does not handle a missing key, so the state must hold "stacks"; value()
    // falls back to its default.
    for (const json& st : s["stacks"])
        if (st.value("moving", false) || st.value("moveFinish", false)) return false;
    return true;
}

// Hidden branches are left out, so the solver's numbers are positions among the active ones;
// ActiveIndices must keep the same filter and order to turn them back.
game::LevelBoard BoardOf(const json& s) {
    std::vector<std::vector<int>> branches;
    for (const json& st : s["stacks"]) {
        if (!st.value("active", false)) continue;
        std::vector<int> birds;
        for (const json& b : st["birds"]) birds.push_back(b.value("type", 0));
        branches.push_back(std::move(birds));
    }
    const bool fog = s.value("mode", "Classic") == "Fog";
    return game::LevelBoard(std::move(branches),
                            fog ? game::PlayRules::Fog : game::PlayRules::Classic);
}

// Board positions of the active branches: the solver numbers only those.
std::vector<int> ActiveIndices(const json& s) {
    std::vector<int> out;
    for (const json& st : s["stacks"])
        if (st.value("active", false)) out.push_back(st.value("index", 0));
    return out;
}

std::vector<int> PressableIndices(const json& s) {
    std::vector<int> out;
    for (const json& st : s["stacks"])
        if (st.value("active", false) && st.value("pressable", false))
            out.push_back(st.value("index", 0));
    return out;
}

}  // namespace

bool LevelBot::WaitFor(const std::function<bool(const json&)>& ready, double seconds) {
    // At 60 frames a second, 30 s is 1800 frames; ready is asked before each step, so even 0
    // seconds gives one check.
    const int frames = static_cast<int>(seconds * 60);
    for (int i = 0; i <= frames; ++i) {
        if (ready(host_.State())) return true;
        host_.StepFrames(1);
    }
    return false;
}

// True only says that a button was there and a tap was sent, not that the tap did anything.
bool LevelBot::TapStack(int index) {
    engine::Button* b = host_.StackButton(index);
    if (!b) return false;
    const engine::Rect r = b->transform()->rect();
    host_.engine().eventSystem().Tap(b->transform()->TransformPoint(engine::Vec3(r.center())));
    return true;
}

BotLevelReport LevelBot::PlayCurrentLevel() {
    BotLevelReport report;
    json s = host_.State();
    const double start = s.value("time", 0.0);
    report.level = s.value("level", 0);
    report.coinsBefore = s.value("coins", 0);
    // In a failed report won stays false and coinsAfter stays 0.
    auto fail = [&](std::string why) {
        report.problem = std::move(why);
        report.seconds = host_.State().value("time", 0.0) - start;
        return report;
    };
    // The level is set up one second after it is asked for; its birds fly in.
    auto setUp = [](const json& st) {
        // A finished level or a board with no birds yet can look settled too, so both are turned
        // down here.
        if (!Settled(st) || st.value("finish", false)) return false;
        for (const json& b : st["stacks"])
            if (!b["birds"].empty()) return true;
        return false;
    };
    if (!WaitFor(setUp, 30)) return fail("the level never settled");
    s = host_.State();
    {
        const game::SolveResult first = game::LevelSolver::Solve(BoardOf(s));
        report.solverMoves = first.solved() ? first.MoveCount() : -1;
    }
    int stuck = 0;
    while (true) {
        s = host_.State();
        if (s.value("finish", false)) break;
        if (s.value("time", 0.0) - start > levelTimeout) return fail("out of time");
        if (!Settled(s)) {
            host_.StepFrames(1);
            continue;
        }
        const std::vector<int> active = ActiveIndices(s);
        const std::vector<int> pressable = PressableIndices(s);
        if (pressable.empty()) {
            host_.StepFrames(1);
            if (++stuck > 600) return fail("no branch can be pressed");
            continue;
        }
        const bool selected = s["selection"].value("choosed", false);
        if (pressable.size() == 1 && active.size() > 1) {
            // The tutorial's hand: only one branch takes a tap.
            TapStack(pressable[0]);
            // The first tap only selects; a tap made while a selection stands is the one that
            // counts as a move.
            if (selected) ++report.moves;
            host_.StepFrames(2);
            continue;
        }
        if (selected) {  // start each move from no selection
            TapStack(s["selection"].value("stack", 0));
            continue;
        }
        const game::SolveResult plan = game::LevelSolver::Solve(BoardOf(s));
        if (!plan.solved() || plan.moves.empty()) return fail("the solver found no way on");
        const game::LevelMove m = plan.moves.front();
        // With branches 0, 2 and 3 active, a solver move from 1 to 2 taps branches 2 and 3.
        const int from = active[size_t(m.from)], to = active[size_t(m.to)];
        const int movesBefore = s.value("countMove", 0);
        TapStack(from);
        host_.StepFrames(1);
        TapStack(to);
        host_.StepFrames(1);
        ++report.moves;
        if (host_.State().value("countMove", 0) == movesBefore && ++stuck > 20)
            return fail("taps made no move");
    }
    report.won = true;
    report.coinsAfter = host_.State().value("coins", 0);
    report.seconds = host_.State().value("time", 0.0) - start;
    return report;
}

BotSummary LevelBot::Play(int from, int to, std::FILE* out) {
    BotSummary summary;
    // The loop variable only counts rounds: the level played is whichever one the host has set up.
    for (int level = from; level <= to; ++level) {
        BotLevelReport r = PlayCurrentLevel();
        if (r.won) {
            // Wait for the win to be paid out, then go on as a player would.
            host_.StepFrames(60 * 3);
            // The first reading was taken as soon as the level finished, before the payout wait.
            r.coinsAfter = host_.State().value("coins", 0);
            ++summary.won;
        } else {
            ++summary.lost;
        }
        if (out)
            std::fprintf(out, "level %d: %s moves %d solver %d coins %d -> %d time %.1fs%s%s\n",
                         r.level + 1, r.won ? "won" : "LOST", r.moves, r.solverMoves, r.coinsBefore,
                         r.coinsAfter, r.seconds, r.problem.empty() ? "" : " ", r.problem.c_str());
        summary.levels.push_back(std::move(r));
        // r has been moved from, so the result is read from the list.
        if (!summary.levels.back().won) break;
        if (level < to && !host_.ContinueAfterWin()) break;
    }
    // Counts levels played, not levels asked for: a loss on the third of ten prints 2 of 3.
    if (out)
        std::fprintf(out, "bot: won %d of %d levels\n", summary.won, summary.won + summary.lost);
    return summary;
}
