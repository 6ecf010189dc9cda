// One cell of the shop: a background or a branch style, with its picture,
// its lock mark and its state button, which shows the price (locked), "Use"
// (owned) or "Selected" (in use). The item's state is stored under its name
// ("BackGround_001" ... "Stack_006"): absent is locked, "unselect" owned,
// "selected" in use.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/services/StoredKeys.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class ItemControl final : public engine::ComponentOf<ItemControl> {
public:
    enum class Type { BG = 0, Stack = 1, Bird = 2 };
    enum class StateItem { Lock = 0, Unlocked = 1 };
    enum class NameItem {
        BackGround_001 = 0,
        BackGround_002,
        BackGround_003,
        BackGround_004,
        BackGround_005,
        BackGround_006,
        Stack_001,
        Stack_002,
        Stack_003,
        Stack_004,
        Stack_005,
        Stack_006,
    };
    static constexpr std::array<const char*, 12> kKeys = keys::kItems;
    static constexpr const char* kSelected = keys::kItemSelected;
    static constexpr const char* kUnselect = keys::kItemUnselect;
    static constexpr const char* kLabelUse = "Use";
    static constexpr const char* kLabelSelected = "Selected";

    // The item's preference key: the name of its NameItem value.
    static const char* KeyOf(NameItem name) { return kKeys[size_t(name)]; }

    const char* typeName() const override { return "ItemControl"; }
    // Takes the state button's label: the first label inside it.
    void Awake() override;

    StateItem stateItem() const { return _stateItem; }
    int indexItem() const { return _indexItem; }
    void indexItem(int value) { _indexItem = value; }
    // In use: owned, with "Selected" on its button.
    bool inUse() const;

    // The state from the stored key; any other text leaves the cell as it is.
    void CheckState();
    void StateLocked();
    // Applies the item to the board, then stores "selected".
    void StateSelected();
    void StateUnSelect();
    // The cell's button: the use popup for an owned item, else the buy popup.
    void OnClickChooseItem(int index);

    Type type = Type::BG;
    NameItem nameItem = NameItem::BackGround_001;
    engine::Ref<engine::Image> imgItem;
    engine::Ref<engine::Image> _btnState;
    engine::Ref<engine::GameObject> locked, iconGold;
    engine::Ref<engine::Text> txtState;
    std::string sprStateWatch, sprStateSelected, sprStateUnSelecte;

private:
    void Look(bool lockMark, std::string label, const std::string& sprite, bool coin);

    StateItem _stateItem = StateItem::Lock;
    int _indexItem = 0;
};

}  // namespace game
