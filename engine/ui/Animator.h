// A state-name animator for UI effects (the glowing reward button). The game
// switches it on and off; the renderer reads the state and its time.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {

class Animator final : public ComponentOf<Animator> {
public:
    const char* typeName() const override { return "Animator"; }

    void Play(std::string state) {
        state_ = std::move(state);
        stateTime_ = 0;
    }
    const std::string& state() const { return state_; }
    float stateTime() const { return stateTime_; }
    float speed = 1;
    void Update() override;

private:
    std::string state_;
    float stateTime_ = 0;
};

}  // namespace engine
