#include "game/modes/FogMode.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/modes/Tutorial.h"

namespace game {

void FogMode::UpdateRemoveFog() {
    if (txtNumRemoveFog) txtNumRemoveFog->text(std::to_string(numRemoveFog));
    const bool empty = numRemoveFog <= 0;
    if (imgAdsRemoveFog) imgAdsRemoveFog->gameObject()->SetActive(empty);
    // On the first fog level only the tutorial's step makes the button pressable.
    const bool pressableLevel = Singleton<GameManager>::Instance()->indexLevel() != 4;
    if (btnRemoveFog) btnRemoveFog->interactable(pressableLevel && (!empty || !usedRemoveFog));
}

void FogMode::RewardRemoveFog() {
    Singleton<Tutorial>::Instance()->TurnOffSuggest(false);
    usedRemoveFog = true;
    numRemoveFog = 1;
    UpdateRemoveFog();
}

}  // namespace game
