// The tutorial hand's tap: it presses in and springs back, over and over,
// so that a new player sees where to tap. Keeps the side the hand faces
// (a mirrored hand stays mirrored). Runs on game time.
#pragma once

#include "engine/core/Component.h"

namespace game {

class HandPulse final : public engine::ComponentOf<HandPulse> {
public:
    // One press and release.
    static constexpr float kPeriod = 0.9f;
    // How far the hand shrinks at the bottom of a press.
    static constexpr float kDepth = 0.12f;

    const char* typeName() const override { return "HandPulse"; }

    void OnEnable() override { time_ = 0; }
    void Update() override;

private:
    float time_ = 0;
};

}  // namespace game
