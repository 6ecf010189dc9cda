/*
 * Looks for faults a player could see in a game that has come to rest, and returns the first as
 * text, or an empty string. CheckAll steps the game until the coin box has stopped counting, then
 * hands over to CheckSettled, which compares the branches, the labels and shop, and finally the
 * drawn frame, stopping at the first fault. ClosePanels and ProbeBoard act on the game through the
 * session instead and report through the caller's problem string. ProbeBoard expects the panels to
 * be closed already, as it blames a blocked tap on the board.
 */
#include "app/harness/MonkeyChecks.h"

#include <cmath>
#include <map>
#include <optional>

#include "app/harness/FrameChecks.h"
#include "app/harness/FrameReport.h"
#include "engine/core/ScreenFit.h"
#include "engine/core/Transform.h"
#include "engine/render/SceneDrawer.h"
#include "engine/sdk/SimulatedReviewService.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/art/GameArt.h"
#include "game/core/Bird.h"
#include "game/core/GameManager.h"
#include "game/core/Stack.h"
#include "game/modes/FogMode.h"
#include "game/scenes/GameScene.h"
#include "game/services/Vibrate.h"
#include "game/ui/AnimCountTxt.h"
#include "game/ui/CoinLabel.h"
#include "game/ui/ItemControl.h"
#include "game/ui/ShopController.h"
#include "game/ui/UIController.h"

namespace monkey {

namespace {

// Lets a payout's counting labels (about 50 frames after a 1.2 s delay) end.
constexpr int kAfterCounting = 180;
// No count takes this long.
constexpr int kCountingLimit = 900;
// Used through Near for both perch offsets and degrees of tilt, so changing it loosens or tightens
// both.
constexpr float kPlaceTolerance = 0.01f;

// A NaN on either side compares false, so a bird with a broken position counts as out of place.
bool Near(float a, float b) {
    return std::fabs(a - b) <= kPlaceTolerance;
}

// An angle in degrees as drawn, folded into (-180, 180].
float Folded(float degrees) {
    // fmod keeps the sign and leaves less than a full turn, so one correction is enough: 359.995
    // becomes -0.005 and counts as upright, -190 becomes 170, and -180 becomes 180.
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
    // Only one direction is checked: with a panel showing, the block may be up or down.
    if (!panel && ui->inputBlocked()) return "the input block is up and no panel shows";

    // Filled while walking the branches and used after the loop: how often each bird is listed,
    // and how many of each type are left, to be compared with what the level dealt.
    std::map<const game::Bird*, int> listed;
    std::map<int, int> typesListed;
    bool empty = true;
    const float stand = gm->distanceBirdStand;
    for (game::Stack* s : gm->LstStack()) {
        const std::string branch = "branch " + std::to_string(s->index);
        if (s->isMoving()) return branch + " stays moving: it cannot be picked up";
        if (s->moveFinish) return branch + " stays moveFinish: the buttons stay locked";
        const bool active = s->gameObject()->activeInHierarchy();
        // A branch that is not in play may stay in the list, but it must be empty, since a player
        // could never reach its birds.
        if (!active && !s->lstCurBird.empty())
            return branch + " is hidden but lists " + std::to_string(s->lstCurBird.size()) +
                   " birds";
        const std::vector<engine::Transform*>& perches = s->LstSlot();
        // Must come before the loops below, which use a bird's list position as an index into the
        // perches.
        if (s->lstCurBird.size() > perches.size())
            return branch + " lists more birds than it has perches";
        // Birds fill the perches from index 0 without gaps: three birds on four perches must give
        // counts of 1, 1, 1, 0. Only direct children with a Bird component count, so other objects
        // on a perch do no harm.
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
            // The counts above cannot tell two swapped birds apart, as each perch still holds one.
            // This compares the bird itself with its place in the list.
            if (t->parent() != perches[i])
                return bird + " is not on perch " + std::to_string(i) +
                       " (list order and perch order differ)";
            if (!b->gameObject()->activeInHierarchy()) return bird + " is not shown";
            const engine::Vec3 local = t->localPosition();
            // A standing bird sits straight below its perch's origin, lower by the manager's
            // distanceBirdStand.
            if (!Near(local.x, 0) || !Near(local.y, -stand))
                return bird + " is not standing on its perch: it is at (" +
                       std::to_string(local.x) + ", " + std::to_string(local.y) + ")";
            if (!Near(Folded(t->eulerAngles().z), 0))
                return bird + " is drawn tilted by " + std::to_string(t->eulerAngles().z) +
                       " degrees";
            // The bird's position is tested in design coordinates, and only as a point: one
            // exactly on the edge passes, and its drawn size is not considered.
            const engine::Vec2 screen = host.WorldToDesign(t->position());
            if (screen.x < 0 || screen.x > engine::DesignScreen::kWidth || screen.y < 0 ||
                screen.y > engine::DesignScreen::kHeight)
                return bird + " is off the screen at (" + std::to_string(screen.x) + ", " +
                       std::to_string(screen.y) + ")";
        }
    }

    // A bird on no list is accepted only while it is parented to the pool box. Without a box this
    // is null, and then only a bird with no parent passes.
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
    // The second bound keeps the index inside birdType when the level's count is larger than the
    // array.
    for (int i = 0; i < level.BirdCount() && i < int(level.birdType.size()); ++i)
        ++typesDealt[level.birdType[size_t(i)]];
    for (const auto& [type, count] : typesListed) {
        // A type that was never dealt counts as zero, so a single bird of it on the board is
        // already too many.
        const int dealt = typesDealt.count(type) ? typesDealt[type] : 0;
        // A type may be short only by whole groups of MaxBird(). With groups of 4 and 8 birds
        // dealt, 8 or 4 on the board pass, while 6 leaves 2 unaccounted for and fails.
        if (count > dealt || (dealt - count) % gm->MaxBird() != 0)
            return "the board holds " + std::to_string(count) + " birds of type " +
                   std::to_string(type) + " of the " + std::to_string(dealt) +
                   " dealt: birds were lost or doubled";
    }
    // Covers the types with no bird left on any branch, which the loop above never visits. All of
    // their birds have gone, so the number dealt must itself divide into whole groups.
    for (const auto& [type, dealt] : typesDealt)
        if (!typesListed.count(type) && dealt % gm->MaxBird() != 0)
            return "type " + std::to_string(type) + " is gone from the board unevenly";

    if (empty && !gm->finish()) return "the board holds no bird but the level is not won";
    // Restart is judged only on an open, unfinished board; with a panel up or the level won, a
    // locked button is accepted here.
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
    // A missing or hidden label passes, since the player cannot see it. A visible one must read as
    // a number equal to the stored balance: with 120 stored, both "110" and unreadable text are
    // faults.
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
    // Skipped when both fields point at the same label, which the line before has already checked.
    if (problem.empty() && shop->txtCoinTotal.get() != ui->txtCoin.get())
        problem = balance(shop->txtCoinTotal.get(), "the shop's balance");
    if (!problem.empty()) return problem;

    auto stock = [](const engine::Text* label, const engine::GameObject* mark, int held,
                    const char* what) -> std::string {
        const std::optional<int> n = Number(label);
        if (label && (!n || *n != held))
            return std::string("the ") + what + " button shows \"" + label->text() + "\" where " +
                   std::to_string(held) + " are held";
        // The mark must be on exactly when nothing is held: shown with 0, hidden with 1.
        // activeSelf reads the mark's own switch, so this also holds while a parent hides the
        // button.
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
        // State and label must both match the store, so a locked item priced 500 has to read "500"
        // and not "Use".
        if (cell.value("state", "") != want || cell.value("label", "") != label)
            return "the shop shows " + name + " as " + cell.value("state", "") + " (\"" +
                   cell.value("label", "") + "\") where the store holds \"" + stored + "\"";
        if (want == "selected") {
            if (inUse.count(kind)) return "the shop shows two " + kind + "s in use";
            inUse[kind] = cell.value("index", -1);
        }
    }
    const json& sj = state["shop"];
    // Compared only if some cell of the kind was in use; a shop with none selected is not reported
    // here.
    if (inUse.count("background") && inUse["background"] != sj.value("background", -1))
        return "the board shows background " + std::to_string(sj.value("background", -1)) +
               " where the shop has " + std::to_string(inUse["background"]) + " in use";
    if (inUse.count("branch") && inUse["branch"] != sj.value("branchStyle", -1))
        return "the board shows branch style " + std::to_string(sj.value("branchStyle", -1)) +
               " where the shop has " + std::to_string(inUse["branch"]) + " in use";

    // What the board wears is the item in use.
    if (inUse.count("background")) {
        const size_t bg = size_t(inUse["background"]);
        // The size test also covers a cell without an index: its -1 turns into a huge size_t, so
        // the lookup is skipped instead of reading outside the list.
        if (shop->curBG && bg < shop->lstSprItemBG.size() &&
            shop->curBG->sprite() != shop->lstSprItemBG[bg])
            return "the board's background shows \"" + shop->curBG->sprite() +
                   "\" where background " + std::to_string(bg) + " is in use";
    }
    if (inUse.count("branch")) {
        const size_t style = size_t(inUse["branch"]);
        const std::string worn = shop->BranchSprite(int(style));
        // Hidden branches are compared too, as nothing here asks whether a branch is active. An
        // empty sprite name for the style turns the comparison off.
        for (const game::Stack* st : gm->LstStack())
            if (st->img && !worn.empty() && st->img->sprite() != worn)
                return "branch " + std::to_string(st->index) + " wears \"" + st->img->sprite() +
                       "\" where branch style " + std::to_string(style) + " is in use";
    }

    const json& sw = state["switches"];
    // A switch absent from the state reads as off, so it is reported only when the setting is on.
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

// Reads the state snapshot alone and does not notice something lying over the button; Reachable
// tests that with a raycast. A button the state does not list is not ready.
bool ButtonReady(const json& state, const char* name) {
    const json& b = state["buttons"].value(name, json::object());
    return b.value("active", false) && b.value("pressable", false);
}

// A tap at the button's centre reaches it (shown, pressable, nothing over it).
bool Reachable(GameHost& host, const char* name) {
    const engine::Button* b = host.ButtonField(name);
    if (!b || !b->interactable() || !Shown(b->gameObject())) return false;
    const engine::Graphic* hit = host.engine().eventSystem().Raycast(b->transform()->WorldCentre());
    // The raycast may hit a graphic inside the button, such as its label, so the walk goes up the
    // parents until it meets the button or runs out.
    for (const engine::Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent())
        if (t == b->transform()) return true;
    return false;
}

// The frame as the window would draw it, checked by the rules of every frame
// (app/harness/FrameChecks.h). The labels are laid out with the game's font,
// read once; nothing is painted.
std::string CheckFrame(GameHost& host) {
    // The drawer is handed the two atlases when it is built, so they must stay declared above it.
    // If no font file is found or loading fails, the error is dropped and the layout goes on with
    // the font as it is.
    struct Layout {
        engine::SpriteAtlas atlas;
        engine::FontAtlas font;
        engine::SceneDrawer drawer{atlas, &font};
        Layout() {
            std::string error;
            if (const std::string file = game::art::FindFontFile(); !file.empty())
                font.Load(file, error);
        }
    };
    static Layout layout;
    const json report =
        DescribeFrame(host.engine(), layout.drawer, layout.drawer.ViewOf(host.engine()));
    const std::vector<std::string> problems = FrameProblems(report);
    // Only the first of the frame's problems is passed on.
    return problems.empty() ? std::string() : "the frame: " + problems.front();
}

}  // namespace

std::string CheckSettled(GameHost& host) {
    // One snapshot serves both state checks, and no frame is stepped between them, so they judge
    // the same moment.
    const json state = host.State();
    std::string problem = Check(host, state);
    if (problem.empty()) problem = CheckViews(host, state);
    if (problem.empty()) problem = CheckFrame(host);
    return problem;
}

std::string CheckAll(Session& s) {
    // A payout's coins fly to the coin box and it counts up to the balance.
    int waited = 0;
    // May be null; counting() is then false, and Check reports the missing controller.
    const game::UIController* ui = s.host().engine().FindObjectOfType<game::UIController>();
    auto counting = [&] {
        // A hidden box does not count (it goes on when it shows again).
        const game::AnimCountTxt* count = ui ? ui->animTxtCoin() : nullptr;
        return count && count->running() && Shown(count->gameObject());
    };
    // Always runs at least 180 frames, because the count may not have started yet, then goes on in
    // steps of 10 while it runs, up to 900. A count ending at frame 234 is noticed at 240.
    while (waited < kAfterCounting || (counting() && waited < kCountingLimit)) {
        s.host().StepFrames(10);
        waited += 10;
    }
    // The loop stepped the host directly, so the session is told how many frames went by.
    s.Stepped(waited);
    if (counting())
        return "the coin box is still counting " + std::to_string(waited) + " frames on";
    return CheckSettled(s.host());
}

void ClosePanels(Session& s, VideoLedger& ledger, std::string& problem) {
    // Each round closes one thing or waits, then reads the state afresh, since closing a panel can
    // uncover another. The limit of 12 ends the loop when a panel refuses to close.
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
            // Takes the first way out that a tap really reaches, while every open panel is still
            // collected for the message. With the shop over the win panel, btnCloseShop goes first
            // and btnContinue waits for a later round.
            if (!button && Reachable(s.host(), way)) button = way;
        }
        if (shown.empty()) return;
        // Must come before the fault below: a win panel still holding back its button is not
        // stuck. At 60 frames a second the 3 s wait uses up to six of the twelve rounds.
        if (!button && p.value("win", false) && !ButtonReady(state, "btnContinue")) {
            s.Frames(30, problem);  // the win panel offers to go on 3 s after it opens
            continue;
        }
        if (!button) {
            problem = "no way out of the panels shown (" + shown + ") takes a tap";
            return;
        }
        s.Send(Press(button), problem);
        // The ledger looks both right after the press and 30 frames later, to see what changed at
        // once and what followed.
        ledger.Watch(s, problem);
        s.Frames(30, problem);
        ledger.Watch(s, problem);
    }
    // Reached without a problem only when the rounds ran out, as a cleared screen returns from
    // inside the loop.
    if (problem.empty() && PanelShown(s.host().State()))
        problem = "a panel stays on screen after its way out was pressed";
}

void ProbeBoard(Session& s, std::mt19937_64& rng, std::string& problem) {
    const BoardView v = s.host().Board();
    if (v.finish) return;
    std::vector<int> pressable;
    for (const BoardBranch& b : v.stacks)
        if (b.active && b.pressable) pressable.push_back(b.index);
    // While the hand points at a branch, that branch replaces the whole list, pressable or not.
    if (v.handStack >= 0) pressable = {v.handStack};
    if (pressable.empty()) {
        if (!v.handButton.empty()) return;  // the tutorial waits for its button
        problem = "no branch takes a tap with every panel and video closed";
        return;
    }
    // In includes both ends, hence the size less one; the empty list has already returned. The
    // draw comes from the sequence's generator, so a seed picks the same branch again.
    const int index = pressable[size_t(In(rng, 0, int(pressable.size()) - 1))];
    const json reply = s.Send({{"cmd", "tap_stack"}, {"index", index}}, problem);
    // Compares what the tap landed on with the branch's own path. A reply without "hit" gives
    // null, which never equals a path, so it counts as a miss.
    if (problem.empty() && reply.value("hit", json()) != json(game::StackPath(index)))
        problem = "with every panel and video closed, a tap on branch " + std::to_string(index) +
                  " lands on " + reply.value("hit", json()).dump();
}

}  // namespace monkey
