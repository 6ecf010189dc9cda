/*
 * Serves three offers with one popup by swapping its texts, pictures and confirm action.
 * ShowPopupBuy compares the stored balance with the price and wires the button to a purchase or to
 * an advert, while ShowPopupCar wires it to the caller's callback. A purchase ends in OnClickBuy,
 * which reads price and balance afresh, moves the selection in the shop and then takes the coins.
 */
#include "game/ui/PopupConfirm.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/services/AdManager.h"
#include "game/ui/AnimCountTxt.h"
#include "game/ui/ShopController.h"
#include "game/ui/UIController.h"

namespace game {

namespace {

void Show(const engine::Ref<engine::Text>& t, bool value) {
    if (t) t->gameObject()->SetActive(value);
}

void SetText(const engine::Ref<engine::Text>& t, std::string text) {
    if (t) t->text(std::move(text));
}

int Balance(engine::Engine& e) {
    return e.services().prefs->GetInt(GameManager::kKeyCoin, 0);
}

}  // namespace

void PopupConfirm::ConfirmLook(const std::string& sprite) {
    if (!btnConfirm) return;
    if (auto* img = btnConfirm->gameObject()->GetComponent<engine::Image>()) img->sprite(sprite);
}

void PopupConfirm::ShowPopupBuy(int price, const std::string& sprItem, int index,
                                ItemControl::Type type) {
    gameObject()->SetActive(true);
    Show(txtUse, false);
    Show(txtPrice, true);
    if (imageItem) imageItem->sprite(sprItem);
    if (imgCoin) imgCoin->SetActive(true);
    const int balance = Balance(engine());
    // Cleared before the branch, so both offers start without the last one's action; otherwise one
    // press could also buy the item shown before.
    if (btnConfirm) btnConfirm->onClick().RemoveAllListeners();
    // With a price of 500, a balance of 499 gets the advert and 500 gets the purchase.
    if (balance < price) {
        ConfirmLook(sprWatchAds);
        SetText(txtTitle, kTitleShort);
        SetText(txtContent, kContentShort);
        Show(txtContent, true);
        SetText(txtPrice, "+" + std::to_string(Singleton<GameManager>::Instance()->coinWatchAds()));
        if (btnConfirm)
            btnConfirm->onClick().AddListener([] {
                AdManager* ads = AdManager::instance.get();
                if (!ads) return;
                // Raised before the call, so whatever showRewardVideo runs already finds it set.
                ads->watchAdsGetCoin = true;
                ads->showRewardVideo();
            });
        return;
    }
    ConfirmLook(sprUse);
    SetText(txtTitle, kTitleBuy);
    Show(txtContent, false);
    SetText(txtPrice, std::to_string(price));
    // The press comes later, so the action holds a Ref and checks it instead of relying on this.
    engine::Ref<PopupConfirm> self(this);
    if (btnConfirm)
        btnConfirm->onClick().AddListener([self, index, type] {
            if (PopupConfirm* p = self.get()) p->OnClickBuy(index, type);
        });
}

void PopupConfirm::ShowPopupCar(const std::string& sprItem, std::function<void()> callback) {
    SetText(txtTitle, kTitleUse);
    Show(txtContent, false);
    if (imageItem) imageItem->sprite(sprItem);
    gameObject()->SetActive(true);
    ConfirmLook(sprUse);
    Show(txtUse, true);
    Show(txtPrice, false);
    if (imgCoin) imgCoin->SetActive(false);
    if (!btnConfirm) return;
    btnConfirm->onClick().RemoveAllListeners();
    SetText(txtUse, ItemControl::kLabelUse);
    btnConfirm->interactable(true);
    btnConfirm->onClick().AddListener([callback = std::move(callback)] {
        if (callback) callback();
    });
}

void PopupConfirm::OnClickBuy(int index, ItemControl::Type type) {
    ShopController& shop = *Singleton<ShopController>::Instance();
    ItemControl* cell = shop.Cell(type, index);
    if (!cell) return;
    // Read again rather than carried over from the popup, since the balance may have changed while
    // it was open.
    const int price = shop.GetCurPrice(index, cell->type);
    const int balance = Balance(engine());
    // Checked first: a purchase that cannot be paid leaves the item in use as it was.
    if (balance < price) return;
    // Has to come before the new selection: it resets every owned cell of the kind, and the bought
    // cell, still locked here, is passed over. Run afterwards, it would turn the new item back to
    // "Use".
    shop.SetStateUnSelect(type);
    cell->StateSelected();
    // The counter gets both ends worked out from the balance read before paying: 700 coins and a
    // price of 500 count from 700 to 200.
    if (AnimCountTxt* counter = Singleton<UIController>::Instance()->animTxtCoin())
        counter->StartAnim(balance, GameManager::AddClamped(balance, -(long long)price), false);
    Singleton<GameManager>::Instance()->PlusCoin(-price);
}

}  // namespace game
