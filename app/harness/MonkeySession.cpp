/*
 * Runs one game behind the control protocol and keeps a record of its input lines, so that the
 * same sequence can be replayed. Send and Frames pass a line to the game and record it, while
 * Settle steps the host directly and has Stepped record those frames afterwards. All of them
 * number their lines from the same list and report trouble through a problem string. The remaining
 * functions draw random numbers or read the game's state without sending anything.
 */
#include "app/harness/MonkeySession.h"

#include <sstream>

#include "engine/sdk/SimulatedAdSdk.h"
#include "engine/sdk/SimulatedReviewService.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/modes/FogMode.h"
#include "game/util/CUtils.h"

namespace monkey {

namespace {

// Lets the board's last wobble (0.4 s) end after everything has landed.
constexpr int kAfterSettle = 30;

GameHostSetup Setup(std::uint64_t seed, int level) {
    GameHostSetup s;
    s.seed = seed;
    s.scene.startLevel = level;
    return s;
}

}  // namespace

// The control session works on host_, so host_ has to stay declared before session_ in the class:
// members are built in that order and destroyed in reverse.
Session::Session(std::uint64_t seed, int level) : host_(Setup(seed, level)), session_(host_) {}

json Session::Send(json request, std::string& problem) {
    // The id is the line's place in the record, counted from 1, and a refusal names the same
    // number.
    request["id"] = int(lines_.size()) + 1;
    lines_.push_back(request.dump());
    const json reply = json::parse(session_.HandleLine(lines_.back()));
    // A reply without "ok" counts as refused. An earlier problem is kept, so the first fault is
    // the one reported.
    if (!reply.value("ok", false) && problem.empty())
        problem = "the game refused line " + std::to_string(lines_.size()) + ": " + reply.dump();
    return reply.value("result", json());
}

void Session::Frames(int n, std::string& problem) {
    if (n <= 0) return;
    Send({{"cmd", "frames"}, {"n", n}}, problem);
    frames_ += n;
}

// The frames have already run, so the line is recorded but not handled; sending it would run them
// twice.
void Session::Stepped(int n) {
    if (n <= 0) return;
    json line = {{"cmd", "frames"}, {"n", n}};
    line["id"] = int(lines_.size()) + 1;
    lines_.push_back(line.dump());
    frames_ += n;
}

// Looks at the game every 10 frames, so the wait can pass the limit by up to 9: a limit of 25
// gives up after 30. A game found settled after 40 frames runs 30 more and goes on record as one
// line of 70.
std::string Settle(Session& s, int settleFrames) {
    int waited = 0;
    bool settled = false;
    while (waited < settleFrames) {
        s.host().StepFrames(10);
        waited += 10;
        const BoardView board = s.host().Board();
        bool busy = board.flying > 0;
        for (const BoardBranch& b : board.stacks) busy = busy || b.moving || b.moveFinish;
        const json state = s.host().State();
        const bool panel = PanelShown(state);
        const bool winShown =
            state["panels"].value("win", false) || state["panels"].value("rate", false);
        // A finished level counts as settled once its win or rating panel shows; before that, a
        // still board is just the pause ahead of the panel.
        if (!busy && (panel || !board.inputBlocked) && (!board.finish || winShown)) {
            settled = true;
            break;
        }
    }
    if (settled) {
        s.host().StepFrames(kAfterSettle);
        waited += kAfterSettle;
    }
    // Recorded on failure too, so that a replay arrives at the same stuck board.
    s.Stepped(waited);
    if (settled) return {};
    const json state = s.host().State();
    std::ostringstream why;
    why << "the game did not settle in " << settleFrames << " frames: inputBlocked "
        << state.value("inputBlocked", false) << ", flying " << state.value("flying", 0);
    for (const json& b : state["stacks"])
        if (b.value("moving", false) || b.value("moveFinish", false))
            why << ", branch " << b.value("index", -1)
                << (b.value("moving", false) ? " moving" : "")
                << (b.value("moveFinish", false) ? " moveFinish" : "");
    return why.str();
}

// The state must hold "panels", because operator[] on a const json does not check for a missing
// key. A panel name absent from it counts as closed.
bool PanelShown(const json& state) {
    for (const char* name : {"win", "rate", "settings", "shop", "noInternet", "loading", "popup"})
        if (state["panels"].value(name, false)) return true;
    return false;
}

// Of 100 draws, 45 give 0 to 3 frames, 30 give 4 to 30, 18 give 31 to 120 and 7 give 121 to 400.
int Gap(std::mt19937_64& rng) {
    const int r = int(rng() % 100);
    auto in = [&](int lo, int hi) { return lo + int(rng() % std::uint64_t(hi - lo + 1)); };
    if (r < 45) return in(0, 3);
    if (r < 75) return in(4, 30);
    if (r < 93) return in(31, 120);
    return in(121, 400);
}

// hi must not be below lo, since hi - lo + 1 is the divisor. The plain remainder gives the same
// number for a seed with any standard library, which std::uniform_int_distribution does not
// promise.
int In(std::mt19937_64& rng, int lo, int hi) {
    return lo + int(rng() % std::uint64_t(hi - lo + 1));
}

// Null when the ad service is not the simulated one; callers have to check.
engine::sdk::SimulatedAdSdk* Ads(GameHost& host) {
    return dynamic_cast<engine::sdk::SimulatedAdSdk*>(host.engine().services().ads);
}

bool VideoShows(GameHost& host) {
    const engine::sdk::SimulatedAdSdk* sdk = Ads(host);
    return sdk && sdk->status().video != engine::sdk::AdVideoState::None;
}

bool ReviewShows(GameHost& host) {
    const engine::GameObject* card =
        host.engine().Find(engine::sdk::SimulatedReviewService::kCardName);
    return card && card->activeInHierarchy();
}

json Press(const char* button) {
    return {{"cmd", "press"}, {"button", button}};
}

std::optional<int> Number(const engine::Text* t) {
    int n = 0;
    if (!t || !game::CUtils::ParseWholeNumber(t->text(), n)) return std::nullopt;
    return n;
}

bool Shown(const engine::GameObject* o) {
    return o && o->activeInHierarchy();
}

// Coins come from the stored preferences, the rest from live objects. A field whose object is not
// found stays 0, as the remove-fog stock does without a FogMode.
Held HeldNow(GameHost& host) {
    engine::Engine& e = host.engine();
    Held h;
    h.coins = e.services().prefs->GetInt(game::GameManager::kKeyCoin, 0);
    if (const game::GameManager* gm = e.FindObjectOfType<game::GameManager>()) {
        h.numUndo = gm->numUndo();
        h.numAddStack = gm->numAddStack;
        h.level = gm->indexLevel();
    }
    if (const game::FogMode* fog = e.FindObjectOfType<game::FogMode>())
        h.numRemoveFog = fog->numRemoveFog;
    return h;
}

std::string Describe(const Held& h) {
    return "coins " + std::to_string(h.coins) + ", undo " + std::to_string(h.numUndo) +
           ", extra branch " + std::to_string(h.numAddStack) + ", remove-fog " +
           std::to_string(h.numRemoveFog) + ", level index " + std::to_string(h.level);
}

int WinsLogged(GameHost& host) {
    int wins = 0;
    // rfind from position 0 tests for a prefix, so whatever follows "win_level" in the name does
    // not matter.
    for (const json& name : host.Events())
        wins += name.is_string() && name.get<std::string>().rfind("win_level", 0) == 0;
    return wins;
}

}  // namespace monkey
