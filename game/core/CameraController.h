// Fits the board to the screen on its first frame and again whenever the
// screen changes size (a window resized, a phone turned): on screens narrower
// than the design aspect it widens the camera's vertical field of view in
// proportion, so the whole board stays in view.
#pragma once

#include "engine/core/Camera.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/ScreenFit.h"

namespace game {

class CameraController : public engine::ComponentOf<CameraController> {
public:
    const char* typeName() const override { return "CameraController"; }

    // The field of view, in degrees, on every screen at least 0.95 times as
    // wide (for its height) as the design screen.
    float SizeSample = 65;
    int SizeWidthScreen = engine::DesignScreen::kWidth;
    int SizeHeightScreen = engine::DesignScreen::kHeight;
    engine::Ref<engine::Camera> cam;

    void Start() override;
    void LateUpdate() override;

    // The field of view for a screen of this many pixels.
    float FittedFieldOfView(int screenWidth, int screenHeight) const;

    // Past this a perspective view turns inside out; very thin windows stop here.
    static constexpr float kWidestFieldOfView = 170;

private:
    void Fit();
    int fittedWidth_ = 0, fittedHeight_ = 0;  // the screen of the last fit
};

}  // namespace game
