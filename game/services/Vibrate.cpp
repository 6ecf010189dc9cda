/*
 * Sends one fixed-length buzz to the device vibrator, if there is one, while a switch shared by
 * all instances is on.
 */
#include "game/services/Vibrate.h"

#include "engine/core/Engine.h"
#include "engine/sdk/IVibrator.h"

namespace game {

void Vibrate::Start() {
    IsVibrate = true;
}

void Vibrate::OnVibration() {
    if (!IsVibrate) return;
    if (engine::sdk::IVibrator* v = engine().services().vibrator) v->Vibrate(kBuzzMilliseconds);
}

void Vibrate::OnandOff() {
    IsVibrate = !IsVibrate;
}

}  // namespace game
