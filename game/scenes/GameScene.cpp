#include "game/scenes/GameScene.h"

#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/IAudioDevice.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/ScreenFit.h"
#include "engine/core/Transform.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/art/SoundArt.h"
#include "game/core/AnimBGController.h"
#include "game/core/Bird.h"
#include "game/core/CameraController.h"
#include "game/core/GameManager.h"
#include "game/core/Stack.h"
#include "game/modes/FogMode.h"
#include "game/modes/Tutorial.h"
#include "game/scenes/BirdSkeleton.h"
#include "game/scenes/BirdTemplate.h"
#include "game/scenes/SceneBuilder.h"
#include "game/scenes/SpriteNames.h"
#include "game/services/AdManager.h"
#include "game/services/AnalyticsController.h"
#include "game/services/ReviewController.h"
#include "game/services/ShopController.h"
#include "game/services/SoundController.h"
#include "game/services/Vibrate.h"
#include "game/ui/AnimCountTxt.h"
#include "game/ui/BackgroundMotion.h"
#include "game/ui/BranchRoots.h"
#include "game/ui/ButtonRow.h"
#include "game/ui/CoinLabel.h"
#include "game/ui/CoinsFly.h"
#include "game/ui/GameLoadingBar.h"
#include "game/ui/HandPulse.h"
#include "game/ui/ItemControl.h"
#include "game/ui/PopupConfirm.h"
#include "game/ui/RandomReward.h"
#include "game/ui/ScreenEdges.h"
#include "game/ui/UIController.h"
#include "game/ui/WindGust.h"

// Designated initialisers leave the other fields at their defaults on purpose.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace game {

using engine::Button;
using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::Ref;
using engine::Text;
using engine::Transform;
using engine::Vec2;
using engine::Vec3;

namespace {

constexpr int kBranches = 12;
constexpr Vec2 kBoardSize{1080, 1280};  // y 420 to 1700 from the bottom
constexpr float kBoardY = 100;
constexpr Vec2 kColumnSize{450, 1280};
constexpr float kColumnX = 315;
constexpr Vec2 kBranchSize{430, 160};
constexpr float kColumnSpacing = 50;  // between branch rows on boards of ten or more
constexpr Vec2 kPerchSize{100, 160};
constexpr float kPerchSpacing = 10;
constexpr int kFlyingCoins = 10;
constexpr float kCoinBurstRadius = 1.5f;  // world units around the win panel's coin
// The outermost perch stands this far in from the branch's root at the screen
// edge, so that a 150-unit bird there keeps clear of the edge; the innermost
// bird still stands on the twig's tip.
constexpr float kPerchInset = 20;
constexpr Vec3 kPoolPosition{700, 1050, 0};  // above the top right corner, off the screen
constexpr float kTopBarY = 870;              // y 1760 to 1900
constexpr float kTopBandAbove = 400;
constexpr float kBottomBarY = -750;  // y 80 to 340
constexpr float kRoundButton = 170;
constexpr float kRoundButtonSpacing = 20;
// The top bar, x from the middle: settings at -450 (120 wide), the label
// between -220 and 220, the shop, the coin and its balance, which stops short
// of the screen's edge so that a bold last digit is never cut.
constexpr float kLevelLabelWidth = 440;
constexpr float kShopX = 285;  // 110 wide
constexpr float kCoinX = 384;
constexpr float kCoinTextWidth = 100;
constexpr float kCoinTextX = 474;  // from 424 to 524
// The settings card and its row of round buttons (three switches and the
// store page), from the card's middle.
constexpr Vec2 kSettingCard{960, 760};
constexpr float kSwitchY = 70;
constexpr float kSwitchSpacing = 230;
// The captions under the row: a gap between them, and a size at which the
// longest ("VIBRATION") fits its width.
constexpr Vec2 kCaption{kSwitchSpacing - 8, 70};
constexpr float kCaptionFont = 35;
constexpr float SwitchX(int column) {
    return (float(column) - 1.5f) * kSwitchSpacing;
}
// The win panel's offer steps to the next multiple this often.
constexpr float kOfferStepTime = 0.5f;
// Shop prices in coins, in the shop's order, for a reward of 20 coins a level:
// the cheapest within reach after about ten levels, the dearest after about a
// hundred. Background 6 and branch style 1 are the player's from the start.
constexpr std::array<int, 6> kPricesBG = {300, 600, 1000, 1500, 2000, 200};
constexpr std::array<int, 6> kPricesStack = {200, 200, 400, 700, 1100, 1600};
constexpr Vec2 kShopCard{1000, 1500};
constexpr float kShopCardY = -60;
constexpr Vec2 kShopCell{440, 360};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kDimColor{0, 0, 0, 0.45f};
// The tip of the hand sprite's pointing finger, as a share of its rectangle.
constexpr Vec2 kHandFingertip{0.18f, 0.73f};
// The hand on a button points up into it.
constexpr float kHandOnButtonAngle = -20;
// How far a streak of the fog's wind travels across its branch.
constexpr float kWindTravel = 620;

struct PowerUp {
    Button* button = nullptr;
    Text* stock = nullptr;
    Image* ads = nullptr;
};

// A round button of the bottom bar: icon, stock badge and advert badge.
template <class F>
PowerUp RoundButton(Builder& b, const std::string& name, Transform* bar, float x,
                    std::string_view icon, bool withStock, F action) {
    PowerUp p;
    p.button = b.ButtonNode(name, bar, sprites::kButtonRound, {kRoundButton, kRoundButton},
                            {x, 0, 0}, std::move(action));
    Transform* t = p.button->transform();
    b.ImageNode("Icon", t, icon, {100, 100});
    if (withStock) {
        Image* badge = b.ImageNode("Badge", t, sprites::kBadge, {64, 64}, {60, 60, 0});
        p.stock =
            b.Label("Text", badge->transform(), "0", {64, 64}, {}, 36, Color{1, 1, 1, 1}, true);
        p.ads = b.ImageNode("Ads", t, sprites::kAds, {64, 64}, {60, 60, 0});
        p.ads->gameObject()->SetActive(false);
    }
    return p;
}

using Drifter = BackgroundMotion::Drifter;

// One sprite of a moving layer: its size, where it starts, how it moves.
struct LayerSprite {
    std::string_view sprite;
    Vec2 size;
    Vec2 at;
    Drifter motion;
    float alpha = 1;
};

// The moving layer of background `index` (the shop's order): drifting clouds
// on the meadow, far birds at sunset, falling leaves in the forest, twinkling
// stars at night, gulls and waves by the sea, slow clouds in the spring sky.
std::vector<LayerSprite> LayerOf(int index) {
    auto drift = [](float vx, float bob, float freq, float phase) {
        return Drifter{.velocity = {vx, 0}, .bob = bob, .frequency = freq, .phase = phase};
    };
    switch (index) {
        case 0:
            return {{sprites::kLayerCloud, {300, 150}, {-420, 640}, drift(14, 0, 0, 0), 0.9f},
                    {sprites::kLayerCloud, {220, 110}, {330, 480}, drift(10, 0, 0, 0), 0.8f},
                    {sprites::kLayerCloud, {260, 130}, {60, 860}, drift(18, 0, 0, 0), 0.85f}};
        case 1:
            return {{sprites::kLayerFarBird, {64, 32}, {-300, 520}, drift(22, 10, 0.5f, 0)},
                    {sprites::kLayerFarBird, {48, 24}, {-220, 580}, drift(22, 8, 0.5f, 0.3f)},
                    {sprites::kLayerFarBird, {56, 28}, {260, 700}, drift(16, 10, 0.4f, 0.6f)}};
        case 2: {
            std::vector<LayerSprite> leaves;
            for (int i = 0; i < 7; ++i) {
                const float f = float(i);
                leaves.push_back({sprites::kLayerLeaf,
                                  {44, 44},
                                  {-600 + f * 190, 1100 - f * 330},
                                  Drifter{.velocity = {8, -(38 + f * 5)},
                                          .sway = 46,
                                          .frequency = 0.18f + f * 0.02f,
                                          .phase = f * 0.37f,
                                          .spin = i % 2 == 0 ? 40.0f : -30.0f}});
            }
            return leaves;
        }
        case 3: {
            std::vector<LayerSprite> stars;
            for (int i = 0; i < 12; ++i) {
                const float f = float(i);
                const float size = 30 + std::fmod(f * 13, 24.0f);
                stars.push_back(
                    {sprites::kLayerStar,
                     {size, size},
                     {-650 + std::fmod(f * 397, 1300.0f), 260 + std::fmod(f * 271, 900.0f)},
                     Drifter{.frequency = 0.25f + std::fmod(f * 0.07f, 0.3f),
                             .phase = f * 0.29f,
                             .twinkle = 0.75f}});
            }
            return stars;
        }
        case 4: {
            std::vector<LayerSprite> sea = {
                {sprites::kLayerGull, {80, 40}, {-360, 560}, drift(26, 14, 0.35f, 0)},
                {sprites::kLayerGull, {60, 30}, {200, 700}, drift(20, 10, 0.3f, 0.5f)}};
            for (int i = 0; i < 6; ++i) {
                const float f = float(i);
                sea.push_back({sprites::kLayerWave,
                               {360, 40},
                               {-720 + f * 260, -440 - f * 40},
                               drift(i % 2 == 0 ? 12.0f : -9.0f, 3, 0.2f, f * 0.3f),
                               0.8f});
            }
            return sea;
        }
        default:
            return {{sprites::kLayerCloud, {240, 120}, {-150, 760}, drift(8, 0, 0, 0), 0.8f},
                    {sprites::kLayerCloud, {180, 90}, {420, 560}, drift(6, 0, 0, 0), 0.7f},
                    {sprites::kLayerPetal,
                     {30, 30},
                     {-380, 900},
                     Drifter{.velocity = {14, -30}, .sway = 40, .frequency = 0.2f, .spin = 35}},
                    {sprites::kLayerPetal,
                     {24, 24},
                     {300, 300},
                     Drifter{.velocity = {10, -26},
                             .sway = 30,
                             .frequency = 0.16f,
                             .phase = 0.5f,
                             .spin = -30}}};
    }
}

GameObject* Card(Builder& b, Transform* panel, Vec2 size) {
    GameObject* dim = b.Backdrop("Dim", panel);
    b.AddImage(dim, sprites::kDim, true)->color(kDimColor);
    GameObject* card = b.Node("Card", panel, size);
    b.AddImage(card, sprites::kPanel, true);
    return card;
}

// What the builders of the screen's parts share: the scene's controllers and
// the canvas they build on.
struct Parts {
    Builder& b;
    const GameSceneOptions& options;
    Transform* controllers = nullptr;
    Transform* canvas = nullptr;
    GameManager* gm = nullptr;
    UIController* ui = nullptr;
    FogMode* fog = nullptr;
    Tutorial* tut = nullptr;
    ShopController* shop = nullptr;
    RandomReward* offer = nullptr;
    // What the screen fit keeps at the screen's edges.
    Transform* topBar = nullptr;
    Transform* bottomBar = nullptr;
    Transform* boxCoin = nullptr;
    engine::Camera* camera = nullptr;
};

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

// The background picture and each background's moving layer, over the
// picture and under the board; the shop shows the one of the background in use.
void BuildBackground(Parts& p) {
    Builder& b = p.b;
    Image* background = b.AddImage(b.Backdrop("Background", p.canvas), sprites::kBackgroundDefault);
    p.shop->curBG = background;
    auto* animBG = b.Node("AnimBGController", p.controllers)->AddComponent<AnimBGController>();
    for (int i = 0; i < int(sprites::kBackgrounds.size()); ++i) {
        GameObject* layer =
            b.Node("AnimBG_" + std::to_string(i + 1), background->transform(), kBackdrop);
        auto* motion = layer->AddComponent<BackgroundMotion>();
        motion->area = kBackdrop;
        int n = 0;
        for (const LayerSprite& l : LayerOf(i)) {
            Image* img = b.ImageNode("Sprite_" + std::to_string(n++), layer->transform(), l.sprite,
                                     l.size, {l.at.x, l.at.y, 0});
            img->color(Color{1, 1, 1, l.alpha});
            Drifter d = l.motion;
            d.object = img->gameObject();
            motion->Add(d, l.at);
        }
        layer->SetActive(i == int(sprites::kBackgrounds.size()) - 1);
        animBG->lstAnimBG.push_back(layer);
    }
}

// Past the design screen's sides the branches reach on to the edge of the
// widest screen, drawn under the branches and the birds.
void BuildBranchRoots(Parts& p, Transform* board) {
    Builder& b = p.b;
    GameObject* node = b.Node("BranchRoots", board, kBoardSize);
    node->transform()->SetAsFirstSibling();
    auto* roots = node->AddComponent<BranchRoots>();
    roots->length = (kBackdrop.x - kScreen.x) / 2;
    for (size_t i = 0; i < p.gm->lstStack.size(); ++i) {
        Image* root = b.ImageNode("Root_" + std::to_string(i), node->transform(),
                                  sprites::kBranchDefault, kBranchSize);
        root->type(Image::Type::Filled);
        root->fillMethod(Image::FillMethod::Horizontal);
        roots->stacks.emplace_back(p.gm->lstStack[i]);
        roots->roots.emplace_back(root);
    }
}

// The board: two columns of branches, the pool above the top right corner.
void BuildBoard(Parts& p) {
    Builder& b = p.b;
    GameManager* gm = p.gm;
    GameObject* board = b.Node("Board", p.canvas, kBoardSize, {0, kBoardY, 0});
    engine::GridLayoutGroup* columns[2];
    for (int side = 0; side < 2; ++side) {
        GameObject* col = b.Node(side == 0 ? "BoxLeft" : "BoxRight", board->transform(),
                                 kColumnSize, {side == 0 ? -kColumnX : kColumnX, 0, 0});
        auto* grid = col->AddComponent<engine::GridLayoutGroup>();
        grid->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
        grid->constraintCount = 1;
        grid->childAlignment = {side == 0 ? 0.0f : 1.0f, 0.5f};
        grid->cellSize(kBranchSize);
        grid->spacing({0, kColumnSpacing});
        columns[side] = grid;
    }
    gm->boxLeft = columns[0];
    gm->boxRight = columns[1];
    for (int i = 0; i < kBranches; ++i) {
        const bool left = i % 2 == 0;
        GameObject* go =
            b.Node("Stack_" + std::to_string(i), columns[left ? 0 : 1]->transform(), kBranchSize);
        if (left) go->tag(Stack::kTagLeft);
        // The right column grows from the right edge: the branch is mirrored.
        if (!left) go->transform()->localScale({-1, 1, 1});
        b.AddImage(go, sprites::kBranchDefault, true);
        auto* btn = go->AddComponent<Button>();
        auto* perches = go->AddComponent<engine::GridLayoutGroup>();
        perches->constraint = engine::GridLayoutGroup::Constraint::FixedRowCount;
        perches->constraintCount = 1;
        perches->childAlignment = {0.0f, 0.5f};
        perches->padding.left = kPerchInset;
        for (int k = 0; k < 4; ++k)
            b.Node("Slot_" + std::to_string(k), go->transform(), kPerchSize);
        perches->cellSize(kPerchSize);
        perches->spacing({kPerchSpacing, 0});
        auto* stack = go->AddComponent<Stack>();
        Ref<Stack> ref(stack);
        btn->onClick().AddPersistentListener([ref] {
            if (Stack* s = ref.get()) s->OnClickStack();
        });
        gm->lstStack.push_back(stack);
    }
    gm->boxPoolBird =
        b.Node("PoolBird", board->transform(), {100, 100}, kPoolPosition)->AddComponent<Stack>();
    BuildBranchRoots(p, board->transform());
}

// The wind of each branch, drawn over the board: hidden until the fog mode
// blows it. Its streaks lie on a flat child: the fog mode turns the effect
// itself to face its branch's side.
void BuildWind(Parts& p) {
    Builder& b = p.b;
    GameObject* box = b.Node("BoxWind", p.canvas, kBoardSize, {0, kBoardY, 0});
    p.fog->boxWind = box->transform();
    struct StreakSpec {
        float x, y, delay, life, alpha, length;
    };
    // From the middle of the board outwards, over the birds of the branch one unit below.
    constexpr StreakSpec kStreaks[] = {
        {-60, -60, 0.00f, 1.2f, 1.0f, 300},   {-140, -130, 0.10f, 1.3f, 0.9f, 240},
        {-20, -175, 0.30f, 1.2f, 0.95f, 280}, {-120, -95, 0.50f, 1.2f, 0.85f, 220},
        {-40, -150, 0.70f, 1.1f, 0.9f, 260},  {-100, -40, 0.85f, 1.0f, 0.8f, 200},
        {-70, -115, 1.00f, 0.95f, 0.8f, 240}};
    for (int i = 0; i < kBranches; ++i) {
        GameObject* fx = b.Node("Wind_" + std::to_string(i), box->transform(), {600, 200});
        GameObject* flat = b.Node("Gust", fx->transform(), {600, 200});
        flat->transform()->localEulerAngles({90, 0, 0});
        auto* gust = fx->AddComponent<WindGust>();
        gust->travel = kWindTravel;
        int n = 0;
        for (const StreakSpec& st : kStreaks) {
            Image* streak = b.ImageNode("Streak_" + std::to_string(n++), flat->transform(),
                                        sprites::kWind, {st.length, 48}, {st.x, st.y, 0});
            gust->streaks.push_back({.graphic = streak,
                                     .from = {st.x, st.y},
                                     .delay = st.delay,
                                     .life = st.life,
                                     .alpha = st.alpha});
        }
        fx->SetActive(false);
    }
}

// The top bar: settings at the left; the level label in the middle, clear of
// both sides for "LEVEL 999"; the shop, then the coin balance at the right.
void BuildTopBar(Parts& p, Transform* mainPanel) {
    Builder& b = p.b;
    GameObject* top = b.Node("TopBar", mainPanel, {1080, 140}, {0, kTopBarY, 0});
    p.topBar = top->transform();
    // The bar's pale band reaches up past the top of the tallest screen.
    b.ImageNode("Band", top->transform(), sprites::kTopBar, {kBackdrop.x, 140 + kTopBandAbove},
                {0, kTopBandAbove / 2, 0});
    p.ui->level = b.Label("TxtLevel", top->transform(), "LEVEL 1", {kLevelLabelWidth, 100}, {}, 64,
                          kInk, true);
    b.ImageNode("Coin", top->transform(), sprites::kCoin, {72, 72}, {kCoinX, 0, 0});
    Text* coins = b.Label("TxtCoin", top->transform(), "0", {kCoinTextWidth, 80},
                          {kCoinTextX, 0, 0}, 48, kInk, true);
    coins->alignment(Text::Align::Left);
    coins->gameObject()->AddComponent<CoinLabel>();
    Ref<UIController> uiRef(p.ui);
    Ref<ShopController> shopRef(p.shop);
    Button* btnSettings = b.ButtonNode("BtnSettings", top->transform(), sprites::kButtonRound,
                                       {120, 120}, {-450, 0, 0}, [uiRef] {
                                           if (uiRef) uiRef->OpenSetting();
                                       });
    b.ImageNode("Icon", btnSettings->transform(), sprites::kIconSettings, {80, 80});
    // The shop opens with the balance box over the bar, where a purchase counts down.
    Button* btnShop = b.ButtonNode("BtnShop", top->transform(), sprites::kButtonRound, {110, 110},
                                   {kShopX, 0, 0}, [uiRef, shopRef] {
                                       if (shopRef) shopRef->OpenShop();
                                       if (uiRef) uiRef->ActiveBoxCoin(true);
                                   });
    b.ImageNode("Icon", btnShop->transform(), sprites::kIconShop, {72, 72});
    p.ui->btnShop = btnShop->gameObject();
}
// The bottom bar: the power-up buttons in one centred row; remove-fog joins
// it in fog levels.
void BuildBottomBar(Parts& p, Transform* mainPanel) {
    Builder& b = p.b;
    GameManager* gm = p.gm;
    Ref<GameManager> gmRef(gm);
    GameObject* bar = b.Node("BottomBar", mainPanel, {1080, 260}, {0, kBottomBarY, 0});
    p.bottomBar = bar->transform();
    // In a fixed order, whatever the tutorial does to their order of drawing.
    auto* row = bar->AddComponent<ButtonRow>();
    row->cellWidth = kRoundButton;
    row->spacing = kRoundButtonSpacing;
    PowerUp undo =
        RoundButton(b, "BtnUndo", bar->transform(), -380, sprites::kIconUndo, true, [gmRef] {
            if (gmRef) gmRef->OnClickUndo();
        });
    PowerUp add = RoundButton(b, "BtnAddStack", bar->transform(), -190, sprites::kIconAddBranch,
                              true, [gmRef] {
                                  if (gmRef) gmRef->OnClickAddStack();
                              });
    Ref<FogMode> fogRef(p.fog);
    PowerUp removeFog = RoundButton(b, "BtnRemoveFog", bar->transform(), 0, sprites::kIconRemoveFog,
                                    true, [fogRef] {
                                        if (fogRef) fogRef->OnClickRemoveFog();
                                    });
    PowerUp reset =
        RoundButton(b, "BtnReset", bar->transform(), 190, sprites::kIconRestart, false, [gmRef] {
            if (gmRef) gmRef->OnResetLevel();
        });
    PowerUp skip =
        RoundButton(b, "BtnSkip", bar->transform(), 380, sprites::kIconSkip, false, [gmRef] {
            if (gmRef) gmRef->OnClickSkipLevel();
        });
    for (const PowerUp* u : {&undo, &add, &removeFog, &reset, &skip})
        row->cells.emplace_back(u->button->transform());
    gm->btnUndo = undo.button;
    gm->txtNumUndo = undo.stock;
    gm->imgAdsUndo = undo.ads;
    gm->btnAddStack = add.button;
    gm->txtNumAdd = add.stock;
    gm->imgAdsAdd = add.ads;
    gm->btnReset = reset.button;
    p.fog->btnRemoveFog = removeFog.button;
    p.fog->txtNumRemoveFog = removeFog.stock;
    p.fog->imgAdsFog = removeFog.ads;
    removeFog.button->gameObject()->SetActive(false);
}

// The main panel over the board: the top bar and the bottom bar.
void BuildMainPanel(Parts& p) {
    GameObject* mainPanel = p.b.FullScreen("MainPanel", p.canvas);
    p.ui->mainPanel = mainPanel;
    BuildTopBar(p, mainPanel->transform());
    BuildBottomBar(p, mainPanel->transform());
}

// A switch of the settings: a round button with its "on" and "off" looks.
template <class F>
void SettingSwitch(Parts& p, Transform* card, const std::string& name, float x, std::string_view on,
                   std::string_view off, const char* label, Ref<GameObject>& onLook,
                   Ref<GameObject>& offLook, F action) {
    Builder& b = p.b;
    Button* btn = b.ButtonNode(name, card, sprites::kButtonRound, {kRoundButton, kRoundButton},
                               {x, kSwitchY, 0}, std::move(action));
    onLook = b.ImageNode("On", btn->transform(), on, {100, 100})->gameObject();
    offLook = b.ImageNode("Off", btn->transform(), off, {100, 100})->gameObject();
    offLook->SetActive(false);
    b.Label("Label", card, label, kCaption, {x, kSwitchY - 130, 0}, kCaptionFont, kInk, true);
}

// The settings card: the music, sound and vibration switches, the store
// page, close; its developer's button (a developer's start only) opens the
// level jump.
void BuildSettingPanel(Parts& p) {
    Builder& b = p.b;
    UIController* ui = p.ui;
    Ref<UIController> uiRef(ui);
    GameObject* settingPanel = b.FullScreen("SettingPanel", p.canvas);
    Ref<GameObject> settingRef(settingPanel);
    GameObject* card = Card(b, settingPanel->transform(), kSettingCard);
    Transform* c = card->transform();
    b.Label("Title", c, "SETTINGS", {600, 100}, {0, 280, 0}, 64, kInk, true);
    SettingSwitch(p, c, "BtnMusic", SwitchX(0), sprites::kIconMusic, sprites::kIconMusicOff,
                  "MUSIC", ui->musicOb, ui->musicOffOb, [uiRef] {
                      if (uiRef) uiRef->OnClickMusic();
                  });
    SettingSwitch(p, c, "BtnSound", SwitchX(1), sprites::kIconSound, sprites::kIconSoundOff,
                  "SOUND", ui->soundOb, ui->soundOffOb, [uiRef] {
                      if (uiRef) uiRef->OnClickSound();
                  });
    SettingSwitch(p, c, "BtnVibrate", SwitchX(2), sprites::kIconVibrate, sprites::kIconVibrateOff,
                  "VIBRATION", ui->vibrateOb, ui->vibrateOffOb, [uiRef] {
                      if (uiRef) uiRef->OnClickVibrate();
                  });
    Button* info = b.ButtonNode("BtnInfo", c, sprites::kButtonRound, {kRoundButton, kRoundButton},
                                {SwitchX(3), kSwitchY, 0}, [uiRef] {
                                    if (uiRef) uiRef->OnClickInfo();
                                });
    b.ImageNode("Icon", info->transform(), sprites::kIconInfo, {100, 100});
    b.Label("Label", c, "INFO", kCaption, {SwitchX(3), kSwitchY - 130, 0}, kCaptionFont, kInk,
            true);
    Button* close =
        b.ButtonNode("BtnClose", c, sprites::kButtonWide, {420, 140}, {0, -260, 0}, [uiRef] {
            if (uiRef) uiRef->CloseSetting();
        });
    b.Label("Text", close->transform(), "CLOSE", {400, 120}, {}, 52, Color{1, 1, 1, 1}, true);
    // Inside the card's rounded corner, clear of the title.
    engine::Engine* engine = &b.engine;
    Button* dev = b.ButtonNode("BtnDeveloper", c, sprites::kButtonRound, {90, 90},
                               {kSettingCard.x / 2 - 110, 270, 0}, [settingRef, engine] {
                                   if (settingRef) settingRef->SetActive(false);
                                   if (GameObject* devMenu = engine->Find(paths::kDevMenu))
                                       devMenu->SetActive(true);
                               });
    b.ImageNode("Icon", dev->transform(), sprites::kIconDeveloper, {60, 60});
    dev->gameObject()->SetActive(p.options.developerMenu);
    settingPanel->SetActive(false);
    ui->settingPanelOb = settingPanel;
}
// The developer's level jump, reached only through the settings.
void BuildDevMenu(Parts& p) {
    Builder& b = p.b;
    Ref<GameManager> gmRef(p.gm);
    GameObject* devMenu = b.FullScreen("DevMenu", p.canvas);
    Ref<GameObject> devRef(devMenu);
    GameObject* card = Card(b, devMenu->transform(), {760, 600});
    b.Label("Title", card->transform(), "LEVEL JUMP", {600, 100}, {0, 200, 0}, 56, kInk, true);
    GameObject* field = b.Node("TxtLevelCheat", card->transform(), {300, 90}, {0, 60, 0});
    b.AddImage(field, sprites::kInputField, true);
    auto* input = field->AddComponent<engine::InputField>();
    input->contentType = engine::InputField::ContentType::IntegerNumber;
    input->characterLimit = 4;
    p.gm->txtLevelCheat = input;
    b.Label("Text", field->transform(), "", {280, 80}, {}, 48);
    Button* cheat = b.ButtonNode("BtnCheat", card->transform(), sprites::kButtonWide, {420, 140},
                                 {0, -100, 0}, [gmRef, devRef] {
                                     if (devRef) devRef->SetActive(false);
                                     if (gmRef) gmRef->CheatLevel();
                                 });
    b.Label("Text", cheat->transform(), "GO", {400, 120}, {}, 52, Color{1, 1, 1, 1}, true);
    Button* close = b.ButtonNode("BtnClose", card->transform(), sprites::kButtonRound, {90, 90},
                                 {270, 190, 0}, [devRef] {
                                     if (devRef) devRef->SetActive(false);
                                 });
    b.Label("Text", close->transform(), "X", {80, 80}, {}, 48, Color{1, 1, 1, 1}, true);
    devMenu->SetActive(false);
}

// The tutorial's line, hand and overlay.
void BuildTutorial(Parts& p) {
    Builder& b = p.b;
    Tutorial* tut = p.tut;
    GameObject* tutorial = b.FullScreen("Tutorial", p.canvas);
    tut->txtTut = b.Label("TxtTut", tutorial->transform(), "", {960, 120}, {0, 740, 0}, 52);
    tut->txtTut->gameObject()->SetActive(false);
    Image* hand = b.ImageNode("Hand", tutorial->transform(), sprites::kHand, {160, 160});
    // Placed by its fingertip.
    hand->transform()->pivot(kHandFingertip);
    hand->gameObject()->AddComponent<HandPulse>();
    hand->gameObject()->SetActive(false);
    tut->handTut = hand->gameObject();
    tut->rotateZ = kHandOnButtonAngle;
    // The overlay dims the whole screen and takes every tap. It lies among the bottom bar's
    // buttons: the ones after it in sibling order are drawn, and pressed, above it. The
    // extra-branch button starts there; the remove-fog step lifts its own button.
    Transform* bar = p.gm->btnAddStack->transform()->parent();
    GameObject* overlay =
        b.Node("OverlayTut", bar, kBackdrop * 2.0f, {0, -bar->localPosition().y, 0});
    b.AddImage(overlay, sprites::kDim, true)->color(kDimColor);
    overlay->SetActive(false);
    tut->overlayTutAddStack = overlay;
    p.gm->btnAddStack->transform()->SetAsLastSibling();
}

// The win panel: headline, reward and its offer, continue.
void BuildWinPanel(Parts& p) {
    Builder& b = p.b;
    GameManager* gm = p.gm;
    UIController* ui = p.ui;
    Ref<GameManager> gmRef(gm);
    GameObject* win = b.FullScreen("WinPanel", p.canvas);
    GameObject* card = Card(b, win->transform(), {860, 1000});
    ui->txtWin = b.Label("TxtWin", card->transform(), "", {760, 140}, {0, 360, 0}, 80, kInk, true);
    ui->ImgCoin =
        b.ImageNode("ImgCoin", card->transform(), sprites::kCoin, {120, 120}, {-80, 160, 0})
            ->transform();
    Text* reward =
        b.Label("TxtReward", card->transform(), "", {200, 120}, {60, 160, 0}, 64, kInk, true);
    ui->animTxtReward = reward->gameObject()->AddComponent<AnimCountTxt>();
    Button* x2 = b.ButtonNode("BtnX2Reward", card->transform(), sprites::kButtonWide, {420, 140},
                              {0, -60, 0}, [gmRef] {
                                  if (gmRef) gmRef->OnClickX2Reward();
                              });
    gm->btnX2Reward = x2;
    gm->imgLightBtnX2Reward = b.ImageNode("Light", x2->transform(), sprites::kLight, {520, 240});
    gm->imgLightBtnX2Reward->transform()->SetAsFirstSibling();
    gm->imgAnimBtnX2Reward =
        b.ImageNode("Anim", x2->transform(), sprites::kAds, {64, 64}, {-150, 0, 0});
    gm->animBtnX2Reward = x2->gameObject()->AddComponent<engine::Animator>();
    // The offer reads as a whole number from the start: the level's coins.
    p.offer->txt = b.Label("TxtOffer", x2->transform(), std::to_string(p.options.coinReward),
                           {200, 100}, {40, 0, 0}, 56, Color{1, 1, 1, 1}, true);
    p.offer->delayTime = kOfferStepTime;
    Button* cont = b.ButtonNode("BtnContinue", card->transform(), sprites::kButtonWide, {420, 140},
                                {0, -300, 0}, [gmRef] {
                                    if (gmRef) gmRef->NextLevel(false);
                                });
    b.Label("Text", cont->transform(), "CONTINUE", {400, 120}, {}, 52, Color{1, 1, 1, 1}, true);
    ui->btnContinue = cont->gameObject();
    win->SetActive(false);
    ui->winPanelOb = win;
}

// The win's sparkle over the panel.
void BuildWinEffect(Parts& p) {
    GameObject* fxWin =
        p.b.ImageNode("FxWin", p.canvas, sprites::kSparkle, {900, 900}, {0, 500, 0})->gameObject();
    fxWin->SetActive(false);
    p.ui->fx_win = fxWin;
}

// One cell of the shop: the item's picture, its lock mark and its state
// button (price with a coin, "Use" or "Selected"); the whole cell is pressed.
void BuildShopCell(Parts& p, Transform* content, ItemControl::Type type, int index) {
    Builder& b = p.b;
    const bool bg = type == ItemControl::Type::BG;
    const auto name = ItemControl::NameItem(index + (bg ? 0 : 6));
    GameObject* go = b.Node(ItemControl::KeyOf(name), content, kShopCell);
    b.AddImage(go, sprites::kCell, true);
    auto* cell = go->AddComponent<ItemControl>();
    cell->type = type;
    cell->nameItem = name;
    Ref<ItemControl> ref(cell);
    go->AddComponent<Button>()->onClick().AddPersistentListener([ref, index] {
        if (ref) ref->OnClickChooseItem(index);
    });
    cell->imgItem =
        bg ? b.ImageNode("Picture", go->transform(), sprites::kBackgrounds[0], {140, 224},
                         {0, 50, 0})
           : b.ImageNode("Picture", go->transform(), sprites::kBranches[0], {344, 128}, {0, 40, 0});
    cell->imgItem->preserveAspect(true);
    Image* lock = b.ImageNode("Lock", go->transform(), sprites::kIconLock, {80, 80}, {165, 125, 0});
    lock->color(kInk);
    cell->locked = lock->gameObject();
    cell->_btnState =
        b.ImageNode("BtnState", go->transform(), sprites::kButtonPrice, {300, 100}, {0, -120, 0});
    cell->iconGold =
        b.ImageNode("Coin", cell->_btnState->transform(), sprites::kCoin, {56, 56}, {-100, 0, 0})
            ->gameObject();
    cell->txtState =
        b.Label("Text", cell->_btnState->transform(), "", {200, 90}, {10, 0, 0}, 44, kWhite, true);
    cell->sprStateWatch = std::string(sprites::kButtonPrice);
    cell->sprStateSelected = std::string(sprites::kButtonWide);
    cell->sprStateUnSelecte = std::string(sprites::kButtonUse);
}

// A tab of the shop: its button, the look of the tab shown, its label.
template <class F>
GameObject* ShopTab(Builder& b, Transform* card, const std::string& name, float x,
                    const char* label, F action) {
    Button* tab = b.ButtonNode(name, card, sprites::kTab, {440, 120}, {x, kShopCard.y / 2 - 240, 0},
                               std::move(action));
    GameObject* on = b.ImageNode("On", tab->transform(), sprites::kTabOn, {440, 120})->gameObject();
    b.Label("Text", tab->transform(), label, {420, 100}, {}, 46, kWhite, true);
    return on;
}

// The list of one kind: six cells in two columns.
Transform* ShopList(Builder& b, Transform* card, const std::string& name, GameObject*& scroll) {
    scroll = b.Node(name, card, {940, 1120}, {0, -120, 0});
    GameObject* content = b.Node("Content", scroll->transform(), {940, 1120});
    auto* grid = content->AddComponent<engine::GridLayoutGroup>();
    grid->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 2;
    grid->childAlignment = {0.5f, 1.0f};
    grid->cellSize(kShopCell);
    grid->spacing({20, 16});
    return content->transform();
}

// The shop: two tabs, backgrounds and branch styles, six cells each.
void BuildShopPanel(Parts& p) {
    Builder& b = p.b;
    ShopController* shop = p.shop;
    Ref<ShopController> shopRef(shop);
    GameObject* panel = b.FullScreen("ShopPanel", p.canvas);
    GameObject* card = Card(b, panel->transform(), kShopCard);
    card->transform()->localPosition({0, kShopCardY, 0});
    Transform* c = card->transform();
    b.Label("Title", c, "SHOP", {600, 110}, {0, kShopCard.y / 2 - 100, 0}, 72, kInk, true);
    Button* close = b.ButtonNode("BtnClose", c, sprites::kButtonRound, {100, 100},
                                 {kShopCard.x / 2 - 70, kShopCard.y / 2 - 70, 0}, [shopRef] {
                                     if (shopRef) shopRef->CloseShop();
                                 });
    b.Label("Text", close->transform(), "X", {80, 80}, {}, 52, kWhite, true);
    shop->bgOnOb = ShopTab(b, c, "BtnTabBG", -230, "BACKGROUNDS", [shopRef] {
        if (shopRef) shopRef->ChangeGrid(1);
    });
    shop->stackOnOb = ShopTab(b, c, "BtnTabStack", 230, "BRANCHES", [shopRef] {
        if (shopRef) shopRef->ChangeGrid(3);
    });
    GameObject* bgScroll = nullptr;
    GameObject* stackScroll = nullptr;
    shop->contentItem = ShopList(b, c, "BGScroll", bgScroll);
    shop->contentStack = ShopList(b, c, "StackScroll", stackScroll);
    shop->bgScroll = bgScroll;
    shop->stackScroll = stackScroll;
    for (int i = 0; i < 6; ++i) {
        BuildShopCell(p, shop->contentItem.get(), ItemControl::Type::BG, i);
        BuildShopCell(p, shop->contentStack.get(), ItemControl::Type::Stack, i);
    }
    for (std::string_view s : sprites::kBackgrounds) {
        shop->lstIconItemBG.emplace_back(s);
        shop->lstSprItemBG.emplace_back(s);
    }
    for (std::string_view s : sprites::kBranches) {
        shop->lstIconItemStack.emplace_back(s);
        shop->lstSprItemStack.emplace_back(s);
    }
    shop->lstPriceBG.assign(kPricesBG.begin(), kPricesBG.end());
    shop->lstPriceStack.assign(kPricesStack.begin(), kPricesStack.end());
    panel->SetActive(false);
    shop->shopPanel = panel;
    p.ui->shop = panel;
}

// The shop's confirmation: the item, the title, the price or the advert's
// coins on the confirm button; the scene's actions of both buttons close it.
void BuildPopupConfirm(Parts& p) {
    Builder& b = p.b;
    GameObject* popup = b.FullScreen("PopupConfirm", p.canvas);
    auto* confirm = popup->AddComponent<PopupConfirm>();
    p.shop->popBuy = confirm;
    Ref<GameObject> popupRef(popup);
    auto hide = [popupRef] {
        if (popupRef) popupRef->SetActive(false);
    };
    GameObject* card = Card(b, popup->transform(), {800, 900});
    Transform* c = card->transform();
    confirm->txtTitle = b.Label("TxtTitle", c, "", {700, 110}, {0, 350, 0}, 64, kInk, true);
    confirm->txtContent = b.Label("TxtContent", c, "", {700, 80}, {0, 260, 0}, 44, kInk);
    confirm->imageItem =
        b.ImageNode("ImageItem", c, sprites::kBackgrounds[0], {400, 340}, {0, 40, 0});
    confirm->imageItem->preserveAspect(true);
    Button* ok =
        b.ButtonNode("BtnConfirm", c, sprites::kButtonWide, {420, 140}, {0, -260, 0}, hide);
    confirm->btnConfirm = ok;
    confirm->imgCoin =
        b.ImageNode("Coin", ok->transform(), sprites::kCoin, {64, 64}, {-90, 0, 0})->gameObject();
    confirm->txtPrice =
        b.Label("TxtPrice", ok->transform(), "", {220, 110}, {30, 0, 0}, 56, kWhite, true);
    confirm->txtUse = b.Label("TxtUse", ok->transform(), "Use", {400, 110}, {}, 56, kWhite, true);
    Button* close =
        b.ButtonNode("BtnClose", c, sprites::kButtonRound, {90, 90}, {330, 380, 0}, hide);
    b.Label("Text", close->transform(), "X", {80, 80}, {}, 48, kWhite, true);
    confirm->sprUse = std::string(sprites::kButtonWide);
    confirm->sprWatchAds = std::string(sprites::kButtonAds);
    popup->SetActive(false);
}

// Over the dimmed board while the win panel or the shop is open: the balance,
// on a box that covers the top bar's, counting as coins land or a price is paid.
void BuildCoinBox(Parts& p) {
    Builder& b = p.b;
    UIController* ui = p.ui;
    GameObject* boxCoin = b.Node("BoxCoin", p.canvas, {300, 100}, {0, kTopBarY, 0});
    p.boxCoin = boxCoin->transform();
    // The box covers the bar's coin and balance, beside the shop button, and
    // reaches to the screen's edge, with room for a balance of five digits.
    constexpr float kBoxWidth = 200, kBoxCoinX = kScreen.x / 2 - kBoxWidth + 44;
    b.ImageNode("Box", boxCoin->transform(), sprites::kCoinBox, {kBoxWidth, 96},
                {kScreen.x / 2 - kBoxWidth / 2, 0, 0});
    b.ImageNode("Coin", boxCoin->transform(), sprites::kCoin, {68, 68}, {kBoxCoinX, 0, 0});
    const float textLeft = kBoxCoinX + 40, textWidth = kScreen.x / 2 - 8 - textLeft;
    ui->txtCoin = b.Label("TxtCoin", boxCoin->transform(), "0", {textWidth, 80},
                          {textLeft + textWidth / 2, 0, 0}, 44, kInk, true);
    ui->txtCoin->alignment(Text::Align::Left);
    ui->_animTxtCoin = ui->txtCoin->gameObject()->AddComponent<AnimCountTxt>();
    p.shop->txtCoinTotal = ui->txtCoin;
    boxCoin->SetActive(false);
    ui->boxCoin = boxCoin;
}
// The coins of a payout, over the win panel and the balance.
void BuildCoinsFly(Parts& p) {
    Builder& b = p.b;
    GameObject* node = b.Node("CoinsFly", p.canvas, {100, 100});
    for (int i = 0; i < kFlyingCoins; ++i)
        b.ImageNode("Coin_" + std::to_string(i), node->transform(), sprites::kCoin, {80, 80})
            ->gameObject()
            ->tag(CoinsFly::kTagCoin);
    node->AddComponent<CoinsFly>()->radiusRandom = kCoinBurstRadius;
}

// The rating popup: five stars, rate and no; every way out leads on to the
// win panel, the only way to the next level.
void BuildRatePopup(Parts& p) {
    Builder& b = p.b;
    UIController* ui = p.ui;
    Ref<UIController> uiRef(ui);
    GameObject* rate = b.FullScreen("RatePopup", p.canvas);
    GameObject* card = Card(b, rate->transform(), {860, 760});
    Transform* c = card->transform();
    b.Label("Title", c, "ENJOYING THE GAME?", {760, 120}, {0, 260, 0}, 56, kInk, true);
    b.Label("Text", c, "Tap a star to rate it", {700, 80}, {0, 170, 0}, 40, kInk);
    for (int i = 0; i < UIController::kStars; ++i) {
        Button* star = b.ButtonNode("BtnStar" + std::to_string(i + 1), c, sprites::kStarSlot,
                                    {130, 130}, {float(i - 2) * 150, 30, 0}, [uiRef, i] {
                                        if (uiRef) uiRef->RatePopUP(i);
                                    });
        Image* lit = b.ImageNode("Star", star->transform(), sprites::kStar, {130, 130});
        lit->color(Color{1, 1, 1, 0});
        ui->starImgs[size_t(i)] = lit;
    }
    Button* yes =
        b.ButtonNode("BtnRate", c, sprites::kButtonWide, {340, 140}, {-190, -200, 0}, [uiRef] {
            if (!uiRef) return;
            uiRef->GotoRate();
            uiRef->CloseRatePopup();
        });
    b.Label("Text", yes->transform(), "RATE", {320, 120}, {}, 52, Color{1, 1, 1, 1}, true);
    Button* no = b.ButtonNode("BtnNo", c, sprites::kButtonUse, {340, 140}, {190, -200, 0}, [uiRef] {
        if (!uiRef) return;
        uiRef->Norate();
        uiRef->CloseRatePopup();
    });
    b.Label("Text", no->transform(), "NO", {320, 120}, {}, 52, Color{1, 1, 1, 1}, true);
    Button* close =
        b.ButtonNode("BtnClose", c, sprites::kButtonRound, {90, 90}, {360, 310, 0}, [uiRef] {
            if (uiRef) uiRef->CloseRatePopup();
        });
    b.Label("Text", close->transform(), "X", {80, 80}, {}, 48, Color{1, 1, 1, 1}, true);
    rate->SetActive(false);
    ui->ratePop = rate;
}
void BuildNoInternet(Parts& p) {
    GameObject* offline =
        p.b.ImageNode("NoInternet", p.canvas, sprites::kNoInternet, {600, 160}, {0, 600, 0})
            ->gameObject();
    p.b.Label("Text", offline->transform(), "No internet connection", {560, 120}, {}, 44);
    offline->SetActive(false);
    p.ui->noInternetPopup = offline;
}

// The loading screen: shown at creation, hidden when the bar is full. The
// game's title over a branch of its birds, and the bar with its percentage.
void BuildLoading(Parts& p) {
    Builder& b = p.b;
    Ref<GameManager> gmRef(p.gm);
    GameObject* loading = b.Backdrop("Loading", p.canvas);
    b.AddImage(loading, sprites::kBackgroundDefault, true);
    b.Label("Title", loading->transform(), "PERCH", {900, 200}, {0, 660, 0}, 190, kInk, true);
    b.ImageNode("Logo", loading->transform(), sprites::kLogo, {700, 300}, {0, 380, 0});
    b.Label("Subtitle", loading->transform(), "Sort the birds by colour", {900, 80}, {0, 160, 0},
            56, kInk, true);
    // Four birds of four colours on a branch, bobbing as they wait.
    GameObject* perch = b.Node("Birds", loading->transform(), {720, 260}, {0, -140, 0});
    // The twig along the bottom of the branch's picture meets the birds' feet.
    b.ImageNode("Branch", perch->transform(), sprites::kBranchDefault, {720, 160}, {0, -12, 0});
    auto* bob = perch->AddComponent<BackgroundMotion>();
    bob->area = {4000, 4000};
    constexpr int kLoadingBirds = 4;
    for (int i = 0; i < kLoadingBirds; ++i) {
        const Vec2 at{-240.0f + 160.0f * float(i), 0};
        Image* bird = b.ImageNode("Bird_" + std::to_string(i), perch->transform(),
                                  sprites::kBirdBodies[size_t(i * 2)], {150, 150}, {at.x, at.y, 0});
        // Facing the middle of the branch.
        if (i >= kLoadingBirds / 2) bird->transform()->localScale({-1, 1, 1});
        bob->Add(BackgroundMotion::Drifter{.object = bird->gameObject(),
                                           .bob = 10,
                                           .frequency = 1.2f,
                                           .phase = 0.23f * float(i)},
                 at);
    }
    Image* barFrame =
        b.ImageNode("Bar", loading->transform(), sprites::kLoadingBar, {700, 40}, {0, -420, 0});
    Image* fill = b.ImageNode("Fill", barFrame->transform(), sprites::kLoadingFill, {700, 40});
    fill->type(Image::Type::Filled);
    fill->fillAmount(0);
    Text* percent =
        b.Label("TxtProgress", loading->transform(), "0%", {300, 80}, {0, -500, 0}, 48, kInk, true);
    auto* loadingBar = loading->AddComponent<GameLoadingBar>();
    loadingBar->progressImage = fill;
    loadingBar->progressText = percent;
    Ref<GameObject> loadingRef(loading);
    loadingBar->onLoadingFinish.AddPersistentListener([gmRef, loadingRef] {
        if (gmRef) gmRef->loadDone(true);
        if (loadingRef) loadingRef->SetActive(false);
    });
    p.gm->loading = loading;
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
}

// Templates, never shown themselves.
void BuildTemplates(Parts& p) {
    GameObject* templates = p.b.Node("Templates", p.canvas);
    templates->SetActive(false);
    p.gm->birdTemplate =
        BuildBirdTemplate(p.b.engine, templates->transform(),
                          p.options.birdSkeleton ? p.options.birdSkeleton : PlainBirdSkeleton());
}

}  // namespace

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
    BuildSettingPanel(p);
    BuildDevMenu(p);
    BuildTutorial(p);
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
