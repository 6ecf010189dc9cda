// The level bot: plays levels through the same taps a player makes. It reads
// the board as the state command shows it, asks the solver for a way to win,
// taps the two branches of each move, and waits for the birds to land. It
// follows the solver's plan while the board turns out as the plan expects and
// asks again when it does not. Where the tutorial leaves only one branch
// pressable it taps that one, as its hand says. After a win it goes on to the
// next level the way a player does.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/harness/control/ControlHost.h"
#include "game/tools/LevelBoard.h"

// The active branches as the solver sees them, with the fog as it lies: the
// covered birds of a branch are its lowest ones.
game::LevelBoard SolverBoard(const BoardView& v);
// Board positions of the active branches: the solver numbers only those.
std::vector<int> ActiveBranches(const BoardView& v);

struct BotLevelReport {
    int level = 0;
    bool won = false;
    int moves = 0;        // taps that moved birds
    int solverMoves = 0;  // the solver's count for the board as it was set up
    int solves = 0;       // times the bot asked the solver
    int coinsBefore = 0, coinsAfter = 0;
    std::vector<std::string> events;  // analytics events sent while the level was played and paid
    // The win panel's double-reward video: asked for, shown (else no video was ready), and
    // the rewards the watched videos paid, by the armed flag's name.
    bool videoAsked = false, videoShown = false;
    std::vector<std::string> rewards;
    double seconds = 0;   // game time the level took
    std::string problem;  // why it was not won
    // Taken once the win is paid: scene objects alive, heap bytes in use and
    // the process's resident memory.
    size_t liveObjects = 0;
    long heapKiB = 0;
    long rssKiB = 0;
};

struct BotSummary {
    int won = 0, lost = 0;
    std::vector<BotLevelReport> levels;  // when the bot keeps them (keepLevels)
    int videosAsked = 0, videosShown = 0, rewardsPaid = 0;
    int videoLoadsFailed = 0;  // loads the ad SDK failed during the run
    double wallSeconds = 0;
    long peakRssKiB = 0;
};

class LevelBot {
public:
    // Why a level was not won when the solver found no way to win the board as it lay.
    static constexpr const char* kNoWayOn = "the solver found no way on";

    explicit LevelBot(ControlHost& host) : host_(host) {}
    // Plays the level indices from..to (inclusive), starting with whatever the
    // game has set up; writes one line per level to `out` when given.
    BotSummary Play(int from, int to, std::FILE* out = nullptr);
    // Plays the level on the board until it is won (finish set); the win's
    // payout and the way on are the caller's (Play does both).
    BotLevelReport PlayCurrentLevel();
    // Lets the won level pay out and fills in what followed (coins, events,
    // objects, memory); false when the win panel never offered to go on.
    bool FinishReport(BotLevelReport& report);
    // Goes on after a win as a player does: declines the rating prompt when
    // it is up and taps the win panel's continue button once it is offered.
    bool ContinueAfterWin();
    // Presses the win panel's double-reward button once it is offered (declining the
    // rating prompt first), watches the video to its end when one is ready, and closes it.
    void WatchRewardVideo(BotLevelReport& report);

    // Watch the double-reward video after each win (as a player who likes coins does).
    bool watchVideos = true;

    // Game time the bot lets a level take before it calls it lost.
    double levelTimeout = 600;
    // Keeps every level's report in the summary. A long run that writes its
    // lines out leaves it off, so that its own records do not show in the
    // heap it reports from level to level.
    bool keepLevels = true;

    // The heap in use (after handing free pages back) and the process's
    // resident memory now, in KiB (0 where they cannot be read).
    static long HeapInUseKiB();
    static long StatusKiB(const char* field);
    static long ResidentKiB();

private:
    bool WaitFor(const std::function<bool(const BoardView&)>& ready, double seconds);
    bool TapStack(int index);
    // Taps the button's centre through the event system when it is shown and pressable.
    bool TapButton(engine::Button* b);
    bool WaitForContinue();

    ControlHost& host_;
    size_t eventsSeen_ = 0;  // events already reported (the records are cleared after each level)
};
