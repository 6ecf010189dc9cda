// The panels over the board: settings, the level jump, the tutorial, the win
// panel, the rating popup, the offline notice and the loading screen.
#include "game/scenes/GameSceneParts.h"

#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/art/SpriteNames.h"
#include "game/core/GameManager.h"
#include "game/modes/Tutorial.h"
#include "game/ui/AnimCountTxt.h"
#include "game/ui/BackgroundMotion.h"
#include "game/ui/GameLoadingBar.h"
#include "game/ui/HandPulse.h"
#include "game/ui/NewerVersionNotice.h"
#include "game/ui/RandomReward.h"
#include "game/ui/UIController.h"

// Designated initialisers leave the other fields at their defaults on purpose.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace game::parts {

namespace {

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
// The tip of the hand sprite's pointing finger, as a share of its rectangle.
constexpr Vec2 kHandFingertip{0.18f, 0.73f};
// The hand on a button points up into it.
constexpr float kHandOnButtonAngle = -20;

// A switch of the settings: a round button with its "on" and "off" looks.
template <class F>
void SettingSwitch(Parts& p, Transform* card, const std::string& name, float x, std::string_view on,
                   std::string_view off, const char* label, Ref<GameObject>& onLook,
                   Ref<GameObject>& offLook, F action) {
    Builder& b = p.b;
    Button* btn = b.ButtonNode(name, card, sprites::kButtonRound, {kRoundButton, kRoundButton},
                               {x, kSwitchY, 0}, std::move(action));
    onLook = b.ImageNode("On", btn->transform(), on, {100, 100})->gameObject();
    // Off: the whole button greyed under the slashed icon.
    offLook =
        b.ImageNode("Off", btn->transform(), sprites::kButtonRoundOff, {kRoundButton, kRoundButton})
            ->gameObject();
    b.ImageNode("Icon", offLook->transform(), off, {100, 100});
    offLook->SetActive(false);
    b.Label("Label", card, label, kCaption, {x, kSwitchY - 130, 0}, kCaptionFont, kInk, true);
}

}  // namespace

GameObject* Card(Builder& b, Transform* panel, Vec2 size) {
    b.Dim("Dim", panel);
    GameObject* card = b.Node("Card", panel, size);
    b.AddImage(card, sprites::kPanel, true);
    return card;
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
    // Room for the longest line on three lines at a size as readable as the first level's,
    // between the top bar and the birds of the top row.
    tut->txtTut = b.Label("TxtTut", tutorial->transform(), "", {1000, 170}, {0, 700, 0}, 52);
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
    GameObject* overlay = b.Dim("OverlayTut", bar, {0, -bar->localPosition().y, 0});
    overlay->SetActive(false);
    tut->overlayTutAddStack = overlay;
    p.gm->btnAddStack->transform()->SetAsLastSibling();
}

// The win panel: headline, reward and its offer, continue.
// The reward reads left of its coin: the payout's coins burst from the coin and fly up to
// the balance at the top right, never over the number.
void BuildWinPanel(Parts& p) {
    Builder& b = p.b;
    GameManager* gm = p.gm;
    UIController* ui = p.ui;
    Ref<GameManager> gmRef(gm);
    GameObject* win = b.FullScreen("WinPanel", p.canvas);
    GameObject* card = Card(b, win->transform(), {860, 1000});
    ui->txtWin = b.Label("TxtWin", card->transform(), "", {760, 140}, {0, 360, 0}, 80, kInk, true);
    ui->ImgCoin =
        b.ImageNode("ImgCoin", card->transform(), sprites::kCoin, {120, 120}, {110, 160, 0})
            ->transform();
    Text* reward =
        b.Label("TxtReward", card->transform(), "", {200, 120}, {-70, 160, 0}, 64, kInk, true);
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

// The win's sparkle: a ring round the top of the win card, on the dimmed board
// and behind the card, so that it never crosses the card's headline or numbers.
void BuildWinEffect(Parts& p) {
    Transform* win = p.ui->winPanelOb->transform();
    GameObject* fxWin =
        p.b.ImageNode("FxWin", win, sprites::kSparkle, {900, 900}, {0, 500, 0})->gameObject();
    fxWin->transform()->SetSiblingIndex(1);  // after the dim, before the card
    fxWin->SetActive(false);
    p.ui->fx_win = fxWin;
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

// Over everything, loading screen and input block too: the notice that the
// stored progress is a newer version's, shown at the start when it is or when
// a newer version saves it while this one plays.
void BuildNewerVersionNotice(Parts& p) {
    Builder& b = p.b;
    GameObject* root = b.FullScreen("NewerVersionNotice", p.canvas);
    auto* notice = root->AddComponent<NewerVersionNotice>();
    Ref<NewerVersionNotice> ref(notice);
    GameObject* panel = b.FullScreen("Panel", root->transform());
    Transform* c = Card(b, panel->transform(), {880, 620})->transform();
    b.Label("Title", c, NewerVersionNotice::kTitle, {780, 110}, {0, 210, 0}, 56, kInk, true);
    b.Label("Text", c, NewerVersionNotice::kText, {760, 260}, {0, 30, 0}, 40, kInk);
    Button* ok = b.ButtonNode("BtnOk", c, sprites::kButtonWide, {340, 140}, {0, -200, 0}, [ref] {
        if (ref) ref->OnClickClose();
    });
    b.Label("Text", ok->transform(), "OK", {320, 120}, {}, 52, Color{1, 1, 1, 1}, true);
    notice->panel = panel;
    panel->SetActive(false);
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

}  // namespace game::parts
