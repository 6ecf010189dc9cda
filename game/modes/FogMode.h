// Fog levels: every fifth level hides the birds below the top bird of a mixed
// branch. The remove-fog power-up blows every remaining fog off the board: a
// button with a stock label and an advert icon, paid from its stock, by a
// rewarded video once a level, or for free while help adverts are off. Its
// wind gusts over every branch in play (even branches blow left, odd ones
// right), the fog flies 3 units off over 2 s, and the rest of the level is
// played as a classic level. The first fog level gives one removal for free.
#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/core/Singleton.h"

namespace engine {
class Button;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace game {

class FogMode final : public Singleton<FogMode> {
public:
    // How far and how long a fog overlay flies when the wind blows it away.
    static constexpr float kWindDistance = 3.0f;
    static constexpr float kWindTime = 2.0f;
    // The wind starts this far above its branch, in world units.
    static constexpr float kWindAbove = 1.0f;

    // Gathers the wind effects (the children of boxWind) and hides them.
    void Start() override;

    // The button: uses the stock, or asks for a rewarded video (once a level), or with the help
    // adverts off removes the fog for free.
    void OnClickRemoveFog();
    // A paid video grants one removal.
    void RewardRemoveFog();
    // Plays the wind of branch `index` and flies its fog away.
    void ShowWind(int index);
    // Shows the stock, the advert icon and whether the button can be pressed.
    void UpdateRemoveFog();
    // Leaving the level: a wind still blowing stops and its fog stays where the new level puts it.
    void CalmWind();
    // Fog overlays still flying off.
    int windFlights() const { return int(flying_.size()); }

    engine::Ref<engine::Transform> boxWind;
    std::vector<engine::Ref<engine::GameObject>> lstFx_Wind;
    int numRemoveFog = 0;
    engine::Ref<engine::Text> txtNumRemoveFog;
    engine::Ref<engine::Image> imgAdsFog;
    engine::Ref<engine::Button> btnRemoveFog;
    bool usedRemoveFog = false;

private:
    void RemoveFog();
    void Landed(engine::GameObject* fog);

    std::vector<engine::Ref<engine::GameObject>> flying_;
};

}  // namespace game
