/*
 * Draws before finishing; each call at 1 or more runs onFinish again.
 */
#include "game/ui/LoadingProgress.h"

namespace game {

void LoadingProgress::SetProgress(float value) {
    progress = value;
    UpdateProgress(value);
    if (value >= 1.0f && onFinish) onFinish();
}

}  // namespace game
