// The shop of the game screen: its two tabs of cells and the purchase's
// confirmation popup.
#include "game/scenes/GameSceneParts.h"

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/art/SpriteNames.h"
#include "game/core/Stack.h"
#include "game/ui/AdvertMark.h"
#include "game/ui/ItemControl.h"
#include "game/ui/PopupConfirm.h"
#include "game/ui/ShopController.h"
#include "game/ui/UIController.h"

// Designated initialisers leave the other fields at their defaults on purpose.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace game::parts {

namespace {

// Shop prices in coins, in the shop's order, for a reward of 20 coins a level:
// the cheapest within reach after about ten levels, the dearest after about a
// hundred. Background 6 and branch style 1 are the player's from the start.
constexpr std::array<int, 6> kPricesBG = {300, 600, 1000, 1500, 2000, 200};
constexpr std::array<int, 6> kPricesStack = {200, 200, 400, 700, 1100, 1600};
constexpr Vec2 kShopCard{1000, 1500};
constexpr float kShopCardY = -60;
constexpr Vec2 kShopCell{440, 360};
constexpr Color kWhite{1, 1, 1, 1};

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

}  // namespace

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
    for (std::string_view s : sprites::kBranchesMoonlit)
        shop->lstSprItemStackMoonlit.emplace_back(s);
    shop->moonlitBG = sprites::kNightBackground;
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
    // The offer of coins plays a video: its button carries the advert mark, as the power-ups do.
    Image* okAds = b.ImageNode("Ads", ok->transform(), sprites::kAds, {64, 64}, {190, 60, 0});
    auto* okMark = ok->gameObject()->AddComponent<AdvertMark>();
    okMark->mark = okAds->gameObject();
    Ref<Image> okImage(ok->gameObject()->GetComponent<Image>());
    okMark->playsVideo = [okImage] { return okImage && okImage->sprite() == sprites::kButtonAds; };
    Button* close =
        b.ButtonNode("BtnClose", c, sprites::kButtonRound, {90, 90}, {330, 380, 0}, hide);
    b.Label("Text", close->transform(), "X", {80, 80}, {}, 48, kWhite, true);
    confirm->sprUse = std::string(sprites::kButtonWide);
    confirm->sprWatchAds = std::string(sprites::kButtonAds);
    popup->SetActive(false);
}

}  // namespace game::parts
