#include "app/Monkey.h"

#include <chrono>
#include <cmath>
#include <map>
#include <random>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/GameHost.h"
#include "app/control/ControlSession.h"
#include "engine/core/ScreenFit.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "game/core/Bird.h"
#include "game/core/GameManager.h"
#include "game/core/Stack.h"
#include "game/ui/UIController.h"

using nlohmann::json;

namespace {

// The shipped levels are indices 0 to 299; the tutorial plays on 0, 1 and 4.
constexpr int kShippedLevels = 300;
// Lets the board's last wobble (0.4 s) end after everything has landed.
constexpr int kAfterSettle = 30;
constexpr float kPlaceTolerance = 0.01f;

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

json Input(std::mt19937_64& rng, int branches) {
    const int r = int(rng() % 100);
    auto press = [](const char* button) { return json{{"cmd", "press"}, {"button", button}}; };
    if (r < 70) return {{"cmd", "tap_stack"}, {"index", int(rng() % std::uint64_t(branches))}};
    if (r < 72) return press("btnRemoveFog");
    if (r < 82) return press("btnUndo");
    if (r < 88) return press("btnReset");
    if (r < 94) return press("btnAddStack");
    if (r < 97) return press("btnSkip");
    return press("btnContinue");
}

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

}  // namespace

std::vector<int> Monkey::Levels() {
    std::vector<int> levels;
    for (int i = 0; i < kShippedLevels; ++i)
        if (i != 0 && i != 1 && i != 4) levels.push_back(i);
    return levels;
}

MonkeyResult Monkey::Run(std::uint64_t seed) const {
    std::mt19937_64 rng(seed * 0x9E3779B97F4A7C15ull + 0x5EED);
    const std::vector<int> levels = Levels();
    MonkeyResult result;
    result.seed = seed;
    result.level = levels[size_t(rng() % levels.size())];
    Session s(seed, result.level);
    std::string problem;

    // Start anywhere from inside the entrance to a settled board.
    s.Frames(60 + int(rng() % 340), problem);
    const int branches = int(s.host().Board().stacks.size());
    const int inputs = minInputs + int(rng() % std::uint64_t(maxInputs - minInputs + 1));
    for (int i = 0; i < inputs && problem.empty(); ++i) {
        s.Send(Input(rng, branches), problem);
        s.Frames(Gap(rng), problem);
    }

    // Let the game settle: nothing in the air, no branch busy, and taps getting through
    // unless a panel shows (a won level's panel opens 2 s after the win).
    int waited = 0;
    bool settled = false;
    json state;
    while (problem.empty() && waited < settleFrames) {
        s.host().StepFrames(10);
        waited += 10;
        const BoardView board = s.host().Board();
        bool busy = board.flying > 0;
        for (const BoardBranch& b : board.stacks) busy = busy || b.moving || b.moveFinish;
        state = s.host().State();
        const bool panel = PanelShown(state);
        const bool winShown =
            state["panels"].value("win", false) || state["panels"].value("rate", false);
        if (!busy && (panel || !board.inputBlocked) && (!board.finish || winShown)) {
            settled = true;
            break;
        }
    }
    if (problem.empty()) {
        s.host().StepFrames(kAfterSettle);
        waited += kAfterSettle;
    }
    // The frames stepped, as the line that replays them.
    const std::vector<std::string> before = s.lines();
    {
        json line = {{"cmd", "frames"}, {"n", waited}};
        line["id"] = int(before.size()) + 1;
        result.lines = before;
        result.lines.push_back(line.dump());
    }
    state = s.host().State();
    {
        json line = {{"cmd", "state"}};
        line["id"] = int(result.lines.size()) + 1;
        result.lines.push_back(line.dump());
    }
    result.frames = s.frames() + waited;
    if (problem.empty() && !settled) {
        std::ostringstream why;
        why << "the game did not settle in " << settleFrames << " frames: inputBlocked "
            << state.value("inputBlocked", false) << ", flying " << state.value("flying", 0);
        for (const json& b : state["stacks"])
            if (b.value("moving", false) || b.value("moveFinish", false))
                why << ", branch " << b.value("index", -1)
                    << (b.value("moving", false) ? " moving" : "")
                    << (b.value("moveFinish", false) ? " moveFinish" : "");
        problem = why.str();
    }
    if (problem.empty()) problem = Check(s.host(), state);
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
