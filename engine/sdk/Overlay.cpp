/*
 * Builds an overlay from ordinary game objects: a root with its canvas and backdrop first, then
 * images, texts and buttons hung under a parent the caller passes. Sizes and positions are in the
 * design screen's UI units, and the root's scale alone turns them into world units. The pointers
 * returned are to objects created through the engine, so a caller can go on to adjust them.
 */
#include "engine/sdk/Overlay.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ScreenFit.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine::sdk {

namespace {

// Wider and taller than the design screen on any screen shape.
constexpr Vec2 kBackdrop{6000, 6000};

// The position is relative to the parent, with z at 0 to keep the parts in the parent's plane.
GameObject* Node(Engine& engine, Transform* parent, const std::string& name, Vec2 size, Vec2 at) {
    GameObject* o = engine.CreateObject(name, parent);
    o->transform()->sizeDelta(size);
    o->transform()->localPosition({at.x, at.y, 0});
    return o;
}

}  // namespace

GameObject* CreateOverlay(Engine& engine, const std::string& name, Color backdrop) {
    GameObject* root = engine.CreateObject(name, engine.persistentScene());
    root->AddComponent<Canvas>()->sortingOrder = kOverlaySortingOrder;
    root->transform()->sizeDelta(DesignScreen::kSize);
    // Children inherit this scale, so they must not apply it again to their own sizes.
    const float worldScale = 1.0f / DesignScreen::kUnitsPerWorldUnit;
    root->transform()->localScale({worldScale, worldScale, 1});
    OverlayImage(engine, root->transform(), "Backdrop", kBackdrop, {0, 0}, backdrop);
    return root;
}

Image* OverlayImage(Engine& engine, Transform* parent, const std::string& name, Vec2 size, Vec2 at,
                    Color color) {
    auto* img = Node(engine, parent, name, size, at)->AddComponent<Image>();
    img->color(color);
    return img;
}

Text* OverlayText(Engine& engine, Transform* parent, const std::string& name,
                  const std::string& text, float fontSize, Vec2 size, Vec2 at, Color color) {
    auto* t = Node(engine, parent, name, size, at)->AddComponent<Text>();
    t->text(text);
    t->fontSize(fontSize);
    t->bold(true);
    t->color(color);
    return t;
}

Button* OverlayButton(Engine& engine, Transform* parent, const std::string& name,
                      const std::string& label, Vec2 size, Vec2 at, Color fill, Color ink,
                      std::function<void()> onClick) {
    Image* face = OverlayImage(engine, parent, name, size, at, fill);
    // A press lands on it over a finger's area, whatever its picture's size.
    face->raycastPadding(DesignScreen::FingerPadding(size));
    // The button shares the image's object, so the padded face is the area that takes its press.
    auto* button = face->gameObject()->AddComponent<Button>();
    button->onClick().AddListener(std::move(onClick));
    // The label is a child of the face at its centre and moves with it. Its font size follows the
    // height: a button 200 units high gets 90.
    OverlayText(engine, face->transform(), "Label", label, size.y * 0.45f, size, {0, 0}, ink);
    return button;
}

}  // namespace engine::sdk
