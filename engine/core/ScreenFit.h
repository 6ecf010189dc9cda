// The design screen and how it fits a real one. The game is laid out on a
// portrait screen of 1080 x 1920 UI units (origin top left, y down, as
// pixels are); a canvas turns 100 UI units into one world unit, so the design
// screen shows 19.2 world units from bottom to top, centred on the world's
// origin when no camera says otherwise. A real screen stretches the design
// screen over its pixels on each axis; the view keeps the design height and
// widens or narrows with the screen's aspect.
//
// Every front-end (the window, the headless game, the web page) converts
// taps and reports through these functions, so they agree to the pixel.
#pragma once

#include "engine/core/Math.h"

namespace engine {

class Camera;
class Engine;

// How far in from each edge of the screen (pixels) its buttons and labels
// keep: clear of a notch, rounded corners and a home indicator. The art is
// drawn to the edges all the same.
struct ScreenInsets {
    float top = 0, right = 0, bottom = 0, left = 0;
    bool operator==(const ScreenInsets&) const = default;
};

struct DesignScreen {
    static constexpr int kWidth = 1080;
    static constexpr int kHeight = 1920;
    static constexpr Vec2 kSize{float(kWidth), float(kHeight)};
    static constexpr float kUnitsPerWorldUnit = 100.0f;
    // The world units the design screen covers.
    static constexpr float kWorldWidth = float(kWidth) / kUnitsPerWorldUnit;
    static constexpr float kWorldHeight = float(kHeight) / kUnitsPerWorldUnit;
    // What a finger presses: 44 CSS pixels of a phone 360 CSS pixels wide, on
    // which the design's width spans the screen.
    static constexpr float kFingerUnits = 44.0f * float(kWidth) / 360.0f;
    // The margin around a button's picture of this size that makes its press
    // area a finger's (none for a button that size or larger).
    static constexpr float FingerPadding(Vec2 size) {
        const float smaller = size.x < size.y ? size.x : size.y;
        return smaller < kFingerUnits ? (kFingerUnits - smaller) / 2 : 0;
    }

    // A design point to a pixel of a screen of this size, and back.
    static constexpr Vec2 ToPixels(Vec2 design, int screenWidth, int screenHeight) {
        return {design.x * float(screenWidth) / float(kWidth),
                design.y * float(screenHeight) / float(kHeight)};
    }
    static constexpr Vec2 FromPixels(Vec2 pixel, int screenWidth, int screenHeight) {
        return {pixel.x * float(kWidth) / float(screenWidth),
                pixel.y * float(kHeight) / float(screenHeight)};
    }

    // The world units a screen of this size shows without a camera: the
    // design height, and the width its aspect gives.
    static constexpr Vec2 ViewSize(int screenWidth, int screenHeight) {
        return {kWorldHeight * float(screenWidth) / float(screenHeight), kWorldHeight};
    }
    // A pixel to the board plane and back, in the view without a camera.
    static constexpr Vec3 PixelToWorld(Vec2 pixel, int screenWidth, int screenHeight) {
        const Vec2 view = ViewSize(screenWidth, screenHeight);
        return {(pixel.x / float(screenWidth) - 0.5f) * view.x,
                (0.5f - pixel.y / float(screenHeight)) * view.y, 0};
    }
    static constexpr Vec2 WorldToPixel(Vec3 world, int screenWidth, int screenHeight) {
        const Vec2 view = ViewSize(screenWidth, screenHeight);
        return {(world.x / view.x + 0.5f) * float(screenWidth),
                (0.5f - world.y / view.y) * float(screenHeight)};
    }

    // A pixel of the engine's screen to the board plane and back, through the
    // camera (the view without a camera when there is none).
    static Vec3 ScreenToWorld(const Engine& engine, const Camera* camera, Vec2 pixel);
    static Vec2 WorldToScreen(const Engine& engine, const Camera* camera, Vec3 world);
    // The same for a point of the design screen: where a tap at that design
    // point lands on any screen, and where a world point shows in design units.
    static Vec3 DesignToWorld(const Engine& engine, const Camera* camera, Vec2 design);
    static Vec2 WorldToDesign(const Engine& engine, const Camera* camera, Vec3 world);
};

}  // namespace engine
