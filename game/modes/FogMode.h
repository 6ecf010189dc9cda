// Placeholder: only the remove-fog stock (numRemoveFog, usedRemoveFog), its button refresh
// (UpdateRemoveFog) and RewardRemoveFog are built; the press (OnClickRemoveFog), the wind and the
// fog removal are not built yet.
//
// Fog levels: every fifth level hides the birds below the top bird of a mixed
// branch; a power-up blows the fog away.
#pragma once

#include "engine/core/Object.h"
#include "game/core/Singleton.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

class FogMode final : public Singleton<FogMode> {
public:
    // Shows the stock, the advert icon and whether the button can be pressed.
    void UpdateRemoveFog();
    void RewardRemoveFog();

    engine::Ref<engine::Button> btnRemoveFog;
    engine::Ref<engine::Text> txtNumRemoveFog;
    engine::Ref<engine::Image> imgAdsRemoveFog;
    int numRemoveFog = 0;
    bool usedRemoveFog = false;
};

}  // namespace game
