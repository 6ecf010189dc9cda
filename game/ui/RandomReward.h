// Placeholder: the offer label steps through 1 to 4 times the level's coins in a fixed order, a
// step every 0.25 s while play is set; the animated offer is not built yet.
//
// The changing amount on the win panel's double-reward button.
#pragma once

#include "engine/core/Object.h"
#include "game/core/Singleton.h"

namespace engine {
class Text;
}

namespace game {

class RandomReward final : public Singleton<RandomReward> {
public:
    static constexpr float kStepTime = 0.25f;

    void Update() override;

    bool play = false;
    engine::Ref<engine::Text> txt;

private:
    float elapsed_ = 0;
    int multiple_ = 1;
};

}  // namespace game
