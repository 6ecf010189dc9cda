// Placeholder: only the start-up restore of the stored background and branch style and
// SetTextCoinTotal are built; the shop panel, its items, prices, purchases and the coin offer are
// not built yet.
//
// The shop's side of the board: which background and branch style are in use.
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "game/core/Singleton.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class ShopController final : public Singleton<ShopController> {
public:
    void Start() override;

    // Shows the stored balance on the coin label ("coin" is written as 0 when absent).
    void SetTextCoinTotal();
    // Puts the stored background and branch style on the board.
    void RestoreBoard();
    int backgroundInUse() const { return background_; }
    int branchStyleInUse() const { return branchStyle_; }

    engine::Ref<engine::Image> imgBackground;
    engine::Ref<engine::Text> txtCoinTotal;

private:
    int background_ = 5;
    int branchStyle_ = 0;
};

}  // namespace game
