/*
 * Switches the animated background objects so that at most the chosen one is active, skipping
 * empty entries.
 */
#include "game/core/AnimBGController.h"

#include "engine/core/CloneMap.h"

namespace game {

void AnimBGController::ActiveAnim(int index) {
    for (std::size_t i = 0; i < lstAnimBG.size(); ++i) {
        if (engine::GameObject* background = lstAnimBG[i].get()) {
            background->SetActive(static_cast<int>(i) == index);
        }
    }
}

// Replaces each entry with its counterpart from the clone map, so a cloned controller switches its
// own backgrounds.
void AnimBGController::OnCloned(const engine::CloneMap& map) {
    for (auto& background : lstAnimBG) background = map.Map(background);
}

}  // namespace game
