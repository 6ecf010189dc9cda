/*
 * Puts a whole game together without a window, moves it forward frame by frame and turns its live
 * objects into plain data. The constructor picks the services, builds the engine on them and may
 * load the scene; StepFrames then drives engine, services and clock together. Board takes the
 * typed snapshot that the bot plays from, and State builds its JSON on that same snapshot, adding
 * panels, buttons, texts and the shop. Scene controllers are reached through Cached, so the
 * readers work before a scene exists and after it changes. The engine holds raw pointers to the
 * host's store and sound device, which therefore must outlive it.
 */
#include "app/harness/GameHost.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "engine/core/Camera.h"
#include "engine/core/ScreenFit.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/anim/TweenControl.h"
#include "game/core/Bird.h"
#include "game/core/GameManager.h"
#include "game/core/LevelFile.h"
#include "game/core/Stack.h"
#include "game/modes/FogMode.h"
#include "game/modes/Tutorial.h"
#include "game/scenes/GameScene.h"
#include "game/services/AnalyticsController.h"
#include "game/services/SoundController.h"
#include "game/ui/ItemControl.h"
#include "game/ui/PopupConfirm.h"
#include "game/ui/RandomReward.h"
#include "game/ui/ShopController.h"
#include "game/ui/UIController.h"

using nlohmann::json;

namespace {

// Asks about the whole parent chain: an object that is switched on under a hidden panel counts as
// not shown. An empty reference counts as not shown too.
bool Shown(const engine::Ref<engine::GameObject>& o) {
    return o && o->activeInHierarchy();
}

engine::Button* ButtonOn(engine::GameObject* o) {
    return o ? o->GetComponent<engine::Button>() : nullptr;
}

// A power-up button as the player sees it: its stock label and advert badge.
json ButtonJson(engine::Button* b, engine::Text* label, engine::Image* ads) {
    // A missing button becomes JSON null, so a caller that assigns the result still gets the key.
    if (!b) return nullptr;
    json j = {{"active", b->gameObject()->activeInHierarchy()}, {"pressable", b->interactable()}};
    // Callers without a label of their own pass null, and a text found among the button's children
    // stands in.
    if (!label) label = b->gameObject()->GetComponentInChildren<engine::Text>();
    // Null means that no label is visible; an empty string would mean a visible label without
    // text.
    j["label"] =
        label && label->gameObject()->activeInHierarchy() ? json(label->text()) : json(nullptr);
    j["ads"] = ads ? ads->gameObject()->activeInHierarchy() : false;
    return j;
}

std::string KindName(game::SoundController::Kind k) {
    switch (k) {
        case game::SoundController::Kind::Once:
            return "play";
        case game::SoundController::Kind::LoopStart:
            return "loop_start";
        case game::SoundController::Kind::LoopStop:
            return "loop_stop";
    }
    // Reached only by a value outside the enumerators above; the function still has to return
    // something.
    return "play";
}

}  // namespace

// setup_ is declared before headless_, so it is filled by the time the seed and folder are read
// from it. The parameter has been moved from by then, which is why the body reads setup_ alone.
GameHost::GameHost(GameHostSetup setup)
    : setup_(std::move(setup)), headless_(setup_.seed, setup_.dataDir) {
    // A local table whose entries are swapped below. Each swap has to come before the engine is
    // built from it.
    engine::Services table = headless_.services();
    if (!setup_.dataDir.empty()) {
        filePrefs_ = std::make_unique<engine::JsonFilePreferenceStore>(
            engine::JsonFileStoreOptions{.folder = setup_.dataDir,
                                         .log = &headless_.log,
                                         .files = setup_.storeFiles,
                                         .progressKeys = game::GameManager::ProgressKeys()});
        // The table gets a plain pointer; filePrefs_ keeps the ownership.
        table.prefs = filePrefs_.get();
    }
    if (!setup_.levelsDir.empty())
        headless_.assets.movedFolder({std::string(game::kLevelResourceFolder), setup_.levelsDir});
    // Percent to a fraction: 25 becomes 0.25. The divisor is a double, as whole-number division
    // would turn everything below 100 into 0.
    headless_.ads.options().fillRate = setup_.adFillPercent / 100.0;
    // Done before the scene loads, so that the game finds the values in place when it starts.
    LoadRemoteValues();
    if (setup_.openSound) {
        sound_ = setup_.openSound(&headless_.log);
        // When no device comes back, the table keeps the audio service it had, and sound_ stays
        // null, so frames are not paced.
        if (sound_) table.audio = sound_.get();
    }
    owned_ = std::make_unique<engine::Engine>(table);
    engine_ = owned_.get();
    engine_->SetScreenSize(engine::DesignScreen::kWidth, engine::DesignScreen::kHeight);
    if (setup_.loadScene) LoadScene();
}

void GameHost::LoadRemoteValues() {
    using Origin = engine::sdk::JsonFileRemoteSource::Origin;
    std::filesystem::path file = setup_.remoteConfig;
    // Decided before the default path is filled in below; afterwards a named file and the data
    // folder's file could not be told apart.
    const Origin origin = file.empty() ? Origin::DataFolder : Origin::Named;
    if (file.empty() && !setup_.dataDir.empty())
        file = std::filesystem::path(setup_.dataDir) / engine::sdk::kRemoteConfigFileName;
    // Neither a named file nor a data folder: there is nothing to read, and the remote values stay
    // as they are.
    if (file.empty()) return;
    // The file read once, as a fetch would read it; a broken one is named and
    // ignored, a named one that is not there is said to be missing.
    engine::sdk::JsonFileRemoteSource source(file, &headless_.log, origin);
    const engine::sdk::RemoteFetch got = source.Fetch();
    // Values are set key by key, so keys that the file does not mention keep what they had.
    for (const auto& [key, value] : got.values) headless_.remote.Set(key, value);
}

void GameHost::LoadScene() {
    game::LoadGameScene(*engine_, setup_.scene);
}

// Leaves owned_, filePrefs_ and sound_ empty: the engine belongs to the caller and must outlive
// this view, and the destructor and CloseStore have nothing to save.
GameHost::GameHost(engine::Engine& running) : engine_(&running) {}

GameHost::~GameHost() {
    // The engine goes first because it may still use the sound device and the store. The explicit
    // resets also put the flush after the engine's end, so values stored while it shuts down are
    // written too; members left alone would be destroyed only after this body.
    owned_.reset();
    sound_.reset();
    // The runs report a failed save themselves, through CloseStore (after
    // which this writes nothing).
    if (filePrefs_) filePrefs_->Flush();
}

bool GameHost::CloseStore() {
    // Without a file store there is nothing to lose, which counts as success. Close is tried only
    // when there is one.
    if (!filePrefs_ || filePrefs_->Close()) return true;
    const std::string line = "[Prefs] the last save could not be written (" +
                             filePrefs_->lastSaveError() + "); the latest changes are not kept";
    headless_.log.Error(line);
    std::fprintf(stderr, "perch: %s\n", line.c_str());
    return false;
}

// Each frame keeps one order: the engine steps, pending service work finishes, the clock moves,
// and then the thread may sleep. A count of zero or less does nothing.
void GameHost::StepFrames(int n) {
    constexpr double kFrame = 1.0 / 60.0;
    for (int i = 0; i < n; ++i) {
        engine_->Step(static_cast<float>(kFrame));
        // The services' completions land within the frame that started them,
        // so a run and its replay write the same log (unless a test holds
        // the fetch to look at the game meanwhile).
        if (!headless_.remote.held()) headless_.app.WaitIdle();
        // The clock moves by the same sixtieth as the engine, so 60 frames are one second for
        // both, however long they took to run.
        headless_.clock.Advance(kFrame);
        if (sound_) KeepPace();
    }
}

// Called once after each frame when a sound device is open. It sleeps until the moment the next
// frame is due, counted from paceStart_.
void GameHost::KeepPace() {
    // Sound plays in real time: a frame never runs ahead of the clock. A frame
    // that comes late (the game waited for a command, or the machine is busy)
    // starts the count again from there instead of rushing to catch up. Where
    // things sit in what the device plays is the device's own count (the
    // replies' "sound_at"), not this one.
    constexpr auto kLate = std::chrono::microseconds(1000000 / 30);
    const auto now = std::chrono::steady_clock::now();
    // Multiplied before dividing, from the frame count, so rounding does not pile up: 60 frames
    // give exactly 1000000 microseconds, while adding 16666 sixty times would give 999960.
    const auto due = paceStart_ + std::chrono::microseconds(pacedFrames_ * 1000000 / 60);
    // The first frame has no start time yet and takes this path. Later the limit is 33333
    // microseconds, about two frames: with 10 frames counted, due is at 166666, so arriving at
    // 190000 keeps the count and arriving at 210000 starts it again.
    if (pacedFrames_ == 0 || now > due + kLate) {
        paceStart_ = now;
        pacedFrames_ = 0;
    }
    ++pacedFrames_;
    const auto next = paceStart_ + std::chrono::microseconds(pacedFrames_ * 1000000 / 60);
    // A frame that is only a little late finds this moment already past and goes on without
    // sleeping, which wins the lost time back.
    if (next > now) std::this_thread::sleep_until(next);
}

// The camera is looked up on each call, so the result follows the camera of the scene loaded now.
// WorldToDesign is the way back.
engine::Vec3 GameHost::DesignToWorld(float x, float y) {
    return engine::DesignScreen::DesignToWorld(*engine_,
                                               engine_->FindObjectOfType<engine::Camera>(), {x, y});
}

engine::Vec2 GameHost::WorldToDesign(engine::Vec3 world) {
    return engine::DesignScreen::WorldToDesign(*engine_,
                                               engine_->FindObjectOfType<engine::Camera>(), world);
}

template <class T>
T* GameHost::Cached(engine::Ref<T>& slot) {
    // An empty slot leads to a search of the scene. When that finds nothing the slot stays empty
    // and the next call searches again, so callers must be ready for null.
    T* p = slot.get();
    if (!p) {
        p = engine_->FindObjectOfType<T>();
        slot = p;
    }
    return p;
}

int GameHost::Flying() {
    game::GameManager* gm = Cached(gm_);
    if (!gm) return 0;
    int flying = 0;
    game::TweenControl* tc = game::TweenControl::GetInstance();
    // Birds in the air: flying a tween, or on a branch and not shown yet
    // (waiting for their entry flight).
    for (game::Bird* b : gm->PoolBird()) {
        // Needs an active bird, while the count over the branches below needs an inactive one, so
        // no bird is counted in both.
        if (b->gameObject()->activeInHierarchy() && tc->IsTweening(b->transform())) ++flying;
    }
    // Looks at the birds that branches hold, whether or not the branch itself is active.
    for (game::Stack* st : gm->LstStack())
        for (game::Bird* b : st->lstCurBird)
            if (!b->gameObject()->activeInHierarchy()) ++flying;
    return flying;
}

// Reads everything afresh into a value that stays valid after the game moves on. Without a
// GameManager it returns with the frame and time alone, before loaded is set, so callers check
// loaded first.
BoardView GameHost::Board() {
    BoardView v;
    v.frame = engine_->time().frameCount;
    v.time = engine_->time().time;
    game::GameManager* gm = Cached(gm_);
    if (!gm) return v;
    game::UIController* ui = Cached(ui_);
    v.loaded = true;
    v.level = gm->indexLevel();
    v.fog = gm->modePlay == game::ModePlay::Fog;
    v.finish = gm->finish();
    v.inputBlocked = ui ? ui->inputBlocked() : false;

    v.flying = Flying();
    for (game::Stack* st : gm->LstStack()) {
        BoardBranch branch;
        branch.index = st->index;
        branch.active = st->gameObject()->activeInHierarchy();
        // Fog counts by the cover's own switch, so a covered bird is still reported as covered
        // when its branch is hidden.
        for (game::Bird* b : st->lstCurBird)
            branch.birds.push_back({b->type(), b->Fog() && b->Fog()->activeSelf()});
        branch.moving = st->isMoving();
        branch.moveFinish = st->moveFinish;
        branch.pressable = st->btn && st->btn->interactable();
        // LastStack may name a branch while nothing is chosen, so this is provisional until the
        // check after the loop.
        if (gm->LastStack() == st) v.selectedStack = st->index;
        v.stacks.push_back(std::move(branch));
    }
    v.choosed = gm->Choosed();
    // Without a choice the branch is set back to -1 and the count below to 0, so the three
    // selection fields agree.
    if (!v.choosed) v.selectedStack = -1;
    v.selectedCount = v.choosed ? int(gm->tempBirdChoose.size()) : 0;
    v.countMove = gm->countMove;
    // Coins come from the preference store rather than from a controller; a store without the key
    // reads as 0.
    v.coins = engine_->services().prefs->GetInt(game::GameManager::kKeyCoin, 0);
    if (game::Tutorial* tut = Cached(tut_)) {
        v.tutorialStep = tut->CountTut();
        if (Shown(tut->handTut)) {
            v.handStack = tut->handStack();
            // The hand knows its target as a pointer, so the name is found by resolving every
            // known name and comparing. The loop does not stop at a match: if two names led to the
            // same button, the later one would stand.
            if (engine::Button* target = tut->handButton())
                for (const game::NamedButton& nb : game::kButtons)
                    if (ButtonField(nb.name) == target) v.handButton = nb.name;
        }
    }
    return v;
}

// Takes the board from Board so that both views of a frame agree, then adds what only the JSON
// readers need. Before the game is loaded it holds just frame and time, so readers cannot count on
// the other keys.
json GameHost::State() {
    const BoardView v = Board();
    json s = {{"frame", v.frame}, {"time", v.time}};
    if (!v.loaded) return s;
    game::GameManager* gm = Cached(gm_);
    game::UIController* ui = Cached(ui_);
    game::FogMode* fog = Cached(fog_);
    game::Tutorial* tut = Cached(tut_);
    s["level"] = v.level;
    s["mode"] = v.fog ? "Fog" : "Classic";
    s["finish"] = v.finish;
    s["inputBlocked"] = v.inputBlocked;
    s["flying"] = v.flying;

    json stacks = json::array();
    for (const BoardBranch& st : v.stacks) {
        json birds = json::array();
        for (const BoardBird& b : st.birds) birds.push_back({{"type", b.type}, {"fog", b.fog}});
        stacks.push_back({{"index", st.index},
                          {"active", st.active},
                          {"birds", std::move(birds)},
                          {"moving", st.moving},
                          {"moveFinish", st.moveFinish},
                          {"pressable", st.pressable}});
    }
    s["stacks"] = std::move(stacks);
    // JSON readers get null where the snapshot uses -1.
    s["selection"] = {{"choosed", v.choosed},
                      {"stack", v.choosed ? json(v.selectedStack) : json(nullptr)},
                      {"count", v.selectedCount}};
    s["history"] = gm->history.size();
    s["countMove"] = v.countMove;
    s["numUndo"] = gm->numUndo();
    s["numAddStack"] = gm->numAddStack;
    s["numRemoveFog"] = fog ? fog->numRemoveFog : 0;
    s["coins"] = v.coins;

    // These two panels are found by their path in the scene on every call, so either may be null
    // and is tested before use.
    engine::GameObject* shop = engine_->Find("Canvas/ShopPanel");
    engine::GameObject* popup = engine_->Find("Canvas/PopupConfirm");
    s["panels"] = {{"main", ui && Shown(ui->mainPanel)},
                   {"win", ui && Shown(ui->winPanelOb)},
                   {"rate", ui && Shown(ui->ratePop)},
                   {"settings", ui && Shown(ui->settingPanelOb)},
                   {"shop", shop && shop->activeInHierarchy()},
                   {"noInternet", ui && Shown(ui->noInternetPopup)},
                   {"loading", gm->loading && gm->loading->activeInHierarchy()},
                   {"popup", popup && popup->activeInHierarchy()}};

    // The buttons with their own stock label or advert badge go in first. The loop over all names
    // then skips any key already present, even one holding null, so it cannot replace these richer
    // entries.
    json buttons = json::object();
    buttons["btnUndo"] = ButtonJson(gm->btnUndo.get(), gm->txtNumUndo.get(), gm->imgAdsUndo.get());
    buttons["btnAddStack"] =
        ButtonJson(gm->btnAddStack.get(), gm->txtNumAdd.get(), gm->imgAdsAdd.get());
    buttons["btnReset"] = ButtonJson(gm->btnReset.get(), nullptr, nullptr);
    buttons["btnX2Reward"] = ButtonJson(gm->btnX2Reward.get(), nullptr, nullptr);
    if (fog)
        buttons["btnRemoveFog"] =
            ButtonJson(fog->btnRemoveFog.get(), fog->txtNumRemoveFog.get(), fog->imgAdsFog.get());
    // Every other button the scene names, as far as it holds it now.
    for (const game::NamedButton& nb : game::kButtons)
        if (!buttons.contains(nb.name))
            if (engine::Button* b = ButtonField(nb.name))
                buttons[nb.name] = ButtonJson(b, nullptr, nullptr);
    s["buttons"] = std::move(buttons);
    // The hand's stack and button turn to null when the snapshot holds no target, so at most the
    // fields that apply carry a value.
    s["tutorial"] = {{"step", v.tutorialStep},
                     {"hand",
                      {{"shown", tut && Shown(tut->handTut)},
                       {"stack", v.handStack >= 0 ? json(v.handStack) : json(nullptr)},
                       {"button", v.handButton.empty() ? json(nullptr) : json(v.handButton)}}},
                     {"overlay", tut && Shown(tut->overlayTutAddStack)}};

    auto textOf = [](const engine::Ref<engine::Text>& t) {
        return t && t->gameObject()->activeInHierarchy() ? json(t->text()) : json(nullptr);
    };
    // Searched for on each call rather than cached, and null when there is none, which makes the
    // offer text null.
    game::RandomReward* offer = engine_->FindObjectOfType<game::RandomReward>();
    s["texts"] = {{"level", ui ? textOf(ui->level) : json(nullptr)},
                  {"tutorial", tut ? textOf(tut->txtTut) : json(nullptr)},
                  {"win", ui ? textOf(ui->txtWin) : json(nullptr)},
                  {"offer", offer ? textOf(offer->txt) : json(nullptr)},
                  {"coinBox", ui ? textOf(ui->txtCoin) : json(nullptr)}};
    if (ui) {
        auto on = [](const engine::Ref<engine::GameObject>& look) {
            // The object's own switch is read, so the setting is right even while a parent is
            // hidden.
            return look && look->activeSelf();
        };
        s["switches"] = {
            {"music", on(ui->musicOb)}, {"sound", on(ui->soundOb)}, {"vibrate", on(ui->vibrateOb)}};
        int lit = 0;
        // A star counts as lit when it is more than half opaque: alpha 1 adds one, alpha 0.5 adds
        // nothing. An empty reference adds nothing either.
        for (const auto& star : ui->starImgs) lit += star && star->color().a > 0.5f;
        s["rating"] = {{"stars", lit}, {"gotoStore", ui->gotoStore}};
    }
    // Without a shop controller the key is left out altogether.
    if (game::ShopController* sc = Cached(shop_)) s["shop"] = ShopJson(*sc);
    return s;
}

json GameHost::ShopJson(game::ShopController& sc) {
    using game::ItemControl;
    auto shown = [](const engine::Ref<engine::GameObject>& o) { return o && o->activeSelf(); };
    json tab = nullptr;
    if (shown(sc.bgScroll)) tab = "backgrounds";
    // Checked second, so branches win if both lists are switched on; with neither on, the tab
    // stays null.
    if (shown(sc.stackScroll)) tab = "branches";
    json cells = json::array();
    // Goes through pointers to the two lists, which avoids copying them and puts backgrounds
    // before branches.
    for (const auto* list : {&sc.lstItemBG, &sc.lstItemStack})
        for (const auto& ref : *list) {
            const ItemControl* cell = ref.get();
            if (!cell) continue;
            // The lock is tested first, so "selected" and "owned" are told apart only for cells
            // that are not locked.
            const char* state = cell->stateItem() == ItemControl::StateItem::Lock ? "locked"
                                : cell->inUse()                                   ? "selected"
                                                                                  : "owned";
            cells.push_back(
                {{"name", ItemControl::KeyOf(cell->nameItem)},
                 {"kind", cell->type == ItemControl::Type::Stack ? "branch" : "background"},
                 {"index", cell->indexItem()},
                 {"state", state},
                 {"label", cell->txtState ? json(cell->txtState->text()) : json(nullptr)},
                 {"price", sc.GetCurPrice(cell->indexItem(), cell->type)}});
        }
    json popup = nullptr;
    // The popup is reported only while it is really visible; otherwise the key holds null.
    if (const game::PopupConfirm* p = sc.popBuy.get(); p && p->gameObject()->activeInHierarchy()) {
        auto textOf = [](const engine::Ref<engine::Text>& t) {
            return t && t->gameObject()->activeSelf() ? json(t->text()) : json(nullptr);
        };
        popup = {{"title", textOf(p->txtTitle)},
                 {"content", textOf(p->txtContent)},
                 {"price", textOf(p->txtPrice)},
                 {"use", textOf(p->txtUse)}};
    }
    return {{"tab", tab},
            {"background", sc.backgroundInUse()},
            {"branchStyle", sc.branchStyleInUse()},
            {"cells", std::move(cells)},
            {"popup", std::move(popup)}};
}

engine::Button* GameHost::ButtonField(std::string_view name) {
    // The controllers' own fields first: they are what the game presses.
    if (game::GameManager* gm = Cached(gm_)) {
        // Once the controller exists its field is the answer, even when empty: a null here does
        // not go on to the search by name at the end.
        if (name == "btnUndo") return gm->btnUndo.get();
        if (name == "btnAddStack") return gm->btnAddStack.get();
        if (name == "btnReset") return gm->btnReset.get();
        if (name == "btnX2Reward") return gm->btnX2Reward.get();
    }
    if (game::FogMode* fog = Cached(fog_); fog && name == "btnRemoveFog")
        return fog->btnRemoveFog.get();
    // This field is a game object and not a button, so the component has to be fetched from it.
    if (game::UIController* ui = Cached(ui_); ui && name == "btnContinue")
        return ButtonOn(ui->btnContinue.get());
    if (game::ShopController* sc = Cached(shop_); sc && sc->popBuy && name == "btnConfirm")
        return sc->popBuy->btnConfirm.get();
    // Takes the names no controller claims, and also the controllers' names while their controller
    // is absent.
    return game::FindGameButton(*engine_, name);
}

std::vector<std::string> GameHost::ButtonFieldNames() {
    std::vector<std::string> names;
    for (const game::NamedButton& nb : game::kButtons)
        if (ButtonField(nb.name)) names.push_back(nb.name);
    // Sorted, so the order of the button table does not show in the result.
    std::sort(names.begin(), names.end());
    return names;
}

engine::Button* GameHost::StackButton(int index) {
    game::GameManager* gm = Cached(gm_);
    // The range is checked while index is still signed; a negative one would turn into a huge
    // size_t. The number is a position in LstStack, while LevelBot passes BoardBranch::index, so
    // the two numberings must agree.
    if (!gm || index < 0 || index >= int(gm->LstStack().size())) return nullptr;
    return gm->LstStack()[size_t(index)]->btn.get();
}

json GameHost::Events() {
    json out = json::array();
    for (const std::string& e : headless_.app.analytics().RecentNames()) out.push_back(e);
    return out;
}

json GameHost::Sounds() {
    json out = json::array();
    // Without a sound controller the result is an empty array, not null.
    if (auto* sc = engine_->FindObjectOfType<game::SoundController>())
        for (const auto& p : sc->played()) {
            json entry = {{"name", p.name}, {"kind", KindName(p.kind)}, {"frame", p.frame}};
            // With the machine's sound: where in its output the sound starts.
            if (p.outputSeconds >= 0) entry["sound_at"] = p.outputSeconds;
            out.push_back(std::move(entry));
        }
    return out;
}

// Empties all four records at once: events, sounds, vibrations and log. A reader that remembers
// how far it got must start again from 0, as LevelBot does with eventsSeen_.
void GameHost::ClearRecords() {
    headless_.app.analytics().ClearRecent();
    if (auto* sc = engine_->FindObjectOfType<game::SoundController>()) sc->ClearPlayed();
    headless_.vibrator.Clear();
    headless_.log.Clear();
}

void GameHost::KeepNewestRecords(std::size_t keep) {
    // Events, sounds and buzzes keep their own latest few; the log is the
    // session's to bound.
    headless_.log.KeepNewest(keep);
}

void GameHost::FetchRemoteConfig() {
    game::AnalyticsController::Instance()->FetchRemoteConfig();
    // Waits as StepFrames does, so fetched values have arrived on return unless a test is holding
    // the fetch.
    if (!headless_.remote.held()) headless_.app.WaitIdle();
}

void GameHost::ShowRemoteData() {
    game::AnalyticsController::Instance()->ShowData();
}

json GameHost::Vibrations() {
    json out = json::array();
    for (const engine::sdk::VibrationRecord& v : headless_.vibrator.records())
        out.push_back({{"milliseconds", v.milliseconds}, {"time", v.time}});
    return out;
}

bool GameHost::Screenshot(const std::string&, std::string& error) {
    // The file name is ignored and the call fails every time; the text tells the user which build
    // can do it.
    error =
        "the headless game has no renderer; take screenshots with the desktop build "
        "(perch --screenshot FILE --frames N)";
    return false;
}
