// The shop as a player meets it: the two tabs, the cells' looks, buying with
// the coins there are, the advert offer when they are short, putting an owned
// item in use and the board changing at once, and what a restart keeps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameFixture.h"
#include "game/art/SpriteNames.h"
#include "game/services/AdManager.h"
#include "game/ui/ItemControl.h"
#include "game/ui/PopupConfirm.h"
#include "game/ui/ShopController.h"

namespace {

using game::ItemControl;
using game::ShopController;
using perch_test::GameFixture;

// Only a key that begins with "BackGround" goes to the background list; every other key is taken
// for a branch style. "Stack_003" gives the path of the branch list followed by "/Stack_003".
std::string CellPath(const std::string& key) {
    const bool bg = key.rfind("BackGround", 0) == 0;
    return std::string(bg ? game::paths::kBGContent : game::paths::kStackContent) + "/" + key;
}

// Finds the cell anew on each call, so it can be used again after a restart. The scene must be
// loaded and the key must name one of its cells, as the result is not checked.
ItemControl& Cell(GameFixture& game, const std::string& key) {
    return *game.engine().Find(CellPath(key))->GetComponent<ItemControl>();
}

// What the cell says about itself: "Selected" when in use, "Use" when owned but not in use,
// otherwise its price.
std::string Label(GameFixture& game, const std::string& key) {
    return Cell(game, key).txtState->text();
}

// The one popup that serves buying, using and the advert offer; the tests tell these apart by its
// title. It needs a started game, since it is reached through the shop's instance.
game::PopupConfirm& Popup() {
    return *ShopController::Instance()->popBuy;
}

// Every branch of the board, shown or not, wears this sprite.
bool BranchesWear(GameFixture& game, std::string_view sprite) {
    // One branch with another sprite is enough to fail, which catches a style applied to only part
    // of the board. An empty list would pass.
    for (game::Stack* s : game.gm().LstStack())
        if (s->img->sprite() != sprite) return false;
    return true;
}

// A tap, then the frame that lays out and draws what it opened, as a player sees it before the
// next.
void TapAndDraw(GameFixture& game, const std::string& path) {
    game.Tap(path);
    game.Frames(1);
}

// The tab buttons are part of the shop, so the shop is opened and drawn before the tab is tapped.
void OpenShopOn(GameFixture& game, const char* tab) {
    TapAndDraw(game, game::paths::kBtnShop);
    TapAndDraw(game, tab);
}

TEST(Shop, AFreshStartOwnsBackgroundSixAndBranchStyleOneAndLocksTheRest) {
    GameFixture game;
    game.Start();
    game.Tap(game::paths::kBtnShop);
    ASSERT_TRUE(game.Shown(game::paths::kShopPanel));
    EXPECT_TRUE(game.Shown(game::paths::kBGContent));
    EXPECT_FALSE(game.Shown(game::paths::kStackContent));
    const ShopController& shop = *ShopController::Instance();
    for (int i = 0; i < 12; ++i) {
        // The keys hold the six backgrounds first and the six branch styles after them.
        const std::string key = ItemControl::kKeys[size_t(i)];
        ItemControl& cell = Cell(game, key);
        const bool owned = key == "BackGround_006" || key == "Stack_001";
        EXPECT_EQ(cell.stateItem() == ItemControl::StateItem::Unlocked, owned) << key;
        EXPECT_EQ(cell.locked->activeSelf(), !owned) << key;
        EXPECT_EQ(cell.iconGold->activeSelf(), !owned) << key;
        // The price is looked up by the cell's index within its own kind together with the kind,
        // so the same index has one price as a background and another lookup as a branch style.
        const int price = shop.GetCurPrice(cell.indexItem(), cell.type);
        EXPECT_EQ(Label(game, key), owned ? "Selected" : std::to_string(price)) << key;
    }
    // Sprites count from zero: background six is entry 5 and branch style one is entry 0.
    EXPECT_EQ(shop.curBG->sprite(), game::sprites::kBackgrounds[5]);
    EXPECT_TRUE(BranchesWear(game, game::sprites::kBranches[0]));
}

// Prices are measured against the coins one level pays, so changing the reward without the prices
// fails here. With a reward of 10, the cheapest item would have to cost 80 to 120 and the dearest
// 800 to 1200.
TEST(Shop, PricesGrowFromAboutTenLevelsOfCoinsToAboutAHundred) {
    GameFixture game;
    game.Start();
    const ShopController& shop = *ShopController::Instance();
    const int perLevel = game.gm().coinReward();
    // Both start beyond any expected price, so the first item looked at replaces them.
    int cheapest = 1 << 30, dearest = 0;
    for (int i = 0; i < 6; ++i)
        for (auto type : {ItemControl::Type::BG, ItemControl::Type::Stack}) {
            // Branch styles follow the six backgrounds in the keys: index 2 of the branch styles
            // is key 2 + 6 = 8, "Stack_003".
            const std::string key =
                ItemControl::kKeys[size_t(i + (type == ItemControl::Type::BG ? 0 : 6))];
            if (key == "BackGround_006" || key == "Stack_001") continue;  // owned from the start
            cheapest = std::min(cheapest, shop.GetCurPrice(i, type));
            dearest = std::max(dearest, shop.GetCurPrice(i, type));
        }
    EXPECT_GE(cheapest, 8 * perLevel);
    EXPECT_LE(cheapest, 12 * perLevel);
    EXPECT_GE(dearest, 80 * perLevel);
    EXPECT_LE(dearest, 120 * perLevel);
}

// The name becomes the test's suffix, so it may hold only letters and digits.
struct BuyCase {
    const char* name;
    int shortBy;  // coins below the price
};

class BuyTest : public ::testing::TestWithParam<BuyCase> {};

// Runs the same taps with the price itself and with one coin less, which pins the limit: a balance
// equal to the price is enough.
TEST_P(BuyTest, TheExactPriceBuysAndOneCoinLessOffersAnAdvert) {
    const BuyCase& c = GetParam();
    GameFixture game;
    game.Start();
    // Index 2 of the branch styles is the "Stack_003" tapped below; the two must name the same
    // item.
    const int price = ShopController::Instance()->GetCurPrice(2, ItemControl::Type::Stack);
    const int balance = price - c.shortBy;
    // Stored before the shop opens, so that the coin box shows this balance when it does.
    game.prefs().SetInt("coin", balance);
    OpenShopOn(game, game::paths::kBtnTabStack);
    EXPECT_EQ(ShopController::Instance()->txtCoinTotal->text(), std::to_string(balance));
    game.Tap(CellPath("Stack_003"));
    ASSERT_TRUE(game.Shown(game::paths::kPopupConfirm));
    game::PopupConfirm& popup = Popup();
    // Counted before the confirm tap, so the checks below see only what that tap asked for: no
    // video for a purchase, exactly one for the offer.
    const int videos = game::AdManager::instance->videoRequests();
    if (c.shortBy == 0) {
        EXPECT_EQ(popup.txtTitle->text(), "Buy this?");
        EXPECT_FALSE(popup.txtContent->gameObject()->activeSelf());
        EXPECT_EQ(popup.txtPrice->text(), std::to_string(price));
    } else {
        EXPECT_EQ(popup.txtTitle->text(), "UH OH!");
        EXPECT_TRUE(popup.txtContent->gameObject()->activeSelf());
        EXPECT_EQ(popup.txtContent->text(), "Not enough gold");
        EXPECT_EQ(popup.txtPrice->text(), "+" + std::to_string(game.gm().coinWatchAds()));
    }
    // The offer's button plays a video and carries the advert mark; the buy button does not.
    game.Frames(1);
    EXPECT_EQ(game.Shown(std::string(game::paths::kBtnConfirm) + "/Ads"), c.shortBy > 0);
    game.Tap(game::paths::kBtnConfirm);
    EXPECT_FALSE(game.Shown(game::paths::kPopupConfirm)) << "the confirm button closes the popup";
    if (c.shortBy == 0) {
        // The balance was exactly the price, so nothing is left.
        EXPECT_EQ(game.prefs().GetInt("coin"), 0);
        // The store keeps one text per item: "selected" for the one in use, "unselect" for one
        // that is owned but not in use. Buying puts the new style in use and sets back the old
        // one, while the background, being of the other kind, keeps its state.
        EXPECT_EQ(game.prefs().GetString("Stack_003"), "selected");
        EXPECT_EQ(game.prefs().GetString("Stack_001"), "unselect");
        EXPECT_EQ(game.prefs().GetString("BackGround_006"), "selected");
        EXPECT_EQ(Label(game, "Stack_003"), "Selected");
        EXPECT_EQ(Label(game, "Stack_001"), "Use");
        EXPECT_EQ(Label(game, "BackGround_006"), "Selected");
        EXPECT_TRUE(BranchesWear(game, game::sprites::kBranches[2])) << "applied at once";
        EXPECT_EQ(game::AdManager::instance->videoRequests(), videos);
        // The balance on the box over the bar counts down to what is left.
        game.Seconds(1);
        EXPECT_EQ(ShopController::Instance()->txtCoinTotal->text(), "0");
    } else {
        // The tap only asks for the video. Until it has been watched no coins are added, no key is
        // written for the item, and the cell keeps showing its price.
        EXPECT_EQ(game.prefs().GetInt("coin"), balance);
        EXPECT_FALSE(game.prefs().HasKey("Stack_003"));
        EXPECT_EQ(Label(game, "Stack_003"), std::to_string(price));
        EXPECT_TRUE(game::AdManager::instance->watchAdsGetCoin);
        EXPECT_EQ(game::AdManager::instance->videoRequests(), videos + 1);
        EXPECT_TRUE(BranchesWear(game, game::sprites::kBranches[0]));
    }
}

INSTANTIATE_TEST_SUITE_P(Balances, BuyTest,
                         ::testing::Values(BuyCase{"ExactlyThePrice", 0},
                                           BuyCase{"OneCoinShort", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Follows one player through buying a background, going back to the first one, buying a branch
// style and restarting. 5000 coins cover both purchases, so no advert offer comes in between.
TEST(Shop, UsingAnOwnedItemSwapsTheOneInUseOfItsKindOnlyAndARestartKeepsIt) {
    GameFixture game;
    game.Start();
    game.prefs().SetInt("coin", 5000);
    OpenShopOn(game, game::paths::kBtnTabBG);
    game.Tap(CellPath("BackGround_002"));
    game.Tap(game::paths::kBtnConfirm);
    EXPECT_EQ(ShopController::Instance()->curBG->sprite(), game::sprites::kBackgrounds[1]);
    EXPECT_EQ(Label(game, "BackGround_006"), "Use");
    // Background 6 again, through the use popup.
    game.Tap(CellPath("BackGround_006"));
    game::PopupConfirm& popup = Popup();
    EXPECT_EQ(popup.txtTitle->text(), "Use this?");
    EXPECT_TRUE(popup.txtUse->gameObject()->activeSelf());
    EXPECT_FALSE(popup.txtPrice->gameObject()->activeSelf());
    // Read after the purchase, so that the comparison below concerns the use popup alone.
    const int coins = game.prefs().GetInt("coin");
    game.Tap(game::paths::kBtnConfirm);
    EXPECT_EQ(game.prefs().GetInt("coin"), coins) << "using costs nothing";
    EXPECT_EQ(Label(game, "BackGround_002"), "Use");
    EXPECT_EQ(Label(game, "BackGround_006"), "Selected");
    EXPECT_EQ(Label(game, "Stack_001"), "Selected");
    EXPECT_EQ(ShopController::Instance()->curBG->sprite(), game::sprites::kBackgrounds[5]);
    // And a branch style, then a restart.
    TapAndDraw(game, game::paths::kBtnTabStack);
    // This style is not owned yet, so the confirm buys it and puts it in use in one go.
    game.Tap(CellPath("Stack_005"));
    game.Tap(game::paths::kBtnConfirm);
    // A second Start on the same fixture is the restart: the stored texts remain, and the shop has
    // to work out from them what is owned and in use. The instance is asked for again afterwards
    // instead of being kept from before.
    game.Start();
    EXPECT_EQ(ShopController::Instance()->curBG->sprite(), game::sprites::kBackgrounds[5]);
    EXPECT_EQ(ShopController::Instance()->backgroundInUse(), 5);
    EXPECT_TRUE(BranchesWear(game, game::sprites::kBranches[4]));
    game.Tap(game::paths::kBtnShop);
    EXPECT_EQ(Label(game, "BackGround_002"), "Use");
    EXPECT_EQ(Label(game, "Stack_005"), "Selected");
    EXPECT_EQ(Label(game, "Stack_001"), "Use");
}

// The text is stored before Start, because the cells take their state from the store as the game
// comes up. The last check makes sure that reading an unknown text does not overwrite it.
TEST(Shop, AStoredKeyOfAnyOtherTextLeavesTheCellAsItWas) {
    GameFixture game;
    game.prefs().SetString("BackGround_003", "gold");
    game.Start();
    game.Tap(game::paths::kBtnShop);
    // The scene's cells start locked: that look stays.
    EXPECT_EQ(Cell(game, "BackGround_003").stateItem(), ItemControl::StateItem::Lock);
    EXPECT_EQ(game.prefs().GetString("BackGround_003"), "gold");
}

// The value handed to ChangeGrid, then whether each tab's mark and list should be active
// afterwards.
struct TabCase {
    int value;
    bool bgOn, bgList, stackOn, stackList;
};

TEST(Shop, TabsShowTheirListAndMark) {
    GameFixture game;
    game.Start();
    game.Tap(game::paths::kBtnShop);
    ShopController& shop = *ShopController::Instance();
    // The order matters, as all cases act on the same shop. 3 shows the branch styles, 1 the
    // backgrounds and 2 neither, while other values leave things as the case before left them: 0
    // and 4 come after 2, so everything stays hidden, and -1 comes after 3, so the branch styles
    // stay shown.
    const TabCase cases[] = {
        {3, false, false, true, true},   {1, true, true, false, false},
        {2, false, false, false, false}, {0, false, false, false, false},  // unchanged
        {4, false, false, false, false},                                   // unchanged
        {3, false, false, true, true},   {-1, false, false, true, true},   // unchanged
    };
    for (const TabCase& c : cases) {
        shop.ChangeGrid(c.value);
        EXPECT_EQ(shop.bgOnOb->activeSelf(), c.bgOn) << c.value;
        EXPECT_EQ(shop.bgScroll->activeSelf(), c.bgList) << c.value;
        EXPECT_EQ(shop.stackOnOb->activeSelf(), c.stackOn) << c.value;
        EXPECT_EQ(shop.stackScroll->activeSelf(), c.stackList) << c.value;
    }
}

// A cell pressed in the very frame its tab opens is the cell under the finger: the list is
// laid out when it is shown, not at the end of that frame.
TEST(Shop, ACellPressedInTheFrameItsTabOpensIsTheOneUnderTheFinger) {
    for (const char* cell : {"Stack_001", "Stack_003", "Stack_005"}) {
        GameFixture game;
        game.Start();
        TapAndDraw(game, game::paths::kBtnShop);
        // A plain Tap, with no frame run after it: an extra frame would lay the list out anyway
        // and the test would no longer show that opening the tab does it.
        game.Tap(game::paths::kBtnTabStack);
        const engine::Transform* t = game.engine().Find(CellPath(cell))->transform();
        // Asks what a press at the cell's centre would hit, without pressing, so nothing is opened
        // or bought.
        const engine::Graphic* hit = game.engine().eventSystem().Raycast(t->WorldCentre());
        bool onCell = false;
        // The graphic hit may be a child of the cell, such as its icon or label, so the walk goes
        // up through the parents looking for the cell. When nothing is hit the loop does not run
        // and the check fails.
        for (const engine::Transform* n = hit ? hit->transform() : nullptr; n; n = n->parent())
            onCell |= n == t;
        EXPECT_TRUE(onCell) << cell << ": the press lands on "
                            << (hit ? hit->gameObject()->name() : std::string("nothing"));
    }
}

TEST(Shop, ClosingDuringPlayHidesTheCoinBoxAndOverTheWinPanelKeepsIt) {
    GameFixture game;
    game.Start();
    game.Tap(game::paths::kBtnShop);
    EXPECT_TRUE(game.Shown("Canvas/BoxCoin"));
    game.Tap(game::paths::kBtnCloseShop);
    EXPECT_FALSE(game.Shown(game::paths::kShopPanel));
    EXPECT_FALSE(game.Shown("Canvas/BoxCoin"));
    // From here the level is won and the win panel is up, and the coin box belongs to that panel
    // as well, so closing the shop must leave it shown.
    game.gm().finish(true);
    game.ui().ShowWin();
    ShopController::Instance()->OpenShop();
    game.Tap(game::paths::kBtnCloseShop);
    EXPECT_TRUE(game.Shown("Canvas/BoxCoin"));
}

// The bar shows the stored balance and has to follow it both when it is set from outside the shop
// and when a purchase lowers it.
TEST(Shop, TheTopBarBalanceFollowsThePurchase) {
    GameFixture game;
    game.Start();
    game.prefs().SetInt("coin", 1000);
    // The bar takes up the new balance during a frame, so one is run before its text is read.
    game.Frames(1);
    auto* bar = game.engine().Find("Canvas/MainPanel/TopBar/TxtCoin")->GetComponent<engine::Text>();
    EXPECT_EQ(bar->text(), "1000");
    OpenShopOn(game, game::paths::kBtnTabBG);
    game.Tap(CellPath("BackGround_001"));
    game.Tap(game::paths::kBtnConfirm);
    game.Tap(game::paths::kBtnCloseShop);
    game.Frames(1);
    EXPECT_EQ(bar->text(), std::to_string(1000 - ShopController::Instance()->GetCurPrice(
                                                     0, ItemControl::Type::BG)));
}

}  // namespace

namespace {

// Calls the popup's buy step directly, since tapping a cell with 10 coins would bring up the
// advert offer and never reach it.
TEST(Shop, ABuyThatCannotBePaidLeavesTheItemInUse) {
    // The balance can fall between the popup opening and the confirm (an
    // edited store): nothing changes then, and a branch style stays in use.
    GameFixture game;
    game.Start();
    game.prefs().SetInt("coin", 10);
    // Index 3 is "Stack_004", the key checked below. The step has to compare the balance with the
    // price itself.
    Popup().OnClickBuy(3, ItemControl::Type::Stack);
    EXPECT_EQ(game.prefs().GetInt("coin"), 10);
    EXPECT_EQ(game.prefs().GetString("Stack_001"), "selected");
    EXPECT_FALSE(game.prefs().HasKey("Stack_004"));
    EXPECT_TRUE(BranchesWear(game, game::sprites::kBranches[0]));
}

}  // namespace

namespace {

TEST(Shop, ABuyWhileTheOffersCoinsAreStillFlyingLeavesTheCoinBoxOnTheBalance) {
    // A player short of coins watches the offer's video, and buys the item before its coins
    // have landed on the coin box (before they take off, and on their way): the box counts the
    // coins in, never shows fewer than none, and ends on what is left.
    for (const int buyAfter : {2, 100}) {
        GameFixture game;
        game.Start();
        const int price = ShopController::Instance()->GetCurPrice(0, ItemControl::Type::BG);
        const int offer = game.gm().coinWatchAds();
        // With an offer of nothing, the balance below would equal the price and the first tap
        // would buy at once, without a video.
        ASSERT_GT(offer, 0);
        // Short by exactly what the video pays, so the balance afterwards is the price and the
        // purchase ends on zero, where a wrong count on the box would fall below none.
        game.prefs().SetInt("coin", price - offer);
        OpenShopOn(game, game::paths::kBtnTabBG);
        game.Tap(CellPath("BackGround_001"));
        // This confirm takes the offer and asks for the video; the one after the video buys.
        game.Tap(game::paths::kBtnConfirm);
        game.Frames(2);
        // The video is first watched to its end and then closed, as a player would do it.
        ASSERT_TRUE(game.services().ads.FinishVideo(true));
        ASSERT_TRUE(game.services().ads.CloseVideo());
        game.Frames(buyAfter);
        // The stored balance already holds the whole offer while the coins on screen are still to
        // land. That is why the item can be bought this early, and why the box and the store
        // differ for a while.
        ASSERT_EQ(game.prefs().GetInt("coin"), price);
        game.Tap(CellPath("BackGround_001"));
        game.Tap(game::paths::kBtnConfirm);
        ASSERT_EQ(game.prefs().GetInt("coin"), 0);
        // Six seconds at 60 frames a second, long enough for the coins to land and the box to
        // settle. Each frame is checked, because a number below zero might show for just a moment.
        for (int frame = 0; frame < 6 * 60; ++frame) {
            game.Frames(1);
            ASSERT_GE(std::stoi(game.ui().txtCoin->text()), 0) << buyAfter << " " << frame;
        }
        EXPECT_EQ(game.ui().txtCoin->text(), "0") << buyAfter;
        EXPECT_EQ(game.prefs().GetString("BackGround_001"), "selected");
    }
}

}  // namespace
