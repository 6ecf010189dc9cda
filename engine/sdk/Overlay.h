// The screens an outside service shows over the game (the rewarded video,
// the store's review card), built from the engine's own UI parts so they draw
// wherever the game draws (window, browser page) and can be tapped and read
// headless like the game's own objects. An overlay is a root object of the
// kept scene with a canvas above every canvas of the game and a backdrop that
// takes every tap, so nothing of the game underneath can be pressed.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Math.h"

namespace engine {
class Engine;
class GameObject;
class Transform;
class Image;
class Text;
class Button;
}  // namespace engine

namespace engine::sdk {

// Over the game's canvases.
inline constexpr int kOverlaySortingOrder = 30000;

// The overlay's root: a 1080 x 1920 canvas (UI units, y up, origin at the
// centre) with a backdrop of `backdrop` colour reaching past every screen's edge.
GameObject* CreateOverlay(Engine& engine, const std::string& name, Color backdrop);

Image* OverlayImage(Engine& engine, Transform* parent, const std::string& name, Vec2 size, Vec2 at,
                    Color color);
Text* OverlayText(Engine& engine, Transform* parent, const std::string& name,
                  const std::string& text, float fontSize, Vec2 size, Vec2 at, Color color);
// A plain button: a filled rectangle with a centred label; `onClick` runs on a press.
Button* OverlayButton(Engine& engine, Transform* parent, const std::string& name,
                      const std::string& label, Vec2 size, Vec2 at, Color fill, Color ink,
                      std::function<void()> onClick);

}  // namespace engine::sdk
