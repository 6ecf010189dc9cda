// The win panel's multiplier label on the double-reward button: while `play`
// is set it steps through 2, 3, 4 and 1 times the level's coins, one step
// every `delayTime` seconds, with a small pop of the label on each step. The
// reward button pays the amount the label shows when it is pressed. The
// count of steps carries on from one win to the next.
#pragma once

#include "engine/core/Object.h"
#include "game/core/Singleton.h"

namespace engine {
class Text;
}

namespace game {

class RandomReward final : public Singleton<RandomReward> {
public:
    static constexpr float kPopTime = 0.2f;
    static constexpr float kPopScale = 0.18f;

    // Its own creation step (not the base's): the label (on its object, or the
    // scene's), which must read as a whole number from the start: the level's coins.
    void Awake() override;
    void Update() override;

    // The multiple of the level's coins that step `count` shows: 2, 3, 4, 1, 2, ...
    static int Multiple(int count) { return count % 4 + 1; }

    float delayTime = 0.5f;
    bool play = false;
    int count = 0;
    engine::Ref<engine::Text> txt;
    float time = 0;
};

}  // namespace game
