// The monkey's player (Monkey.h): draws the next input from what a player may
// do at any moment.
#pragma once

#include <cstddef>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/harness/MonkeySession.h"
#include "app/harness/MonkeyVideoLedger.h"
#include "game/tools/LevelBoard.h"

namespace monkey {

// The player: draws the next input from what a player may do at any moment.
class Player {
public:
    Player(std::mt19937_64& rng, bool plays) : rng_(rng), solverWeight_(plays ? 700 : 0) {}

    // Sends one input (a move is two taps) and reports each line to the ledger.
    void Act(Session& s, VideoLedger& ledger, std::string& problem);

    bool online() const { return online_; }
    void online(bool value) { online_ = value; }

private:
    json AdScript();
    // The taps of a move that wins the board, as far as the solver finds one
    // within its budget (else a random tap); a selection is put down first.
    std::vector<json> Move(GameHost& host);

    std::mt19937_64& rng_;
    int solverWeight_;
    bool online_ = true;
    std::optional<game::LevelBoard> expected_;
    std::vector<game::LevelMove> moves_;
    size_t next_ = 0;
};

}  // namespace monkey
