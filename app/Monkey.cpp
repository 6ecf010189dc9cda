#include "app/Monkey.h"

#include <chrono>
#include <cmath>
#include <map>
#include <optional>
#include <random>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/GameHost.h"
#include "app/LevelBot.h"
#include "app/control/ControlSession.h"
#include "engine/core/ScreenFit.h"
#include "engine/core/Transform.h"
#include "engine/sdk/AdError.h"
#include "engine/sdk/SimulatedAdSdk.h"
#include "engine/sdk/SimulatedReviewService.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Bird.h"
#include "game/core/GameManager.h"
#include "game/core/Stack.h"
#include "game/modes/FogMode.h"
#include "game/scenes/GameScene.h"
#include "game/services/AdManager.h"
#include "game/services/ShopController.h"
#include "game/services/Vibrate.h"
#include "game/tools/LevelSolver.h"
#include "game/ui/AnimCountTxt.h"
#include "game/ui/CoinLabel.h"
#include "game/ui/RandomReward.h"
#include "game/ui/UIController.h"
#include "game/util/CUtils.h"

using nlohmann::json;

namespace {

// The shipped levels are indices 0 to 299; the tutorial plays on 0, 1 and 4.
constexpr int kShippedLevels = 300;
// Lets the board's last wobble (0.4 s) end after everything has landed.
constexpr int kAfterSettle = 30;
// Lets a payout's counting labels (about 50 frames after a 1.2 s delay) end.
constexpr int kAfterCounting = 180;
// No count takes this long.
constexpr int kCountingLimit = 900;
constexpr float kPlaceTolerance = 0.01f;
// The solver's budget for one board in play: a board it cannot solve within it
// gets a random tap instead.
constexpr size_t kSolverStates = 30000;

// What one sequence sends and reads, line by line, as a tester would.
class Session {
public:
    Session(std::uint64_t seed, int level) : host_(Options(seed, level)), session_(host_) {}

    GameHost& host() { return host_; }
    const std::vector<std::string>& lines() const { return lines_; }
    long long frames() const { return frames_; }

    // Sends one request; a refused request is a fault of the sequence or of the game.
    json Send(json request, std::string& problem) {
        request["id"] = int(lines_.size()) + 1;
        lines_.push_back(request.dump());
        const json reply = json::parse(session_.HandleLine(lines_.back()));
        if (!reply.value("ok", false) && problem.empty())
            problem =
                "the game refused line " + std::to_string(lines_.size()) + ": " + reply.dump();
        return reply.value("result", json());
    }
    void Frames(int n, std::string& problem) {
        if (n <= 0) return;
        Send({{"cmd", "frames"}, {"n", n}}, problem);
        frames_ += n;
    }
    // Frames the monkey stepped itself (waiting for the game), as the line that replays them.
    void Stepped(int n) {
        if (n <= 0) return;
        json line = {{"cmd", "frames"}, {"n", n}};
        line["id"] = int(lines_.size()) + 1;
        lines_.push_back(line.dump());
        frames_ += n;
    }

private:
    static AppOptions Options(std::uint64_t seed, int level) {
        AppOptions o;
        o.headless = true;
        o.control = true;
        o.seed = seed;
        o.level = level;
        return o;
    }

    GameHost host_;
    ControlSession session_;
    std::vector<std::string> lines_;
    long long frames_ = 0;
};

// A panel over the board: while one shows, the input block may stay up.
bool PanelShown(const json& state) {
    for (const char* name : {"win", "rate", "settings", "shop", "noInternet", "loading", "popup"})
        if (state["panels"].value(name, false)) return true;
    return false;
}

// Frames in the air a gap between two inputs spans: most only a few frames, so
// that inputs land inside each other's flights, some long enough to let things end.
int Gap(std::mt19937_64& rng) {
    const int r = int(rng() % 100);
    auto in = [&](int lo, int hi) { return lo + int(rng() % std::uint64_t(hi - lo + 1)); };
    if (r < 45) return in(0, 3);
    if (r < 75) return in(4, 30);
    if (r < 93) return in(31, 120);
    return in(121, 400);
}

int In(std::mt19937_64& rng, int lo, int hi) {
    return lo + int(rng() % std::uint64_t(hi - lo + 1));
}

engine::sdk::SimulatedAdSdk* Ads(GameHost& host) {
    return dynamic_cast<engine::sdk::SimulatedAdSdk*>(host.engine().services().ads);
}

bool VideoShows(GameHost& host) {
    const engine::sdk::SimulatedAdSdk* sdk = Ads(host);
    return sdk && sdk->status().video != engine::sdk::AdVideoState::None;
}

// The store's review card (over the game, after the rating popup's rate button).
bool ReviewShows(GameHost& host) {
    const engine::GameObject* card =
        host.engine().Find(engine::sdk::SimulatedReviewService::kCardName);
    return card && card->activeInHierarchy();
}

json Press(const char* button) {
    return {{"cmd", "press"}, {"button", button}};
}

// A label's text read as a whole number (an empty optional when it shows anything else).
std::optional<int> Number(const engine::Text* t) {
    int n = 0;
    if (!t || !game::CUtils::ParseWholeNumber(t->text(), n)) return std::nullopt;
    return n;
}

bool Shown(const engine::GameObject* o) {
    return o && o->activeInHierarchy();
}

// What a player holds: the stored coins and undo stock, the extra branches and
// remove-fog stock the game holds, and the level stored.
struct Held {
    int coins = 0, numUndo = 0, numAddStack = 0, numRemoveFog = 0, level = 0;
    bool operator==(const Held&) const = default;
};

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

// Levels won so far: the analytics events of the wins ("win_level" and the level shown).
int WinsLogged(GameHost& host) {
    int wins = 0;
    for (const json& name : host.Events())
        wins += name.is_string() && name.get<std::string>().rfind("win_level", 0) == 0;
    return wins;
}

// Every video from its start to its close: what it pays is what it was shown
// for, once, when it was watched to its end; an early close pays nothing; no
// reward is paid with no video on screen; the stored coins never go below zero.
class VideoLedger {
public:
    int videos() const { return videos_; }
    int watched() const { return watched_; }
    const std::map<std::string, int>& rewards() const { return rewards_; }

    // After every line the sequence sends.
    void Watch(Session& s, std::string& problem) {
        if (!problem.empty()) return;
        GameHost& host = s.host();
        const Held now = HeldNow(host);
        if (now.coins < 0) {
            problem = "the stored coins went below zero: " + std::to_string(now.coins);
            return;
        }
        const engine::sdk::SimulatedAdSdk* sdk = Ads(host);
        if (!sdk) return;
        engine::sdk::SimulatedAdStatus st = sdk->status();
        if (!showing_) {
            if (Paid(host).size() != paid_) {
                problem = "a reward was paid with no video on screen: " + Names(host, paid_);
                return;
            }
            if (st.shows > at_.shows) {
                showing_ = true;
                ++videos_;
                before_ = now;
                offer_ = Offer(host);
                winsAt_ = WinsLogged(host);
            }
            at_ = st;
            return;
        }
        if (st.video != engine::sdk::AdVideoState::None) return;
        // The video is gone: its reward and its close reach the game on the next frame.
        s.Frames(2, problem);
        if (!problem.empty()) return;
        st = sdk->status();
        const Held after = HeldNow(host);
        const std::deque<std::string>& paid = Paid(host);
        const int watched = st.rewards - at_.rewards;
        const std::string names = Names(host, paid_);
        const size_t count = paid.size() - paid_;
        const game::GameManager* gm = host.engine().FindObjectOfType<game::GameManager>();
        const std::string what = count == 1 ? paid.back() : "";
        showing_ = false;
        at_ = st;
        paid_ = paid.size();
        watched_ += watched > 0;
        // A level completed behind the video pays its win when its panel opens there.
        const int winsBehind = WinsLogged(host) - winsAt_;
        const int winReward = gm ? gm->coinReward() : 0;
        auto withWins = [&](Held want) {
            for (int j = 1; j <= winsBehind && want.coins != after.coins; ++j)
                if (game::GameManager::AddClamped(want.coins, (long long)j * winReward) ==
                    after.coins)
                    want.coins = after.coins;
            return want;
        };
        if (watched == 0) {
            if (count > 0)
                problem = "a video closed before its end paid " + names;
            else if (!(after == withWins(before_)))
                problem = "a video closed before its end changed what the player holds from " +
                          Describe(before_) + " to " + Describe(after);
            return;
        }
        if (count != 1) {
            problem =
                "a video watched to its end paid " + std::to_string(count) + " rewards: " + names;
            return;
        }
        Held want = before_;
        if (what == "rewardX2") {
            want.coins = game::GameManager::AddClamped(before_.coins, offer_);
        } else if (what == "watchAdsGetCoin") {
            want.coins = game::GameManager::AddClamped(before_.coins, gm ? gm->coinWatchAds() : 0);
        } else if (what == "undo") {
            want.numUndo = game::GameManager::kFirstUndoStock;
        } else if (what == "addStack") {
            want.numAddStack = 1;
        } else if (what == "removeFog") {
            want.numRemoveFog = 1;
        } else if (what == "skip") {
            // The next level is set up anew: only the coins and the level are the video's.
            want = after;
            want.coins = before_.coins;
            want.level = before_.level + 1;
        }
        ++rewards_[what];
        want = withWins(want);
        if (!(after == want))
            problem = "a video watched to its end for \"" + what + "\" left " + Describe(after) +
                      " where it should leave " + Describe(want) +
                      " (before it: " + Describe(before_) + ")";
    }

private:
    static const std::deque<std::string>& Paid(GameHost&) {
        static const std::deque<std::string> none;
        const game::AdManager* ads = game::AdManager::instance.get();
        return ads ? ads->rewardsPaid() : none;
    }
    static std::string Names(GameHost& host, size_t from) {
        const std::deque<std::string>& paid = Paid(host);
        std::string out = "[";
        for (size_t i = from; i < paid.size(); ++i) out += (i > from ? ", " : "") + paid[i];
        return out + "]";
    }
    // The double reward the win panel offers, as its button shows it.
    static int Offer(GameHost& host) {
        const game::RandomReward* offer = host.engine().FindObjectOfType<game::RandomReward>();
        const std::optional<int> n = offer ? Number(offer->txt.get()) : std::nullopt;
        return n ? int(*n) : 0;
    }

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

// The player: draws the next input from what a player may do at any moment.
class Player {
public:
    Player(std::mt19937_64& rng, bool plays) : rng_(rng), solverWeight_(plays ? 700 : 0) {}

    // Sends one input (a move is two taps) and reports each line to the ledger.
    void Act(Session& s, VideoLedger& ledger, std::string& problem) {
        GameHost& host = s.host();
        auto send = [&](const json& line) {
            s.Send(line, problem);
            ledger.Watch(s, problem);
        };
        if (VideoShows(host) && In(rng_, 0, 99) < 60) {
            // A finger on the video: its small close, "Learn more", or its close button
            // (drawn only once the countdown has ended: before, the tap lands on the video).
            const int r = In(rng_, 0, 99);
            const char* path = r < 25   ? "AdVideo/BtnSkip"
                               : r < 45 ? "AdVideo/BtnLearnMore"
                                        : "AdVideo/BtnClose";
            send({{"cmd", "tap"}, {"path", path}});
            return;
        }
        if (ReviewShows(host) && In(rng_, 0, 99) < 70) {
            // The review card: a star, "Not now" or "Submit" (pressable once a star is lit).
            const int r = In(rng_, 0, 99);
            const std::string card = std::string(engine::sdk::SimulatedReviewService::kCardName);
            const std::string path = r < 50 ? card + "/Card/Star_" + std::to_string(In(rng_, 1, 5))
                                     : r < 75 ? card + "/Card/BtnLater"
                                              : card + "/Card/BtnSubmit";
            send({{"cmd", "tap"}, {"path", path}});
            return;
        }
        const int branches = int(host.Board().stacks.size());
        int r = In(rng_, 0, 999);
        if (r < solverWeight_) {
            for (const json& line : Move(host)) send(line);
            return;
        }
        r -= solverWeight_;
        struct Weighted {
            int weight;
            const char* button;
        };
        static constexpr Weighted kPresses[] = {
            {50, "btnUndo"},      {25, "btnReset"},      {30, "btnAddStack"},
            {15, "btnRemoveFog"}, {15, "btnSkip"},       {30, "btnContinue"},
            {30, "btnX2Reward"},  {20, "btnSettings"},   {8, "btnMusic"},
            {8, "btnSound"},      {8, "btnVibrate"},     {15, "btnCloseSetting"},
            {20, "btnShop"},      {8, "btnTabBG"},       {8, "btnTabStack"},
            {20, "btnConfirm"},   {10, "btnClosePopup"}, {15, "btnCloseShop"},
            {6, "btnRate"},       {8, "btnNo"},          {6, "btnCloseRate"},
        };
        for (const Weighted& w : kPresses) {
            if (r < w.weight) {
                send(Press(w.button));
                return;
            }
            r -= w.weight;
        }
        if (r < 30) {  // a shop cell, of either tab
            static constexpr const char* kCells[] = {
                "BackGround_001", "BackGround_002", "BackGround_003", "BackGround_004",
                "BackGround_005", "BackGround_006", "Stack_001",      "Stack_002",
                "Stack_003",      "Stack_004",      "Stack_005",      "Stack_006"};
            send(Press(kCells[In(rng_, 0, 11)]));
            return;
        }
        r -= 30;
        if (r < 15) {  // a star of the rating popup
            static constexpr const char* kStars[] = {"btnStar1", "btnStar2", "btnStar3", "btnStar4",
                                                     "btnStar5"};
            send(Press(kStars[In(rng_, 0, 4)]));
            return;
        }
        r -= 15;
        if (r < 15) {  // the ad network fills or fails the next loads and shows
            send(AdScript());
            return;
        }
        r -= 15;
        if (r < 12) {  // the device loses or finds its connection
            online_ = !online_;
            send({{"cmd", "network"}, {"online", online_}});
            return;
        }
        send({{"cmd", "tap_stack"}, {"index", In(rng_, 0, branches - 1)}});
    }

    bool online() const { return online_; }
    void online(bool value) { online_ = value; }

private:
    json AdScript() {
        const int r = In(rng_, 0, 99);
        auto error = [&] {
            const auto& codes = engine::sdk::kAdErrorCodes;
            return std::string(
                engine::sdk::AdErrorName(codes[size_t(In(rng_, 0, int(std::size(codes)) - 1))]));
        };
        if (r < 50) {
            json loads = json::array();
            for (int i = In(rng_, 1, 4); i > 0; --i)
                loads.push_back(In(rng_, 0, 1) ? json("fill") : json(error()));
            return {{"cmd", "ads"}, {"loads", loads}};
        }
        if (r < 80) {
            static constexpr double kRates[] = {0.0, 0.3, 0.7, 1.0};
            return {{"cmd", "ads"}, {"fillRate", kRates[In(rng_, 0, 3)]}};
        }
        return {{"cmd", "ads"}, {"displayFailures", json::array({error()})}};
    }

    // The taps of a move that wins the board, as far as the solver finds one
    // within its budget (else a random tap); a selection is put down first.
    std::vector<json> Move(GameHost& host) {
        const BoardView v = host.Board();
        auto tap = [](int index) { return json{{"cmd", "tap_stack"}, {"index", index}}; };
        if (v.choosed && v.selectedStack >= 0) return {tap(v.selectedStack)};
        const game::LevelBoard board = SolverBoard(v);
        if (!expected_ || !(*expected_ == board) || next_ >= moves_.size()) {
            game::SolveOptions options;
            options.maxStates = kSolverStates;
            game::SolveResult r = game::LevelSolver::Solve(board, options);
            expected_.reset();
            moves_.clear();
            next_ = 0;
            if (r.solved() && !r.moves.empty()) {
                moves_ = std::move(r.moves);
                expected_ = board;
            }
        }
        if (!expected_) return {tap(In(rng_, 0, int(v.stacks.size()) - 1))};
        const game::LevelMove m = moves_[next_++];
        expected_->Move(m);
        const std::vector<int> active = ActiveBranches(v);
        return {tap(active[size_t(m.from)]), tap(active[size_t(m.to)])};
    }

    std::mt19937_64& rng_;
    int solverWeight_;
    bool online_ = true;
    std::optional<game::LevelBoard> expected_;
    std::vector<game::LevelMove> moves_;
    size_t next_ = 0;
};

bool Near(float a, float b) {
    return std::fabs(a - b) <= kPlaceTolerance;
}

// An angle in degrees as drawn, folded into (-180, 180].
float Folded(float degrees) {
    float a = std::fmod(degrees, 360.0f);
    if (a > 180.0f) a -= 360.0f;
    if (a <= -180.0f) a += 360.0f;
    return a;
}

// The checks of a settled game; the first fault found, or empty.
std::string Check(GameHost& host, const json& state) {
    engine::Engine& e = host.engine();
    game::GameManager* gm = e.FindObjectOfType<game::GameManager>();
    game::UIController* ui = e.FindObjectOfType<game::UIController>();
    if (!gm || !ui) return "the scene has no game manager or UI controller";
    const bool panel = PanelShown(state);
    if (!panel && ui->inputBlocked()) return "the input block is up and no panel shows";

    std::map<const game::Bird*, int> listed;
    std::map<int, int> typesListed;
    bool empty = true;
    const float stand = gm->distanceBirdStand;
    for (game::Stack* s : gm->LstStack()) {
        const std::string branch = "branch " + std::to_string(s->index);
        if (s->isMoving()) return branch + " stays moving: it cannot be picked up";
        if (s->moveFinish) return branch + " stays moveFinish: the buttons stay locked";
        const bool active = s->gameObject()->activeInHierarchy();
        if (!active && !s->lstCurBird.empty())
            return branch + " is hidden but lists " + std::to_string(s->lstCurBird.size()) +
                   " birds";
        const std::vector<engine::Transform*>& perches = s->LstSlot();
        if (s->lstCurBird.size() > perches.size())
            return branch + " lists more birds than it has perches";
        for (size_t i = 0; i < perches.size(); ++i) {
            int birds = 0;
            for (int c = 0; c < perches[i]->childCount(); ++c)
                birds +=
                    perches[i]->GetChild(c)->gameObject()->GetComponent<game::Bird>() != nullptr;
            const int want = i < s->lstCurBird.size() ? 1 : 0;
            if (birds != want)
                return branch + "'s perch " + std::to_string(i) + " holds " +
                       std::to_string(birds) + " birds where its list puts " + std::to_string(want);
        }
        for (size_t i = 0; i < s->lstCurBird.size(); ++i) {
            const game::Bird* b = s->lstCurBird[i];
            const std::string bird = branch + "'s bird " + std::to_string(i);
            empty = false;
            ++listed[b];
            ++typesListed[b->type()];
            const engine::Transform* t = b->transform();
            if (t->parent() != perches[i])
                return bird + " is not on perch " + std::to_string(i) +
                       " (list order and perch order differ)";
            if (!b->gameObject()->activeInHierarchy()) return bird + " is not shown";
            const engine::Vec3 local = t->localPosition();
            if (!Near(local.x, 0) || !Near(local.y, -stand))
                return bird + " is not standing on its perch: it is at (" +
                       std::to_string(local.x) + ", " + std::to_string(local.y) + ")";
            if (!Near(Folded(t->eulerAngles().z), 0))
                return bird + " is drawn tilted by " + std::to_string(t->eulerAngles().z) +
                       " degrees";
            const engine::Vec2 screen = host.WorldToDesign(t->position());
            if (screen.x < 0 || screen.x > engine::DesignScreen::kWidth || screen.y < 0 ||
                screen.y > engine::DesignScreen::kHeight)
                return bird + " is off the screen at (" + std::to_string(screen.x) + ", " +
                       std::to_string(screen.y) + ")";
        }
    }

    const engine::Transform* pool = gm->boxPoolBird ? gm->boxPoolBird->transform() : nullptr;
    std::map<const game::Bird*, bool> known;
    for (const game::Bird* b : gm->PoolBird()) {
        known[b] = true;
        if (!listed.count(b) && b->transform()->parent() != pool)
            return "a bird of type " + std::to_string(b->type()) +
                   " is on the board but on no branch's list (lost)";
    }
    for (const auto& [b, count] : listed) {
        if (!known.count(b)) return "a branch lists a bird that is not one of the game's";
        if (count > 1) return "a bird is listed " + std::to_string(count) + " times (doubled)";
    }
    const game::LevelData& level = gm->currentLevel();
    std::map<int, int> typesDealt;
    for (int i = 0; i < level.BirdCount() && i < int(level.birdType.size()); ++i)
        ++typesDealt[level.birdType[size_t(i)]];
    for (const auto& [type, count] : typesListed) {
        const int dealt = typesDealt.count(type) ? typesDealt[type] : 0;
        if (count > dealt || (dealt - count) % gm->MaxBird() != 0)
            return "the board holds " + std::to_string(count) + " birds of type " +
                   std::to_string(type) + " of the " + std::to_string(dealt) +
                   " dealt: birds were lost or doubled";
    }
    for (const auto& [type, dealt] : typesDealt)
        if (!typesListed.count(type) && dealt % gm->MaxBird() != 0)
            return "type " + std::to_string(type) + " is gone from the board unevenly";

    if (empty && !gm->finish()) return "the board holds no bird but the level is not won";
    if (!panel && !gm->finish() && gm->btnReset && !gm->btnReset->interactable())
        return "the restart button stays locked";
    return {};
}

// What the screens around the board show, against what is stored and held: the
// coins on every balance label in view, the power-up stocks and their video
// marks, the shop's cells and the items in use, the settings' switches.
std::string CheckViews(GameHost& host, const json& state) {
    engine::Engine& e = host.engine();
    engine::IPreferenceStore& prefs = *e.services().prefs;
    game::GameManager* gm = e.FindObjectOfType<game::GameManager>();
    game::UIController* ui = e.FindObjectOfType<game::UIController>();
    game::ShopController* shop = e.FindObjectOfType<game::ShopController>();
    if (!gm || !ui || !shop) return "the scene has no game manager, UI controller or shop";
    const int coins = prefs.GetInt(game::GameManager::kKeyCoin, 0);
    auto balance = [&](const engine::Text* label, const char* where) -> std::string {
        if (!label || !Shown(label->gameObject())) return {};
        const std::optional<int> n = Number(label);
        if (!n || *n != coins)
            return std::string(where) + " shows \"" + label->text() + "\" coins where " +
                   std::to_string(coins) + " are stored";
        return {};
    };
    std::string problem;
    if (const game::CoinLabel* top = e.FindObjectOfType<game::CoinLabel>())
        problem = balance(top->txt.get(), "the top bar");
    // The coin box over the win panel and the shop (one label: the shop's balance).
    if (problem.empty()) problem = balance(ui->txtCoin.get(), "the coin box");
    if (problem.empty() && shop->txtCoinTotal.get() != ui->txtCoin.get())
        problem = balance(shop->txtCoinTotal.get(), "the shop's balance");
    if (!problem.empty()) return problem;

    auto stock = [](const engine::Text* label, const engine::GameObject* mark, int held,
                    const char* what) -> std::string {
        const std::optional<int> n = Number(label);
        if (label && (!n || *n != held))
            return std::string("the ") + what + " button shows \"" + label->text() + "\" where " +
                   std::to_string(held) + " are held";
        if (mark && mark->activeSelf() != (held <= 0))
            return std::string("the ") + what + " button's video mark is " +
                   (mark->activeSelf() ? "shown" : "hidden") + " with " + std::to_string(held) +
                   " held";
        return {};
    };
    auto markOf = [](const engine::Ref<engine::Image>& img) -> const engine::GameObject* {
        return img ? img->gameObject() : nullptr;
    };
    problem = stock(gm->txtNumUndo.get(), markOf(gm->imgAdsUndo), gm->numUndo(), "undo");
    if (problem.empty())
        problem =
            stock(gm->txtNumAdd.get(), markOf(gm->imgAdsAdd), gm->numAddStack, "extra branch");
    if (const game::FogMode* fog = e.FindObjectOfType<game::FogMode>(); fog && problem.empty())
        problem = stock(fog->txtNumRemoveFog.get(), markOf(fog->imgAdsFog), fog->numRemoveFog,
                        "remove-fog");
    if (!problem.empty()) return problem;

    // A cell shows its stored state: absent is locked (its price on the button), "unselect"
    // owned ("Use"), "selected" in use ("Selected"); one of each kind is in use, on the board.
    std::map<std::string, int> inUse;
    for (const json& cell : state["shop"]["cells"]) {
        const std::string name = cell.value("name", ""), kind = cell.value("kind", "");
        const std::string stored = prefs.GetString(name, "");
        const std::string want = stored == game::ItemControl::kSelected   ? "selected"
                                 : stored == game::ItemControl::kUnselect ? "owned"
                                                                          : "locked";
        const std::string label = want == "selected" ? game::ItemControl::kLabelSelected
                                  : want == "owned"  ? game::ItemControl::kLabelUse
                                                     : std::to_string(cell.value("price", 0));
        if (cell.value("state", "") != want || cell.value("label", "") != label)
            return "the shop shows " + name + " as " + cell.value("state", "") + " (\"" +
                   cell.value("label", "") + "\") where the store holds \"" + stored + "\"";
        if (want == "selected") {
            if (inUse.count(kind)) return "the shop shows two " + kind + "s in use";
            inUse[kind] = cell.value("index", -1);
        }
    }
    const json& sj = state["shop"];
    if (inUse.count("background") && inUse["background"] != sj.value("background", -1))
        return "the board shows background " + std::to_string(sj.value("background", -1)) +
               " where the shop has " + std::to_string(inUse["background"]) + " in use";
    if (inUse.count("branch") && inUse["branch"] != sj.value("branchStyle", -1))
        return "the board shows branch style " + std::to_string(sj.value("branchStyle", -1)) +
               " where the shop has " + std::to_string(inUse["branch"]) + " in use";

    // What the board wears is the item in use.
    if (inUse.count("background")) {
        const size_t bg = size_t(inUse["background"]);
        if (shop->curBG && bg < shop->lstSprItemBG.size() &&
            shop->curBG->sprite() != shop->lstSprItemBG[bg])
            return "the board's background shows \"" + shop->curBG->sprite() +
                   "\" where background " + std::to_string(bg) + " is in use";
    }
    if (inUse.count("branch")) {
        const size_t style = size_t(inUse["branch"]);
        for (const game::Stack* st : gm->LstStack())
            if (st->img && style < shop->lstSprItemStack.size() &&
                st->img->sprite() != shop->lstSprItemStack[style])
                return "branch " + std::to_string(st->index) + " wears \"" + st->img->sprite() +
                       "\" where branch style " + std::to_string(style) + " is in use";
    }

    const json& sw = state["switches"];
    if (sw.value("music", false) != ui->isMusic())
        return std::string("the music switch shows ") + (ui->isMusic() ? "off" : "on") +
               " where music is " + (ui->isMusic() ? "on" : "off");
    if (sw.value("sound", false) != ui->isSound())
        return std::string("the sound switch shows ") + (ui->isSound() ? "off" : "on") +
               " where sound is " + (ui->isSound() ? "on" : "off");
    if (sw.value("vibrate", false) != game::Vibrate::IsVibrate)
        return std::string("the vibration switch shows ") +
               (game::Vibrate::IsVibrate ? "off" : "on") + " where vibration is " +
               (game::Vibrate::IsVibrate ? "on" : "off");
    return {};
}

}  // namespace

std::string Monkey::CheckSettled(GameHost& host) {
    const json state = host.State();
    std::string problem = Check(host, state);
    if (problem.empty()) problem = CheckViews(host, state);
    return problem;
}

std::vector<int> Monkey::Levels() {
    std::vector<int> levels;
    for (int i = 0; i < kShippedLevels; ++i)
        if (i != 0 && i != 1 && i != 4) levels.push_back(i);
    return levels;
}

namespace {

// Lets the game settle: nothing in the air, no branch busy, and taps getting through
// unless a panel shows (a won level's panel opens 2 s after the win); then the board's
// last wobble. The frames go on record as one line. Empty, or why it did not settle.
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
        if (!busy && (panel || !board.inputBlocked) && (!board.finish || winShown)) {
            settled = true;
            break;
        }
    }
    if (settled) {
        s.host().StepFrames(kAfterSettle);
        waited += kAfterSettle;
    }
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

// Every check of a settled game, with the panels as they are.
std::string CheckAll(Session& s) {
    // A payout's coins fly to the coin box and it counts up to the balance.
    int waited = 0;
    const game::UIController* ui = s.host().engine().FindObjectOfType<game::UIController>();
    auto counting = [&] {
        // A hidden box does not count (it goes on when it shows again).
        const game::AnimCountTxt* count = ui ? ui->animTxtCoin() : nullptr;
        return count && count->running() && Shown(count->gameObject());
    };
    while (waited < kAfterCounting || (counting() && waited < kCountingLimit)) {
        s.host().StepFrames(10);
        waited += 10;
    }
    s.Stepped(waited);
    if (counting())
        return "the coin box is still counting " + std::to_string(waited) + " frames on";
    return Monkey::CheckSettled(s.host());
}

bool ButtonReady(const json& state, const char* name) {
    const json& b = state["buttons"].value(name, json::object());
    return b.value("active", false) && b.value("pressable", false);
}

// A tap at the button's centre reaches it (shown, pressable, nothing over it).
bool Reachable(GameHost& host, const char* name) {
    const engine::Button* b = host.ButtonField(name);
    if (!b || !b->interactable() || !Shown(b->gameObject())) return false;
    const engine::Rect r = b->transform()->rect();
    const engine::Graphic* hit = host.engine().eventSystem().Raycast(
        b->transform()->TransformPoint(engine::Vec3(r.center())));
    for (const engine::Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent())
        if (t == b->transform()) return true;
    return false;
}

// Closes what covers the board as a player does: the shop's popup, the shop,
// the settings, the rating popup ("no"), and the win panel (continue, once it
// is offered), each let come to rest.
void ClosePanels(Session& s, VideoLedger& ledger, std::string& problem) {
    for (int round = 0; round < 12 && problem.empty(); ++round) {
        if (ReviewShows(s.host())) {
            s.Send({{"cmd", "tap"},
                    {"path", std::string(engine::sdk::SimulatedReviewService::kCardName) +
                                 "/Card/BtnLater"}},
                   problem);
            s.Frames(2, problem);
            if (problem.empty() && ReviewShows(s.host()))
                problem = "the review card stays on screen after \"Not now\" was tapped";
            continue;
        }
        const json state = s.host().State();
        const json& p = state["panels"];
        // The ways out, the panel drawn on top first.
        static constexpr std::pair<const char*, const char*> kWaysOut[] = {
            {"rate", "btnNo"},
            {"popup", "btnClosePopup"},
            {"shop", "btnCloseShop"},
            {"win", "btnContinue"},
            {"settings", "btnCloseSetting"}};
        const char* button = nullptr;
        std::string shown;
        for (const auto& [panel, way] : kWaysOut) {
            if (!p.value(panel, false)) continue;
            shown += std::string(shown.empty() ? "" : ", ") + panel;
            if (!button && Reachable(s.host(), way)) button = way;
        }
        if (shown.empty()) return;
        if (!button && p.value("win", false) && !ButtonReady(state, "btnContinue")) {
            s.Frames(30, problem);  // the win panel offers to go on 3 s after it opens
            continue;
        }
        if (!button) {
            problem = "no way out of the panels shown (" + shown + ") takes a tap";
            return;
        }
        s.Send(Press(button), problem);
        ledger.Watch(s, problem);
        s.Frames(30, problem);
        ledger.Watch(s, problem);
    }
    if (problem.empty() && PanelShown(s.host().State()))
        problem = "a panel stays on screen after its way out was pressed";
}

// With every panel and video closed, a tap on a branch reaches it.
void ProbeBoard(Session& s, std::mt19937_64& rng, std::string& problem) {
    const BoardView v = s.host().Board();
    if (v.finish) return;
    std::vector<int> pressable;
    for (const BoardBranch& b : v.stacks)
        if (b.active && b.pressable) pressable.push_back(b.index);
    if (v.handStack >= 0) pressable = {v.handStack};
    if (pressable.empty()) {
        if (!v.handButton.empty()) return;  // the tutorial waits for its button
        problem = "no branch takes a tap with every panel and video closed";
        return;
    }
    const int index = pressable[size_t(In(rng, 0, int(pressable.size()) - 1))];
    const json reply = s.Send({{"cmd", "tap_stack"}, {"index", index}}, problem);
    if (problem.empty() && reply.value("hit", json()) != json(game::StackPath(index)))
        problem = "with every panel and video closed, a tap on branch " + std::to_string(index) +
                  " lands on " + reply.value("hit", json()).dump();
}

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

MonkeyResult GuidedSequence(std::uint64_t seed, int settleFrames) {
    std::mt19937_64 rng(seed * 0x9E3779B97F4A7C15ull + 0x6D1DE);
    const std::vector<int> guided = Monkey::GuidedLevels();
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

}  // namespace

std::vector<int> Monkey::GuidedLevels() {
    return {0, 1, 4};
}

MonkeyResult Monkey::Run(std::uint64_t seed) const {
    if (guidedEvery > 0 && seed % std::uint64_t(guidedEvery) == 0)
        return GuidedSequence(seed, settleFrames);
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
