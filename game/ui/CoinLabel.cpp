/*
 * Reads the stored balance every frame and rewrites the label only when the number has changed.
 */
#include "game/ui/CoinLabel.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"

namespace game {

void CoinLabel::Awake() {
    txt = gameObject()->GetComponent<engine::Text>();
}

void CoinLabel::Update() {
    const int value = engine().services().prefs->GetInt(GameManager::kKeyCoin, 0);
    // shown_ forces the first write, as a balance of 0 already equals value_'s initial value.
    if (shown_ && value == value_) return;
    if (engine::Text* t = txt.get()) t->text(std::to_string(value));
    shown_ = true;
    value_ = value;
}

}  // namespace game
