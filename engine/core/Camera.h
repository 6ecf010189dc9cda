// The perspective camera that looks straight at the board plane (z = 0) from
// `distance` in front of it. Its vertical field of view decides how many
// world units the screen shows; screen points map to the board plane.
#pragma once

#include <cmath>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/ScreenFit.h"
#include "engine/core/Transform.h"

namespace engine {

class Camera final : public ComponentOf<Camera> {
public:
    const char* typeName() const override { return "Camera"; }

    float fieldOfView() const { return fieldOfView_; }
    void fieldOfView(float degrees) { fieldOfView_ = degrees; }
    float distance() const { return distance_; }
    void distance(float d) { distance_ = d; }
    Color backgroundColor{0.8f, 0.9f, 1.0f, 1.0f};

    // World units shown from the bottom to the top of the screen.
    float visibleHeight() const {
        return 2.0f * distance_ * std::tan(fieldOfView_ * 0.5f * kDeg2Rad);
    }
    float visibleWidth() const {
        const Engine& e = engine();
        return visibleHeight() * float(e.screenWidth()) / float(e.screenHeight());
    }
    // Pixel (origin at the top left, y down) to a point on the board plane.
    Vec3 ScreenToWorldPoint(Vec2 pixel) const {
        const Engine& e = engine();
        const Vec3 c = transform()->position();
        const float h = visibleHeight(), w = visibleWidth();
        return {c.x + (pixel.x / float(e.screenWidth()) - 0.5f) * w,
                c.y + (0.5f - pixel.y / float(e.screenHeight())) * h, 0};
    }
    Vec2 WorldToScreenPoint(Vec3 world) const {
        const Engine& e = engine();
        const Vec3 c = transform()->position();
        return {((world.x - c.x) / visibleWidth() + 0.5f) * float(e.screenWidth()),
                (0.5f - (world.y - c.y) / visibleHeight()) * float(e.screenHeight())};
    }

private:
    float fieldOfView_ = 65;
    // At this distance a 65 degree view (tan 32.5 degrees = 0.6370703) shows
    // the world height of the design screen.
    float distance_ = DesignScreen::kWorldHeight / 2 / 0.6370703f;
};

}  // namespace engine
