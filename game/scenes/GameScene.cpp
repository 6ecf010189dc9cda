#include "game/scenes/GameScene.h"

#include <string>
#include <string_view>

#include "engine/audio/AudioSource.h"
#include "engine/audio/IAudioDevice.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/ScreenFit.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/art/SoundArt.h"
#include "game/core/CameraController.h"
#include "game/core/GameManager.h"
#include "game/modes/FogMode.h"
#include "game/modes/Tutorial.h"
#include "game/scenes/BirdSkeleton.h"
#include "game/scenes/BirdTemplate.h"
#include "game/scenes/GameSceneParts.h"
#include "game/services/AdManager.h"
#include "game/services/AnalyticsController.h"
#include "game/services/ReviewController.h"
#include "game/services/SoundController.h"
#include "game/services/Vibrate.h"
#include "game/ui/RandomReward.h"
#include "game/ui/ScreenEdges.h"
#include "game/ui/ShopController.h"
#include "game/ui/UIController.h"

// Designated initialisers leave the other fields at their defaults on purpose.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace game {

namespace parts {
namespace {

engine::Camera* BuildCamera(Builder& b, engine::Scene& scene) {
    GameObject* camObj = b.engine.CreateObject("Main Camera", scene);
    auto* cam = camObj->AddComponent<engine::Camera>();
    camObj->transform()->localPosition({0, 0, -cam->distance()});
    camObj->AddComponent<CameraController>()->cam = cam;
    return cam;
}

// The sound controller with its music source and the game's clips.
void BuildSound(Builder& b, Transform* controllers) {
    GameObject* node = b.Node("SoundController", controllers);
    auto* sound = node->AddComponent<SoundController>();
    sound->MainTheme =
        b.Node("MainTheme", node->transform())->AddComponent<engine::audio::AudioSource>();
    const art::GameSounds& clips = art::GameSoundClips();
    sound->music = RandomList<engine::audio::ClipRef>(clips.music);
    sound->sfx = clips.sfx;
    // Only a device that is heard needs the samples.
    if (engine::audio::IAudioDevice* audio = b.engine.services().audio; audio && audio->audible())
        art::RenderSoundsInBackground();
}

}  // namespace

// The scene-wide controllers, each on an object of its own (tweens are filed by node).
void BuildControllers(Parts& p, engine::Scene& scene) {
    Builder& b = p.b;
    GameObject* controllers = b.engine.CreateObject("Controllers", scene);
    p.controllers = controllers->transform();
    p.gm = b.Node("GameManager", p.controllers)->AddComponent<GameManager>();
    p.ui = b.Node("UIController", p.controllers)->AddComponent<UIController>();
    p.fog = b.Node("FogMode", p.controllers)->AddComponent<FogMode>();
    p.tut = b.Node("Tutorial", p.controllers)->AddComponent<Tutorial>();
    p.shop = b.Node("ShopController", p.controllers)->AddComponent<ShopController>();
    BuildSound(b, p.controllers);
    p.ui->vibrate = b.Node("Vibrate", p.controllers)->AddComponent<Vibrate>();
    p.offer = b.Node("RandomReward", p.controllers)->AddComponent<RandomReward>();
    b.Node("ReviewController", p.controllers)->AddComponent<ReviewController>();
    if (!AdManager::instance) b.engine.CreateObject("AdManager", scene)->AddComponent<AdManager>();
    // Kept across scene loads, as the ad service is: a root object of its own.
    if (!AnalyticsController::instance)
        b.engine.CreateObject("AnalyticsController", scene)->AddComponent<AnalyticsController>();

    GameManager* gm = p.gm;
    gm->_coinReward = p.options.coinReward;
    gm->_coinWatchAds = p.options.coinWatchAds;
    gm->_adsHint = p.options.adsHint;
    gm->_adsSkip = p.options.adsSkip;
    gm->maxBird = 4;
}

// The canvas: the design screen in UI units, scaled to world units.
void BuildCanvas(Parts& p, engine::Scene& scene) {
    GameObject* canvasObj = p.b.engine.CreateObject(paths::kCanvas, scene);
    canvasObj->AddComponent<engine::Canvas>();
    p.canvas = canvasObj->transform();
    p.canvas->sizeDelta(kScreen);
    const float worldScale = 1.0f / engine::DesignScreen::kUnitsPerWorldUnit;
    p.canvas->localScale({worldScale, worldScale, 1});
}

// The input block: above everything when shown.
void BuildInputBlock(Parts& p) {
    GameObject* block = p.b.Backdrop("InputBlock", p.canvas);
    p.b.AddImage(block, "", true)->color(Color{0, 0, 0, 0});
    block->SetActive(false);
    p.ui->blockInput = block;
}

// The screen fit of the canvas: the bars (and the balance box over the top
// one) kept at the edges of every phone shape.
void BuildScreenEdges(Parts& p) {
    auto* edges = p.canvas->gameObject()->AddComponent<ScreenEdges>();
    edges->cam = p.camera;
    edges->Pin(p.topBar, true);
    edges->Pin(p.boxCoin, true);
    edges->Pin(p.bottomBar, false);
    for (engine::Transform* dim : p.b.dims) edges->Cover(dim);
    edges->Cover(p.ui->blockInput->transform());
}

// Templates, never shown themselves.
void BuildTemplates(Parts& p) {
    GameObject* templates = p.b.Node("Templates", p.canvas);
    templates->SetActive(false);
    p.gm->birdTemplate =
        BuildBirdTemplate(p.b.engine, templates->transform(),
                          p.options.birdSkeleton ? p.options.birdSkeleton : PlainBirdSkeleton());
}

}  // namespace parts

using namespace parts;

std::string StackPath(int index) {
    return std::string(index % 2 == 0 ? paths::kBoxLeft : paths::kBoxRight) + "/Stack_" +
           std::to_string(index);
}

// The parts in draw order: each is drawn over the ones before it.
void BuildGameScene(engine::Scene& scene, const GameSceneOptions& options) {
    engine::Engine& engine = scene.engine();
    // Every button of the screens clicks and buzzes before it acts.
    Builder b{engine, [e = &engine] {
                  SoundController::Instance()->OnClickButton();
                  if (Vibrate* v = e->FindObjectOfType<Vibrate>()) v->OnVibration();
              }};
    if (options.startLevel && engine.services().prefs)
        engine.services().prefs->SetInt(GameManager::kKeyLevel, *options.startLevel);

    Parts p{.b = b, .options = options};
    p.camera = BuildCamera(b, scene);
    BuildControllers(p, scene);
    BuildCanvas(p, scene);
    BuildBackground(p);
    BuildBoard(p);
    BuildWind(p);
    BuildMainPanel(p);
    // Guidance points at the board and the bars: every panel is drawn over it.
    BuildTutorial(p);
    BuildSettingPanel(p);
    BuildDevMenu(p);
    BuildWinPanel(p);
    BuildWinEffect(p);
    BuildShopPanel(p);
    BuildPopupConfirm(p);
    BuildCoinBox(p);
    BuildCoinsFly(p);
    BuildRatePopup(p);
    BuildNoInternet(p);
    BuildLoading(p);
    BuildInputBlock(p);
    BuildNewerVersionNotice(p);
    BuildTemplates(p);
    BuildScreenEdges(p);
}

engine::Button* FindGameButton(engine::Engine& engine, std::string_view name) {
    for (const NamedButton& b : kButtons) {
        if (name != b.name) continue;
        GameObject* go = engine.Find(b.path);
        return go ? go->GetComponent<Button>() : nullptr;
    }
    return nullptr;
}

engine::Scene& LoadGameScene(engine::Engine& engine, const GameSceneOptions& options) {
    return engine.LoadScene(kGameSceneName,
                            [&options](engine::Scene& scene) { BuildGameScene(scene, options); });
}

}  // namespace game
