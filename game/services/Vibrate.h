// One short buzz of the device vibrator, and the switch that allows it.
// The switch is shared by every Vibrate component and not stored: the first
// frame of any Vibrate component turns it on, so every start of the game
// begins with vibration on.
#pragma once

#include "engine/core/Component.h"

namespace game {

class Vibrate final : public engine::ComponentOf<Vibrate> {
public:
    static constexpr int kBuzzMilliseconds = 60;
    static inline bool IsVibrate = false;

    const char* typeName() const override { return "Vibrate"; }
    void Start() override;

    // A buzz of kBuzzMilliseconds when the switch is on; otherwise nothing.
    void OnVibration();
    void OnandOff();
};

}  // namespace game
