/*
 * Brings the board in line with the preference store at start: it finds which background and
 * branch style are marked as selected, shows their sprites and the background's moving layer, then
 * fills in the coin label. The two indices found are kept for other code to ask for.
 */
#include "game/services/ShopController.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/AnimBGController.h"
#include "game/core/GameManager.h"
#include "game/core/Stack.h"
#include "game/scenes/SpriteNames.h"

namespace game {

namespace {

// The item in use of one kind: the first key of the kind that holds "selected".
int SelectedItem(const engine::IPreferenceStore& prefs, const char* prefix, int fallback) {
    // Keys count from 1 and indices from 0: "Stack_001" gives 0 and "BackGround_006" gives 5. If
    // several are marked, the lowest wins.
    for (int i = 0; i < 6; ++i) {
        const std::string key = std::string(prefix) + "_00" + std::to_string(i + 1);
        if (prefs.GetString(key) == "selected") return i;
    }
    return fallback;
}

}  // namespace

void ShopController::Start() {
    RestoreBoard();
    SetTextCoinTotal();
}

void ShopController::RestoreBoard() {
    const engine::IPreferenceStore& prefs = *engine().services().prefs;
    background_ = SelectedItem(prefs, "BackGround", 5);
    branchStyle_ = SelectedItem(prefs, "Stack", 0);
    if (imgBackground)
        imgBackground->sprite(std::string(sprites::kBackgrounds[size_t(background_)]));
    // The background's own moving layer.
    Singleton<AnimBGController>::Instance()->ActiveAnim(background_);
    // Restyles only the branches listed at this moment.
    for (Stack* s : Singleton<GameManager>::Instance()->LstStack())
        if (s->img) s->img->sprite(std::string(sprites::kBranches[size_t(branchStyle_)]));
}

void ShopController::SetTextCoinTotal() {
    engine::IPreferenceStore& prefs = *engine().services().prefs;
    if (!prefs.HasKey(GameManager::kKeyCoin)) prefs.SetInt(GameManager::kKeyCoin, 0);
    if (txtCoinTotal) txtCoinTotal->text(std::to_string(prefs.GetInt(GameManager::kKeyCoin, 0)));
}

}  // namespace game
