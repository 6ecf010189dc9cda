#include "app/harness/Monkey.h"

#include <chrono>
#include <cmath>
#include <random>

#include "app/harness/MonkeyChecks.h"
#include "app/harness/MonkeyGuided.h"
#include "app/harness/MonkeyPlayer.h"
#include "app/harness/MonkeySession.h"
#include "app/harness/MonkeyVideoLedger.h"
#include "engine/sdk/SimulatedAdSdk.h"
#include "engine/sdk/SimulatedReviewService.h"
#include "game/core/GameManager.h"

using namespace monkey;

namespace {

// The shipped levels are indices 0 to 299; the tutorial plays on 0, 1 and 4.
constexpr int kShippedLevels = 300;

}  // namespace

std::vector<int> Monkey::Levels() {
    std::vector<int> levels;
    for (int i = 0; i < kShippedLevels; ++i)
        if (i != 0 && i != 1 && i != 4) levels.push_back(i);
    return levels;
}

std::vector<int> Monkey::GuidedLevels() {
    return {0, 1, 4};
}

std::string Monkey::CheckSettled(GameHost& host) {
    return monkey::CheckSettled(host);
}

MonkeyResult Monkey::Run(std::uint64_t seed) const {
    if (guidedEvery > 0 && seed % std::uint64_t(guidedEvery) == 0)
        return GuidedSequence(seed, settleFrames, GuidedLevels());
    std::mt19937_64 rng(seed * 0x9E3779B97F4A7C15ull + 0x5EED);
    const std::vector<int> levels = Levels();
    MonkeyResult result;
    result.seed = seed;
    // A third of the sequences play the small early boards (the rating popup's among them),
    // so that wins, their panel and the rating come often.
    static constexpr int kEarly[] = {2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19};
    result.level = In(rng, 0, 2) == 0 ? kEarly[size_t(In(rng, 0, int(std::size(kEarly)) - 1))]
                                      : levels[size_t(rng() % levels.size())];
    Session s(seed, result.level);
    std::string problem;
    VideoLedger ledger;
    // Half the players make the moves that win, between their other inputs.
    const bool plays = In(rng, 0, 1) == 1;
    Player player(rng, plays);

    // The stored balance and undo stock a player comes back with, the remote switches that put the
    // power-ups and the skip behind videos, and how often video loads fill.
    if (In(rng, 0, 99) < 55)
        s.Send(
            {{"cmd", "pref_set"}, {"key", game::GameManager::kKeyCoin}, {"int", In(rng, 0, 2000)}},
            problem);
    if (In(rng, 0, 99) < 30)
        s.Send(
            {{"cmd", "pref_set"}, {"key", game::GameManager::kKeyNumUndo}, {"int", In(rng, 0, 2)}},
            problem);
    const bool hint = In(rng, 0, 99) < 40, skip = In(rng, 0, 99) < 40;
    if (hint || skip)
        s.Send({{"cmd", "remote"}, {"set", {{"ads_hint", hint}, {"ads_skip", skip}}}}, problem);
    if (In(rng, 0, 99) < 40)
        s.Send({{"cmd", "ads"}, {"fillRate", In(rng, 0, 1) ? 0.5 : 0.0}}, problem);

    // Start anywhere from inside the entrance to a settled board.
    s.Frames(60 + int(rng() % 340), problem);
    ledger.Watch(s, problem);
    const int inputs =
        (minInputs + int(rng() % std::uint64_t(maxInputs - minInputs + 1))) * (plays ? 2 : 1);
    for (int i = 0; i < inputs && problem.empty(); ++i) {
        player.Act(s, ledger, problem);
        s.Frames(Gap(rng), problem);
        ledger.Watch(s, problem);
    }

    // Back online, and the video closed: early, or watched to its end.
    if (problem.empty() && !player.online()) {
        s.Send({{"cmd", "network"}, {"online", true}}, problem);
        player.online(true);
        ledger.Watch(s, problem);
    }
    // The review card comes over whatever shows when the store answers (a video too): it is
    // closed first, as the one on top.
    if (problem.empty() && ReviewShows(s.host())) {
        s.Send({{"cmd", "tap"},
                {"path",
                 std::string(engine::sdk::SimulatedReviewService::kCardName) + "/Card/BtnLater"}},
               problem);
        s.Frames(2, problem);
        ledger.Watch(s, problem);
    }
    if (problem.empty() && VideoShows(s.host())) {
        if (In(rng, 0, 1) == 0 && Ads(s.host())->status().remaining > 0) {
            s.Send({{"cmd", "tap"}, {"path", "AdVideo/BtnSkip"}}, problem);
        } else {
            const float left = Ads(s.host())->status().remaining;
            s.Frames(int(std::ceil(left * 60.0f)) + 5, problem);
            s.Send({{"cmd", "tap"}, {"path", "AdVideo/BtnClose"}}, problem);
        }
        ledger.Watch(s, problem);
        if (problem.empty() && VideoShows(s.host()))
            problem = "the video stays on screen after its close was tapped";
    }

    if (problem.empty()) problem = Settle(s, settleFrames);
    if (problem.empty()) problem = CheckAll(s);
    if (problem.empty()) ClosePanels(s, ledger, problem);
    if (problem.empty()) problem = Settle(s, settleFrames);
    if (problem.empty()) problem = CheckAll(s);
    if (problem.empty()) ProbeBoard(s, rng, problem);

    result.lines = s.lines();
    json line = {{"cmd", "state"}};
    line["id"] = int(result.lines.size()) + 1;
    result.lines.push_back(line.dump());
    result.frames = s.frames();
    result.videos = ledger.videos();
    result.watched = ledger.watched();
    result.rewards = ledger.rewards();
    result.wins = WinsLogged(s.host());
    result.ok = problem.empty();
    result.problem = problem;
    return result;
}

MonkeySummary Monkey::RunMany(std::uint64_t firstSeed, int count, std::FILE* out) const {
    MonkeySummary summary;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i) {
        MonkeyResult r = Run(firstSeed + std::uint64_t(i));
        ++summary.sequences;
        summary.frames += r.frames;
        summary.videos += r.videos;
        summary.watched += r.watched;
        for (const auto& [name, n] : r.rewards) summary.rewards[name] += n;
        summary.wins += r.wins;
        if (!r.ok) {
            ++summary.failed;
            if (out) std::fprintf(out, "%s", Reproduction(r).c_str());
            summary.failures.push_back(std::move(r));
        }
    }
    summary.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return summary;
}

std::string Monkey::Reproduction(const MonkeyResult& r) {
    std::string text = "monkey: seed " + std::to_string(r.seed) + " (level index " +
                       std::to_string(r.level) + ") FAILED: " + r.problem + "\n" +
                       "  reproduce: perch --headless --control --seed " + std::to_string(r.seed) +
                       " --level " + std::to_string(r.level) + " <<'EOF'\n";
    for (const std::string& line : r.lines) text += line + "\n";
    return text + "EOF\n";
}
