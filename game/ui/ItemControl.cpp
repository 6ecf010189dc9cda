/*
 * Keeps a shop cell's look, its state field and its stored text in step. CheckState reads the
 * store and hands over to one of the State methods, which set the field and redraw the cell
 * through Look; the two owned states also write their text back. A click changes no state itself:
 * it opens the shop's popup, whose confirm action later comes back to the cell. The cell's index
 * must be set before CheckState, because prices and board pictures are looked up by it.
 */
#include "game/ui/ItemControl.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/PopupConfirm.h"
#include "game/ui/ShopController.h"

namespace game {

namespace {

// Depth first: the object's own label wins, then the children in order, each searched to the
// bottom; null when there is none.
engine::Text* FirstLabel(engine::Transform* t) {
    if (auto* own = t->gameObject()->GetComponent<engine::Text>()) return own;
    for (int i = 0; i < t->childCount(); ++i)
        if (engine::Text* found = FirstLabel(t->GetChild(i))) return found;
    return nullptr;
}

}  // namespace

void ItemControl::Awake() {
    if (_btnState)
        if (engine::Text* label = FirstLabel(_btnState->transform())) txtState = label;
}

// Both owned states are Unlocked, so the button's text tells them apart; a cell without a label
// does not count as in use.
bool ItemControl::inUse() const {
    return _stateItem == StateItem::Unlocked && txtState && txtState->text() == kLabelSelected;
}

void ItemControl::Look(bool lockMark, std::string label, const std::string& sprite, bool coin) {
    if (locked) locked->SetActive(lockMark);
    if (_btnState) {
        _btnState->gameObject()->SetActive(true);
        _btnState->sprite(sprite);
    }
    if (txtState) txtState->text(std::move(label));
    if (iconGold) iconGold->SetActive(coin);
}

void ItemControl::CheckState() {
    const engine::IPreferenceStore& prefs = *engine().services().prefs;
    const char* key = KeyOf(nameItem);
    if (!prefs.HasKey(key)) {
        StateLocked();
        return;
    }
    const std::string stored = prefs.GetString(key);
    // A stored "selected" runs the full selection, so reading the state also puts the item on the
    // board.
    if (stored == kSelected)
        StateSelected();
    else if (stored == kUnselect)
        StateUnSelect();
}

// Writes nothing to the store: a missing key is what marks an item as locked.
void ItemControl::StateLocked() {
    _stateItem = StateItem::Lock;
    const int price = Singleton<ShopController>::Instance()->GetCurPrice(_indexItem, type);
    Look(true, std::to_string(price), sprStateWatch, true);
}

void ItemControl::StateSelected() {
    _stateItem = StateItem::Unlocked;
    ShopController& shop = *Singleton<ShopController>::Instance();
    if (type == Type::Stack) shop.SetCurStack(_indexItem);
    if (type == Type::BG) shop.SetCurBG(_indexItem);
    Look(false, kLabelSelected, sprStateSelected, false);
    engine().services().prefs->SetString(KeyOf(nameItem), kSelected);
}

void ItemControl::StateUnSelect() {
    _stateItem = StateItem::Unlocked;
    Look(false, kLabelUse, sprStateUnSelecte, false);
    engine().services().prefs->SetString(KeyOf(nameItem), kUnselect);
}

void ItemControl::OnClickChooseItem(int index) {
    ShopController& shop = *Singleton<ShopController>::Instance();
    PopupConfirm* popup = shop.popBuy.get();
    if (!popup) return;
    const std::string sprite = imgItem ? imgItem->sprite() : std::string();
    if (_stateItem == StateItem::Unlocked) {
        const Type kind = type;
        // The action carries the kind and index and finds the cell again on confirming. All owned
        // cells of the kind are released first; in the other order the chosen one would be set
        // back to "Use" as well.
        popup->ShowPopupCar(sprite, [kind, index] {
            ShopController& s = *Singleton<ShopController>::Instance();
            s.SetStateUnSelect(kind);
            if (ItemControl* cell = s.Cell(kind, index)) cell->StateSelected();
        });
        return;
    }
    popup->ShowPopupBuy(shop.GetCurPrice(index, type), sprite, index, type);
}

}  // namespace game
