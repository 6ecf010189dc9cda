// The level bot: plays levels through the same taps a player makes. It reads
// the board as the state command shows it, asks the solver for the next move,
// taps the two branches, and waits for the birds to land. Where the tutorial
// leaves only one branch pressable it taps that one, as its hand says. After
// a win it goes on to the next level the way a player does.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/control/ControlHost.h"

struct BotLevelReport {
    int level = 0;
    bool won = false;
    int moves = 0;        // taps that moved birds
    int solverMoves = 0;  // the solver's count for the board as it was set up
    int coinsBefore = 0, coinsAfter = 0;
    double seconds = 0;   // game time the level took
    std::string problem;  // why it was not won
};

struct BotSummary {
    int won = 0, lost = 0;
    std::vector<BotLevelReport> levels;
};

class LevelBot {
public:
    explicit LevelBot(ControlHost& host) : host_(host) {}
    // Plays the level indices from..to (inclusive), starting with whatever the
    // game has set up; writes one line per level to `out` when given.
    BotSummary Play(int from, int to, std::FILE* out = nullptr);
    BotLevelReport PlayCurrentLevel();

    // Game time the bot lets a level take before it calls it lost.
    double levelTimeout = 600;

private:
    bool WaitFor(const std::function<bool(const nlohmann::json&)>& ready, double seconds);
    bool TapStack(int index);

    ControlHost& host_;
};
