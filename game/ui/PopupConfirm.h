// The shop's confirmation popup: "Buy this?" with the price, "Use this?" for
// an owned item, and, when the coins are short, "UH OH!" with an advert that
// pays coins. The confirm button's actions set by the code are replaced each
// time the popup opens; the scene's own action closes the popup.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/ui/ItemControl.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

class PopupConfirm final : public engine::ComponentOf<PopupConfirm> {
public:
    static constexpr const char* kTitleBuy = "Buy this?";
    static constexpr const char* kTitleUse = "Use this?";
    static constexpr const char* kTitleShort = "UH OH!";
    static constexpr const char* kContentShort = "Not enough gold";

    const char* typeName() const override { return "PopupConfirm"; }

    // The buy popup, or the advert offer when the balance is below `price`.
    void ShowPopupBuy(int price, const std::string& sprItem, int index, ItemControl::Type type);
    // The use popup: confirming runs `callback`.
    void ShowPopupCar(const std::string& sprItem, std::function<void()> callback);
    // Pays `index`'s price (a balance equal to it is enough) and puts the item in use.
    void OnClickBuy(int index, ItemControl::Type type);

    engine::Ref<engine::Text> txtTitle, txtContent, txtPrice, txtUse;
    engine::Ref<engine::Image> imageItem;
    engine::Ref<engine::Button> btnConfirm;
    engine::Ref<engine::GameObject> imgCoin;
    std::string sprUse, sprWatchAds;

private:
    void ConfirmLook(const std::string& sprite);
};

}  // namespace game
