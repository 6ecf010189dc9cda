// The shop: six board backgrounds and six branch styles, bought with coins
// and put in use, one of each kind at a time; the one in use is on the board
// (the background image and every branch). Two tabs show the two lists of
// cells; the balance label shows the stored coins. A player without enough
// coins is offered coins for a rewarded advert instead (the popup's part).
#pragma once

#include <climits>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/core/Singleton.h"
#include "game/ui/ItemControl.h"

namespace engine {
class Image;
class Text;
class Transform;
}  // namespace engine

namespace game {

class PopupConfirm;

class ShopController final : public Singleton<ShopController> {
public:
    // The price of a cell the lists hold no price for: more than any balance.
    static constexpr int kNoPrice = INT_MAX;

    // The shop's set-up on its first frame: the cells from the two contents
    // (which restores the stored background and branch style on the board),
    // and the background tab shown.
    void Start() override;

    void OpenShop();
    // The coin box stays shown only when the level is finished (the shop was over the win panel).
    void CloseShop();
    // 1: the background tab, 3: the branch-style tab, 2: neither; anything else changes nothing.
    void ChangeGrid(int value);
    void SetCurBG(int index);
    void SetCurStack(int index);
    // The owned cells of `type` that are in use become owned, not in use.
    void SetStateUnSelect(ItemControl::Type type);
    int GetCurPrice(int index, ItemControl::Type type) const;
    // Shows the stored balance ("coin" is written as 0 when absent).
    void SetTextCoinTotal();

    // The cell at `index` of the kind's list (branch styles for Stack, else backgrounds).
    ItemControl* Cell(ItemControl::Type type, int index) const;
    // The sprite branch style `style` wears in front of the background in use: its moonlit
    // look in front of the night, else its day look; empty for a style the lists do not hold.
    std::string BranchSprite(int style) const;
    int backgroundInUse() const { return background_; }
    int branchStyleInUse() const { return branchStyle_; }

    engine::Ref<engine::GameObject> shopPanel;
    engine::Ref<engine::Text> txtCoinTotal;
    engine::Ref<engine::Transform> contentItem, contentStack;
    std::vector<engine::Ref<ItemControl>> lstItemBG, lstItemStack;
    std::vector<std::string> lstIconItemBG, lstIconItemStack;
    std::vector<int> lstPriceBG, lstPriceStack;
    engine::Ref<engine::Image> curBG;
    std::vector<std::string> lstSprItemBG, lstSprItemStack, lstSprItemStackMoonlit;
    int moonlitBG = -1;  // the background the branches wear their moonlit look on
    engine::Ref<PopupConfirm> popBuy;
    engine::Ref<engine::GameObject> bgOnOb, stackOnOb, bgScroll, stackScroll;

private:
    // Every branch wears the style in use in the look for the background in use.
    void DressBranches();
    void Fill(std::vector<engine::Ref<ItemControl>>& list, engine::Transform* content,
              const std::vector<std::string>& icons);

    int background_ = -1;
    int branchStyle_ = -1;
};

}  // namespace game
