// The monkey's video ledger (Monkey.h): every rewarded video of a sequence,
// from its start to its close, held against what it paid.
#pragma once

#include <cstddef>
#include <deque>
#include <map>
#include <string>

#include "app/harness/MonkeySession.h"
#include "engine/sdk/SimulatedAdSdk.h"

namespace monkey {

// Every video from its start to its close: what it pays is what it was shown
// for, once, when it was watched to its end; an early close pays nothing; no
// reward is paid with no video on screen; the stored coins never go below zero.
class VideoLedger {
public:
    int videos() const { return videos_; }
    int watched() const { return watched_; }
    const std::map<std::string, int>& rewards() const { return rewards_; }

    // After every line the sequence sends.
    void Watch(Session& s, std::string& problem);

private:
    static const std::deque<std::string>& Paid(GameHost&);
    static std::string Names(GameHost& host, size_t from);
    // The double reward the win panel offers, as its button shows it.
    static int Offer(GameHost& host);

    bool showing_ = false;
    engine::sdk::SimulatedAdStatus at_;
    size_t paid_ = 0;
    Held before_;
    int offer_ = 0;
    int winsAt_ = 0;
    int videos_ = 0;
    int watched_ = 0;
    std::map<std::string, int> rewards_;
};

}  // namespace monkey
