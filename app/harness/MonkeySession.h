// The monkey's session: what one sequence sends and reads, line by line, as a
// tester would, and what it reads of the game between the lines (Monkey.h).
#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/harness/GameHost.h"
#include "app/harness/control/ControlSession.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine
namespace engine::sdk {
class SimulatedAdSdk;
}

namespace monkey {

using nlohmann::json;

// What one sequence sends and reads, line by line, as a tester would.
class Session {
public:
    Session(std::uint64_t seed, int level);

    GameHost& host() { return host_; }
    const std::vector<std::string>& lines() const { return lines_; }
    long long frames() const { return frames_; }

    // Sends one request; a refused request is a fault of the sequence or of the game.
    json Send(json request, std::string& problem);
    void Frames(int n, std::string& problem);
    // Frames the monkey stepped itself (waiting for the game), as the line that replays them.
    void Stepped(int n);

private:
    GameHost host_;
    ControlSession session_;
    std::vector<std::string> lines_;
    long long frames_ = 0;
};

// Lets the game settle: nothing in the air, no branch busy, and taps getting through
// unless a panel shows (a won level's panel opens 2 s after the win); then the board's
// last wobble. The frames go on record as one line. Empty, or why it did not settle.
std::string Settle(Session& s, int settleFrames);

// A panel over the board: while one shows, the input block may stay up.
bool PanelShown(const json& state);
// Frames in the air a gap between two inputs spans: most only a few frames, so
// that inputs land inside each other's flights, some long enough to let things end.
int Gap(std::mt19937_64& rng);
// A whole number from lo to hi, both included.
int In(std::mt19937_64& rng, int lo, int hi);
engine::sdk::SimulatedAdSdk* Ads(GameHost& host);
bool VideoShows(GameHost& host);
// The store's review card (over the game, after the rating popup's rate button).
bool ReviewShows(GameHost& host);
json Press(const char* button);
// A label's text read as a whole number (an empty optional when it shows anything else).
std::optional<int> Number(const engine::Text* t);
bool Shown(const engine::GameObject* o);

// What a player holds: the stored coins and undo stock, the extra branches and
// remove-fog stock the game holds, and the level stored.
struct Held {
    int coins = 0, numUndo = 0, numAddStack = 0, numRemoveFog = 0, level = 0;
    bool operator==(const Held&) const = default;
};
Held HeldNow(GameHost& host);
std::string Describe(const Held& h);
// Levels won so far: the analytics events of the wins ("win_level" and the level shown).
int WinsLogged(GameHost& host);

}  // namespace monkey
