#include "game/modes/FogMode.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

void FogMode::UpdateRemoveFog() {
    if (txtNumRemoveFog) txtNumRemoveFog->text(std::to_string(numRemoveFog));
    const bool empty = numRemoveFog <= 0;
    if (imgAdsRemoveFog) imgAdsRemoveFog->gameObject()->SetActive(empty);
    if (btnRemoveFog) btnRemoveFog->interactable(!empty || !usedRemoveFog);
}

void FogMode::RewardRemoveFog() {
    usedRemoveFog = true;
    numRemoveFog = 1;
    UpdateRemoveFog();
}

}  // namespace game
