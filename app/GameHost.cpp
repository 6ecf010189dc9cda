/*
 * Runs the game without a window and lets a caller drive it and read it back as JSON. The
 * constructor sets up the services, then the engine on top of them, then the game scene; after
 * that StepFrames moves the engine and the headless clock on together. The queries look the
 * controllers up in the scene anew on each call and keep no pointers to them, so a missing
 * controller gives a shorter answer, an empty one or null. Buttons are found by protocol name,
 * partly from controller fields and partly from a table of scene paths.
 */
#include "app/GameHost.h"

#include <algorithm>

#include "engine/core/Camera.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/anim/TweenControl.h"
#include "game/core/Bird.h"
#include "game/core/GameManager.h"
#include "game/core/Stack.h"
#include "game/modes/FogMode.h"
#include "game/modes/Tutorial.h"
#include "game/scenes/GameScene.h"
#include "game/services/AnalyticsController.h"
#include "game/services/SoundController.h"
#include "game/ui/UIController.h"

using nlohmann::json;

namespace {

// Buttons no controller holds as a field, by the name the protocol gives them.
struct ScenePathButton {
    // The key in State's buttons and the name ButtonField accepts.
    const char* name;
    // The object's place in the scene, as Engine::Find takes it; renaming an object along the path
    // makes the button come out as null.
    const char* path;
};
// State, ButtonField and ButtonFieldNames all loop over this table, so a row added here appears in
// all three.
constexpr ScenePathButton kSceneButtons[] = {
    {"btnSkip", "Canvas/MainPanel/BottomBar/BtnSkip"},
    {"btnSettings", "Canvas/MainPanel/TopBar/BtnSettings"},
    {"btnShop", "Canvas/MainPanel/TopBar/BtnShop"},
    {"btnCloseSettings", "Canvas/SettingPanel/Card/BtnClose"},
    {"btnDeveloper", "Canvas/SettingPanel/Card/BtnDeveloper"},
    {"btnCheat", "Canvas/DevMenu/Card/BtnCheat"},
    {"btnCloseDevMenu", "Canvas/DevMenu/Card/BtnClose"},
    {"btnCloseRate", "Canvas/RatePopup/Card/BtnClose"},
};

// An empty reference counts as not shown. The test covers the parents too: an active object under
// a hidden panel is not shown.
bool Shown(const engine::Ref<engine::GameObject>& o) {
    return o && o->activeInHierarchy();
}

// Passes null through, so the result of a failed lookup can be handed in directly.
engine::Button* ButtonOn(engine::GameObject* o) {
    return o ? o->GetComponent<engine::Button>() : nullptr;
}

// A power-up button as the player sees it: its stock label and advert badge.
json ButtonJson(engine::Button* b, engine::Text* label, engine::Image* ads) {
    // A missing button is null instead of an object. "active" and "pressable" are separate
    // answers, and a reader who wants to know whether a player could press it needs both.
    if (!b) return nullptr;
    json j = {{"active", b->gameObject()->activeInHierarchy()}, {"pressable", b->interactable()}};
    // Buttons without a label field of their own use the first text found among their children. A
    // hidden label is reported as null, not as its last text.
    if (!label) label = b->gameObject()->GetComponentInChildren<engine::Text>();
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
    return "play";
}

}  // namespace

// The table starts out with the headless services, and a data folder swaps in a preference store
// kept in files there; without one the headless store stays. The store and the levels folder must
// both be in place before LoadGameScene, so that the scene starts from them. The screen is made
// exactly the design size, which makes design units and pixels the same at the start.
GameHost::GameHost(const AppOptions& options) : headless_(options.seed) {
    engine::Services table = headless_.services();
    if (!options.dataDir.empty()) {
        filePrefs_ = std::make_unique<engine::JsonFilePreferenceStore>(
            engine::JsonFileStoreOptions{.folder = options.dataDir, .log = &headless_.log});
        table.prefs = filePrefs_.get();
    }
    if (!options.levelsDir.empty()) headless_.assets.levelsFolder(options.levelsDir);
    engine_ = std::make_unique<engine::Engine>(table);
    engine_->SetScreenSize(kDesignWidth, kDesignHeight);
    game::GameSceneOptions scene;
    scene.startLevel = options.level;
    game::LoadGameScene(*engine_, scene);
}

GameHost::~GameHost() {
    // The engine goes first, while the store it points to still exists, and the flush follows so
    // that anything written during the teardown is included.
    engine_.reset();
    FlushStore();
}

// Does nothing without a data folder, as there is no file store then.
void GameHost::FlushStore() {
    if (filePrefs_) filePrefs_->Flush();
}

// Each frame advances the engine and the clock by the same 1/60 s, without waiting for real time:
// 60 frames are one second to the game, however quickly they run. A count of zero or less does
// nothing.
void GameHost::StepFrames(int n) {
    constexpr double kFrame = 1.0 / 60.0;
    for (int i = 0; i < n; ++i) {
        engine_->Step(static_cast<float>(kFrame));
        headless_.clock.Advance(kFrame);
    }
}

// Scales design units to screen pixels, then lets the camera map them into the world. Without a
// camera it assumes 100 design units to a world unit, the origin in the middle and y upwards: on a
// 1080 x 1920 design, (640, 960) becomes (1, 0).
engine::Vec3 GameHost::DesignToWorld(float x, float y) {
    auto* cam = engine_->FindObjectOfType<engine::Camera>();
    const float px = x * float(engine_->screenWidth()) / kDesignWidth;
    const float py = y * float(engine_->screenHeight()) / kDesignHeight;
    if (cam) return cam->ScreenToWorldPoint({px, py});
    return {(x - kDesignWidth / 2.0f) / 100.0f, (kDesignHeight / 2.0f - y) / 100.0f, 0};
}

// The inverse of DesignToWorld, fallback included: there the world point (1, 0) comes back as
// (640, 960). The two must change together, or positions no longer survive the round trip.
engine::Vec2 GameHost::WorldToDesign(engine::Vec3 world) {
    auto* cam = engine_->FindObjectOfType<engine::Camera>();
    if (!cam)
        return {world.x * 100.0f + kDesignWidth / 2.0f, kDesignHeight / 2.0f - world.y * 100.0f};
    const engine::Vec2 p = cam->WorldToScreenPoint(world);
    return {p.x * kDesignWidth / float(engine_->screenWidth()),
            p.y * kDesignHeight / float(engine_->screenHeight())};
}

// A snapshot of the current frame that steps nothing. Without a GameManager only the frame and the
// time are given, so a reader must not count on the other keys.
json GameHost::State() {
    auto* gm = engine_->FindObjectOfType<game::GameManager>();
    auto* ui = engine_->FindObjectOfType<game::UIController>();
    auto* fog = engine_->FindObjectOfType<game::FogMode>();
    auto* tut = engine_->FindObjectOfType<game::Tutorial>();
    json s = {{"frame", engine_->time().frameCount}, {"time", engine_->time().time}};
    if (!gm) return s;
    s["level"] = gm->indexLevel();
    s["mode"] = gm->modePlay == game::ModePlay::Fog ? "Fog" : "Classic";
    s["finish"] = gm->finish();
    s["inputBlocked"] = ui ? ui->inputBlocked() : false;

    game::TweenControl* tc = game::TweenControl::GetInstance();
    // Birds in the air: flying a tween, or on a branch and not shown yet
    // (waiting for their entry flight).
    int flying = 0;
    // Counts a bird once however many tweens it has, hence the break. Hidden birds are skipped
    // here and the loop over the stacks counts those that sit on a branch, so no bird is counted
    // in both loops: two in flight and one waiting make 3.
    for (game::Bird* b : gm->PoolBird()) {
        if (!b->gameObject()->activeInHierarchy()) continue;
        for (const engine::Tween& t : tc->GetTweener(b->transform()))
            if (t.IsActive()) {
                ++flying;
                break;
            }
    }
    for (game::Stack* st : gm->LstStack())
        for (game::Bird* b : st->lstCurBird)
            if (!b->gameObject()->activeInHierarchy()) ++flying;
    s["flying"] = flying;

    json stacks = json::array();
    // Filled in when the loop meets the last chosen stack, but reported below only while a choice
    // is active, since LastStack alone does not say that there is one.
    int selectedStack = -1;
    for (game::Stack* st : gm->LstStack()) {
        json birds = json::array();
        for (game::Bird* b : st->lstCurBird)
            birds.push_back({{"type", b->type()}, {"fog", b->Fog() && b->Fog()->activeSelf()}});
        stacks.push_back({{"index", st->index},
                          {"active", st->gameObject()->activeInHierarchy()},
                          {"birds", std::move(birds)},
                          {"moving", st->isMoving()},
                          {"moveFinish", st->moveFinish},
                          {"pressable", st->btn && st->btn->interactable()}});
        if (gm->LastStack() == st) selectedStack = st->index;
    }
    s["stacks"] = std::move(stacks);
    s["selection"] = {{"choosed", gm->Choosed()},
                      {"stack", gm->Choosed() ? json(selectedStack) : json(nullptr)},
                      {"count", gm->Choosed() ? gm->tempBirdChoose.size() : 0}};
    s["history"] = gm->history.size();
    s["countMove"] = gm->countMove;
    s["numUndo"] = gm->numUndo();
    s["numAddStack"] = gm->numAddStack;
    s["numRemoveFog"] = fog ? fog->numRemoveFog : 0;
    // Read from the preference store, so this is the stored amount, with 0 when nothing has been
    // stored yet.
    s["coins"] = engine_->services().prefs->GetInt("coin", 0);

    // These two panels are looked up by their scene path, the others through fields. A panel that
    // is not found is reported as not shown.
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

    // A button from the path table always has a key, with null when it is not found. The keys
    // btnRemoveFog and btnContinue are left out altogether when their owner, or the continue
    // button itself, is missing.
    json buttons = json::object();
    buttons["btnUndo"] = ButtonJson(gm->btnUndo.get(), gm->txtNumUndo.get(), gm->imgAdsUndo.get());
    buttons["btnAddStack"] =
        ButtonJson(gm->btnAddStack.get(), gm->txtNumAdd.get(), gm->imgAdsAdd.get());
    buttons["btnReset"] = ButtonJson(gm->btnReset.get(), nullptr, nullptr);
    buttons["btnX2Reward"] = ButtonJson(gm->btnX2Reward.get(), nullptr, nullptr);
    if (fog)
        buttons["btnRemoveFog"] = ButtonJson(fog->btnRemoveFog.get(), fog->txtNumRemoveFog.get(),
                                             fog->imgAdsRemoveFog.get());
    if (ui && ui->btnContinue)
        buttons["btnContinue"] = ButtonJson(ButtonOn(ui->btnContinue.get()), nullptr, nullptr);
    for (const ScenePathButton& sb : kSceneButtons)
        buttons[sb.name] = ButtonJson(ButtonOn(engine_->Find(sb.path)), nullptr, nullptr);
    s["buttons"] = std::move(buttons);

    // A hidden text gives null, so that words left over in a closed panel are not taken for
    // something on screen.
    auto textOf = [](const engine::Ref<engine::Text>& t) {
        return t && t->gameObject()->activeInHierarchy() ? json(t->text()) : json(nullptr);
    };
    s["texts"] = {{"level", ui ? textOf(ui->level) : json(nullptr)},
                  {"tutorial", tut ? textOf(tut->txtTut) : json(nullptr)},
                  {"win", ui ? textOf(ui->txtWin) : json(nullptr)}};
    return s;
}

// Finds the button without looking at whether it is shown or interactable; the caller has to check
// that. A name whose controller is missing falls through to the path table and ends as null, just
// as an unknown name does.
engine::Button* GameHost::ButtonField(std::string_view name) {
    auto* gm = engine_->FindObjectOfType<game::GameManager>();
    auto* ui = engine_->FindObjectOfType<game::UIController>();
    auto* fog = engine_->FindObjectOfType<game::FogMode>();
    if (gm) {
        if (name == "btnUndo") return gm->btnUndo.get();
        if (name == "btnAddStack") return gm->btnAddStack.get();
        if (name == "btnReset") return gm->btnReset.get();
        if (name == "btnX2Reward") return gm->btnX2Reward.get();
    }
    if (fog && name == "btnRemoveFog") return fog->btnRemoveFog.get();
    if (ui && name == "btnContinue") return ButtonOn(ui->btnContinue.get());
    for (const ScenePathButton& sb : kSceneButtons)
        if (name == sb.name) return ButtonOn(engine_->Find(sb.path));
    return nullptr;
}

std::vector<std::string> GameHost::ButtonFieldNames() {
    // These names repeat the comparisons in ButtonField. A new button held by a controller has to
    // be added to both, and to State to be reported there.
    std::vector<std::string> names = {"btnUndo",     "btnAddStack",  "btnReset",
                                      "btnX2Reward", "btnRemoveFog", "btnContinue"};
    for (const ScenePathButton& sb : kSceneButtons) names.push_back(sb.name);
    // Keeps only the names that resolve right now, so the list can differ from one scene state to
    // another.
    std::erase_if(names, [&](const std::string& n) { return ButtonField(n) == nullptr; });
    std::sort(names.begin(), names.end());
    return names;
}

// The index is the position in the GameManager's list, not the `index` field that State reports
// for a stack. Negative values are refused before the cast, which would turn them into huge
// positions. A stack without a button gives null.
engine::Button* GameHost::StackButton(int index) {
    auto* gm = engine_->FindObjectOfType<game::GameManager>();
    if (!gm || index < 0 || index >= int(gm->LstStack().size())) return nullptr;
    return gm->LstStack()[size_t(index)]->btn.get();
}

// Copies the events the controller holds without clearing them, so a later call can return the
// same ones again.
json GameHost::Events() {
    json out = json::array();
    if (auto* a = engine_->FindObjectOfType<game::AnalyticsController>())
        for (const std::string& e : a->events()) out.push_back(e);
    return out;
}

// Like Events, leaves the controller's record in place; each entry carries its frame, which lets a
// reader tell new sounds from those already seen.
json GameHost::Sounds() {
    json out = json::array();
    if (auto* sc = engine_->FindObjectOfType<game::SoundController>())
        for (const auto& p : sc->played())
            out.push_back({{"name", p.name}, {"kind", KindName(p.kind)}, {"frame", p.frame}});
    return out;
}

json GameHost::Vibrations() {
    return json::array();
}

// Waits at most 600 frames, 10 seconds of game time, for the continue button and taps it once it
// is both shown and interactable. It returns straight after the tap without stepping, so the
// frames in which the game reacts are the caller's to run. False means that there is no
// GameManager or that the button never became ready; by then the game has moved on in the second
// case.
bool GameHost::ContinueAfterWin() {
    auto* gm = engine_->FindObjectOfType<game::GameManager>();
    auto* ui = engine_->FindObjectOfType<game::UIController>();
    if (!gm) return false;
    // The win panel's continue button appears a few seconds after the panel.
    for (int i = 0; i < 60 * 10; ++i) {
        engine::Button* cont = ui ? ButtonOn(ui->btnContinue.get()) : nullptr;
        if (cont && cont->gameObject()->activeInHierarchy() && cont->interactable()) {
            // Taps the middle of the button through the event system, the way a pointer would
            // arrive, instead of calling Press on it. The centre is in the button's own space and
            // has to be transformed first.
            const engine::Rect r = cont->transform()->rect();
            engine_->eventSystem().Tap(cont->transform()->TransformPoint(engine::Vec3(r.center())));
            return true;
        }
        if (ui && Shown(ui->ratePop)) {
            // The rating prompt stands where the win panel would: decline it.
            if (engine::Button* close = ButtonField("btnCloseRate")) {
                // The loop carries on after this, so the prompt is declined again on the next
                // frame if it is still shown.
                close->Press();
            }
        }
        StepFrames(1);
    }
    return false;
}

// Fails on every call and leaves the reason in `error`; the file name is not used.
bool GameHost::Screenshot(const std::string&, std::string& error) {
    error =
        "the headless game has no renderer; take screenshots with the desktop build "
        "(perch --screenshot FILE --frames N)";
    return false;
}
