#include "game/ui/RandomReward.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"

namespace game {

void RandomReward::Update() {
    if (!play || !txt) return;
    elapsed_ += engine().time().deltaTime;
    if (elapsed_ >= kStepTime || txt->text().empty()) {
        elapsed_ = 0;
        multiple_ = multiple_ % 4 + 1;
        txt->text(std::to_string(multiple_ * Singleton<GameManager>::Instance()->coinReward()));
    }
}

}  // namespace game
