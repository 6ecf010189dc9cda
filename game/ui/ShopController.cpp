/*
 * Holds the shop's cells and dresses the board with the chosen items. Start gathers the cells and
 * lets each read its stored state; a selected one calls back into SetCurBG or SetCurStack, so the
 * board is dressed while the lists fill. One index serves for an item's cell, price, icon and
 * board picture. Background and branch style meet in DressBranches, which runs after a change of
 * either, because the branch picture can depend on both.
 */
#include "game/ui/ShopController.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/AnimBGController.h"
#include "game/core/GameManager.h"
#include "game/core/Stack.h"
#include "game/ui/UIController.h"

namespace game {

namespace {

void Show(const engine::Ref<engine::GameObject>& o, bool value) {
    if (o) o->SetActive(value);
}

// Looks up an entry with a bounds check: in a list of three, index 2 gives the last, while 3 and
// -1 give null. The pointer leads into the list itself, so it must not be kept across a change of
// that list.
template <class T>
const T* At(const std::vector<T>& list, int index) {
    return index >= 0 && size_t(index) < list.size() ? &list[size_t(index)] : nullptr;
}

}  // namespace

void ShopController::Start() {
    lstItemBG.clear();
    Fill(lstItemBG, contentItem.get(), lstIconItemBG);
    Fill(lstItemStack, contentStack.get(), lstIconItemStack);
    Show(stackOnOb, false);
    Show(stackScroll, false);
    // The balance box reads right from the start.
    SetTextCoinTotal();
}

void ShopController::Fill(std::vector<engine::Ref<ItemControl>>& list, engine::Transform* content,
                          const std::vector<std::string>& icons) {
    if (!content) return;
    for (int i = 0; i < content->childCount(); ++i) {
        auto* cell = content->GetChild(i)->gameObject()->GetComponent<ItemControl>();
        if (!cell) continue;
        list.emplace_back(cell);
        // Set before CheckState, which uses it to find the price of a locked cell or the board
        // picture of a selected one.
        cell->indexItem(i);
        if (const std::string* icon = At(icons, i); icon && cell->imgItem)
            cell->imgItem->sprite(*icon);
        cell->CheckState();
    }
}

void ShopController::OpenShop() {
    Show(shopPanel, true);
    SetTextCoinTotal();
    // The looks are rebuilt from the store on each opening, and the items in use are applied to
    // the board again on the way.
    for (const auto& cell : lstItemBG)
        if (cell) cell->CheckState();
    for (const auto& cell : lstItemStack)
        if (cell) cell->CheckState();
}

void ShopController::CloseShop() {
    Show(shopPanel, false);
    Singleton<UIController>::Instance()->ActiveBoxCoin(
        Singleton<GameManager>::Instance()->finish());
}

// 1 shows the backgrounds and 3 the branches; 2 passes the check but matches neither, so it hides
// both. Other values leave the view as it is.
void ShopController::ChangeGrid(int value) {
    if (value < 1 || value > 3) return;
    Show(bgOnOb, value == 1);
    Show(bgScroll, value == 1);
    Show(stackOnOb, value == 3);
    Show(stackScroll, value == 3);
}

void ShopController::SetCurBG(int index) {
    if (const std::string* sprite = At(lstSprItemBG, index); sprite && curBG)
        curBG->sprite(*sprite);
    // Kept even when the list has no picture for the index, and set before DressBranches, which
    // reads it to choose the branch pictures.
    background_ = index;
    Singleton<AnimBGController>::Instance()->ActiveAnim(index);
    DressBranches();
}

void ShopController::SetCurStack(int index) {
    // An index without a picture is refused here, so the branches keep their present style.
    if (!At(lstSprItemStack, index)) return;
    branchStyle_ = index;
    DressBranches();
}

std::string ShopController::BranchSprite(int style) const {
    const std::string* sprite = nullptr;
    // The moonlit background has branch pictures of its own; a style missing there falls back to
    // the normal list, and one missing in both gives an empty string. The test for 0 keeps two
    // negative indices from passing as a match.
    if (background_ >= 0 && background_ == moonlitBG) sprite = At(lstSprItemStackMoonlit, style);
    if (!sprite) sprite = At(lstSprItemStack, style);
    return sprite ? *sprite : std::string();
}

void ShopController::DressBranches() {
    const std::string sprite = BranchSprite(branchStyle_);
    // No picture for this style: the branches stay as they are.
    if (sprite.empty()) return;
    for (Stack* s : Singleton<GameManager>::Instance()->LstStack())
        if (s->img) s->img->sprite(sprite);
}

void ShopController::SetStateUnSelect(ItemControl::Type type) {
    // Locked cells must be passed over: StateUnSelect stores "unselect", which would make them
    // owned without payment.
    for (const auto& cell : type == ItemControl::Type::Stack ? lstItemStack : lstItemBG)
        if (cell && cell->stateItem() == ItemControl::StateItem::Unlocked) cell->StateUnSelect();
}

int ShopController::GetCurPrice(int index, ItemControl::Type type) const {
    const int* price = At(type == ItemControl::Type::Stack ? lstPriceStack : lstPriceBG, index);
    return price ? *price : kNoPrice;
}

void ShopController::SetTextCoinTotal() {
    engine::IPreferenceStore& prefs = *engine().services().prefs;
    // Creates the balance at 0 when there is none yet, so the key exists from the first display
    // on.
    if (!prefs.HasKey(GameManager::kKeyCoin)) prefs.SetInt(GameManager::kKeyCoin, 0);
    if (txtCoinTotal) txtCoinTotal->text(std::to_string(prefs.GetInt(GameManager::kKeyCoin, 0)));
}

// Null for an index outside the list and for an empty Ref alike, so callers need a single check.
ItemControl* ShopController::Cell(ItemControl::Type type, int index) const {
    const auto* cell = At(type == ItemControl::Type::Stack ? lstItemStack : lstItemBG, index);
    return cell ? cell->get() : nullptr;
}

}  // namespace game
