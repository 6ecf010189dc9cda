// The bars of the game screen: the top bar, the bottom bar of power-ups, and
// the balance box and flying coins over them.
#include "game/scenes/GameSceneParts.h"

#include <string>
#include <string_view>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/art/SpriteNames.h"
#include "game/core/GameManager.h"
#include "game/modes/FogMode.h"
#include "game/ui/AdvertMark.h"
#include "game/ui/AnimCountTxt.h"
#include "game/ui/ButtonRow.h"
#include "game/ui/CoinLabel.h"
#include "game/ui/CoinsFly.h"
#include "game/ui/ShopController.h"
#include "game/ui/UIController.h"

// Designated initialisers leave the other fields at their defaults on purpose.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace game::parts {

namespace {

constexpr int kFlyingCoins = 10;
// World units around the win panel's coin: the burst stays clear of the reward beside it.
constexpr float kCoinBurstRadius = 0.5f;
constexpr float kTopBarY = 870;  // y 1760 to 1900
constexpr float kTopBandAbove = 400;
constexpr float kBottomBarY = -750;  // y 80 to 340
constexpr float kRoundButtonSpacing = 20;
// The top bar, x from the middle: settings at -450 (120 wide), the label
// between -220 and 220, the shop, the coin and its balance, which stops short
// of the screen's edge so that a bold last digit is never cut.
constexpr float kLevelLabelWidth = 440;
constexpr float kShopX = 245;  // 110 wide
constexpr float kCoinX = 344;
// Room for four digits at the balance's own size.
constexpr float kCoinTextWidth = 140;
constexpr float kCoinTextX = 454;  // from 384 to 524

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
    // The skip plays a video first while the remote switch asks for one: it shows the mark.
    Image* skipAds =
        b.ImageNode("Ads", skip.button->transform(), sprites::kAds, {64, 64}, {60, 60, 0});
    auto* skipMark = skip.button->gameObject()->AddComponent<AdvertMark>();
    skipMark->mark = skipAds->gameObject();
    skipMark->playsVideo = [gmRef] { return gmRef && gmRef->_adsSkip; };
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

}  // namespace

// The main panel over the board: the top bar and the bottom bar.
void BuildMainPanel(Parts& p) {
    GameObject* mainPanel = p.b.FullScreen("MainPanel", p.canvas);
    p.ui->mainPanel = mainPanel;
    BuildTopBar(p, mainPanel->transform());
    BuildBottomBar(p, mainPanel->transform());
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
    constexpr float kBoxWidth = 240, kBoxCoinX = kScreen.x / 2 - kBoxWidth + 44;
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

}  // namespace game::parts
