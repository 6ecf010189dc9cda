/*
 * Converts between design units, screen pixels and the world at the engine's screen size. A given
 * camera does the step between pixels and world, and the fixed view does it otherwise. Design
 * conversions pass through pixels.
 */
#include "engine/core/ScreenFit.h"

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"

namespace engine {

Vec3 DesignScreen::ScreenToWorld(const Engine& engine, const Camera* camera, Vec2 pixel) {
    if (camera) return camera->ScreenToWorldPoint(pixel);
    return PixelToWorld(pixel, engine.screenWidth(), engine.screenHeight());
}

Vec2 DesignScreen::WorldToScreen(const Engine& engine, const Camera* camera, Vec3 world) {
    if (camera) return camera->WorldToScreenPoint(world);
    return WorldToPixel(world, engine.screenWidth(), engine.screenHeight());
}

Vec3 DesignScreen::DesignToWorld(const Engine& engine, const Camera* camera, Vec2 design) {
    // On a 540 x 960 screen, design point (540, 960) becomes pixel (270, 480), which without a
    // camera is the world origin.
    return ScreenToWorld(engine, camera,
                         ToPixels(design, engine.screenWidth(), engine.screenHeight()));
}

Vec2 DesignScreen::WorldToDesign(const Engine& engine, const Camera* camera, Vec3 world) {
    return FromPixels(WorldToScreen(engine, camera, world), engine.screenWidth(),
                      engine.screenHeight());
}

}  // namespace engine
