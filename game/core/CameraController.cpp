/*
 * Widens the camera's field of view on screens narrower than the design, so the designed width
 * still fits. The fit runs at start and again in LateUpdate whenever the screen size changes.
 */
#include "game/core/CameraController.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "game/util/Debug.h"

namespace game {

float CameraController::FittedFieldOfView(int screenWidth, int screenHeight) const {
    if (SizeWidthScreen <= 0 || SizeHeightScreen <= 0 || screenWidth <= 0 || screenHeight <= 0) {
        return SizeSample;
    }
    const float designAspect = float(SizeWidthScreen) / float(SizeHeightScreen);
    const float screenAspect = float(screenWidth) / float(screenHeight);
    // A 1080 by 1920 design on a 1080 by 2400 screen gives 0.5625 / 0.45 * 0.95 = 1.1875; wider
    // screens stay at 1.
    float factor = designAspect / screenAspect * 0.95f;
    if (factor < 1) factor = 1;
    return std::min(factor * SizeSample, kWidestFieldOfView);
}

void CameraController::Start() {
    Fit();
}

void CameraController::LateUpdate() {
    if (engine().screenWidth() != fittedWidth_ || engine().screenHeight() != fittedHeight_) Fit();
}

void CameraController::Fit() {
    // Stored before the camera check, so a missing camera is logged once per screen size, not
    // every frame.
    fittedWidth_ = engine().screenWidth();
    fittedHeight_ = engine().screenHeight();
    engine::Camera* camera = cam.get();
    if (!camera) {
        Debug::LogWarning("[CameraController] no camera to fit");
        return;
    }
    camera->fieldOfView(FittedFieldOfView(fittedWidth_, fittedHeight_));
}

}  // namespace game
