#include "app/harness/MonkeyGuided.h"

#include <random>
#include <string>
#include <vector>

#include "app/harness/LevelBot.h"
#include "app/harness/MonkeySession.h"

namespace monkey {

namespace {

// A board in a line of a problem: each active branch's birds bottom first, '*' after a pressable
// branch, and where the tutorial stands.
std::string DescribeBoard(const BoardView& v) {
    std::string out;
    for (const BoardBranch& b : v.stacks) {
        if (!b.active) continue;
        out += "[";
        for (size_t i = 0; i < b.birds.size(); ++i)
            out += (i ? "," : "") + std::to_string(b.birds[i].type);
        out += b.pressable ? "]*" : "]";
    }
    return out + ", tutorial step " + std::to_string(v.tutorialStep) + ", hand on " +
           (v.handStack >= 0        ? "branch " + std::to_string(v.handStack)
            : !v.handButton.empty() ? v.handButton
                                    : std::string("nothing"));
}

// The guided level is finished the way a player who follows the hand does (the level bot
// taps the one branch or button the guide leaves, and plays the board once it is free). Only
// when the free board cannot be won any more (the player's own moves) is it restarted first.
std::string FinishGuided(Session& s, std::string& problem) {
    BoardView v = s.host().Board();
    if (v.finish) return {};
    const long long before = v.frame;
    LevelBot bot(s.host());
    bot.levelTimeout = 120;
    BotLevelReport r = bot.PlayCurrentLevel();
    if (!r.won && r.problem == LevelBot::kNoWayOn) {
        s.Stepped(int(s.host().Board().frame - before));
        s.Send(Press("btnReset"), problem);
        const long long again = s.host().Board().frame;
        r = bot.PlayCurrentLevel();
        s.Stepped(int(s.host().Board().frame - again));
    } else {
        s.Stepped(int(s.host().Board().frame - before));
    }
    if (r.won) return {};
    v = s.host().Board();
    return "level index " + std::to_string(v.level) +
           " cannot be finished by following the hand: " + r.problem + " on " + DescribeBoard(v);
}

}  // namespace

MonkeyResult GuidedSequence(std::uint64_t seed, int settleFrames, const std::vector<int>& guided) {
    std::mt19937_64 rng(seed * 0x9E3779B97F4A7C15ull + 0x6D1DE);
    MonkeyResult result;
    result.seed = seed;
    result.level = guided[size_t(In(rng, 0, int(guided.size()) - 1))];
    Session s(seed, result.level);
    std::string problem;
    static constexpr const char* kOthers[] = {"btnAddStack", "btnRemoveFog", "btnUndo"};
    // From inside the entrance or the guide's wait on.
    s.Frames(60 + In(rng, 0, 340), problem);
    const int inputs = In(rng, 6, 40);
    for (int i = 0; i < inputs && problem.empty(); ++i) {
        const BoardView v = s.host().Board();
        const int r = In(rng, 0, 99);
        if (r < 35 && v.handStack >= 0)
            s.Send({{"cmd", "tap_stack"}, {"index", v.handStack}}, problem);
        else if (r < 40 && !v.handButton.empty())
            s.Send(Press(v.handButton.c_str()), problem);
        else if (r < 82)
            s.Send({{"cmd", "tap_stack"}, {"index", In(rng, 0, int(v.stacks.size()) - 1)}},
                   problem);
        else if (r < 94)
            s.Send(Press("btnReset"), problem);
        else if (r < 96)
            s.Send(Press("btnSkip"), problem);
        else
            s.Send(Press(kOthers[In(rng, 0, 2)]), problem);
        s.Frames(Gap(rng), problem);
    }
    if (problem.empty()) problem = Settle(s, settleFrames);
    if (problem.empty()) problem = FinishGuided(s, problem);
    result.lines = s.lines();
    json line = {{"cmd", "state"}};
    line["id"] = int(result.lines.size()) + 1;
    result.lines.push_back(line.dump());
    result.frames = s.frames();
    result.wins = WinsLogged(s.host());
    result.ok = problem.empty();
    result.problem = problem;
    return result;
}

}  // namespace monkey
