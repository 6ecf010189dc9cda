// The small kit the scene builders make their objects with: plain nodes,
// images, labels, full-screen and backdrop nodes and buttons, sized and placed
// in UI units from their parent's centre (y up).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ScreenFit.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/art/SpriteNames.h"

namespace game {

// Layout of the design screen, in UI units from the canvas centre (y up).
inline constexpr engine::Vec2 kScreen = engine::DesignScreen::kSize;
// What a screen may show around the design screen: tall phones see more above
// and below, wide tablets more at the sides. Backdrops (the background, the
// dimmers, the input block, the loading screen) cover all of it.
inline constexpr engine::Vec2 kBackdrop{1440, 2560};
// The ink of labels on cards.
inline constexpr engine::Color kInk{0.25f, 0.2f, 0.15f, 1};
// What dims the game behind a panel or a tutorial step; every dim the same.
inline constexpr engine::Color kDimColor{0, 0, 0, 0.45f};

struct Builder {
    engine::Engine& engine;
    // What every button of the scene does before its own action (the game's
    // click and buzz); empty: nothing.
    std::function<void()> everyClick = {};
    // Every dim made (Dim()), for the screen fit to keep covering the whole screen.
    std::vector<engine::Transform*> dims = {};

    engine::GameObject* Node(const std::string& name, engine::Transform* parent,
                             engine::Vec2 size = {100, 100}, engine::Vec3 at = {}) {
        engine::GameObject* go = engine.CreateObject(name, parent);
        go->transform()->sizeDelta(size);
        go->transform()->localPosition(at);
        return go;
    }
    engine::Image* AddImage(engine::GameObject* go, std::string_view sprite, bool raycast = false) {
        auto* img = go->AddComponent<engine::Image>();
        img->sprite(std::string(sprite));
        img->raycastTarget(raycast);
        if (sprites::IsSliced(sprite)) img->type(engine::Image::Type::Sliced);
        return img;
    }
    engine::Image* ImageNode(const std::string& name, engine::Transform* parent,
                             std::string_view sprite, engine::Vec2 size, engine::Vec3 at = {},
                             bool raycast = false) {
        return AddImage(Node(name, parent, size, at), sprite, raycast);
    }
    engine::Text* Label(const std::string& name, engine::Transform* parent, std::string text,
                        engine::Vec2 size, engine::Vec3 at, float fontSize,
                        engine::Color color = kInk, bool bold = false) {
        auto* t = Node(name, parent, size, at)->AddComponent<engine::Text>();
        t->text(std::move(text));
        t->fontSize(fontSize);
        t->color(color);
        t->bold(bold);
        return t;
    }
    engine::GameObject* FullScreen(const std::string& name, engine::Transform* parent) {
        engine::GameObject* go = Node(name, parent, kScreen);
        go->transform()->StretchToParent();
        return go;
    }
    // Centred on the design screen and larger than any screen shows of it.
    engine::GameObject* Backdrop(const std::string& name, engine::Transform* parent) {
        return Node(name, parent, kBackdrop);
    }
    // A dim over everything drawn before it, taking every tap that reaches it.
    engine::GameObject* Dim(const std::string& name, engine::Transform* parent,
                            engine::Vec3 at = {}) {
        engine::GameObject* dim = Backdrop(name, parent);
        dim->transform()->localPosition(at);
        AddImage(dim, sprites::kDim, true)->color(kDimColor);
        dims.push_back(dim->transform());
        return dim;
    }
    // A pressable image with a click action set in the scene.
    template <class F>
    engine::Button* ButtonNode(const std::string& name, engine::Transform* parent,
                               std::string_view sprite, engine::Vec2 size, engine::Vec3 at,
                               F action) {
        engine::GameObject* go = Node(name, parent, size, at);
        // A press lands on a small button as on one a finger's size; its picture stays.
        AddImage(go, sprite, true)->raycastPadding(engine::DesignScreen::FingerPadding(size));
        auto* b = go->AddComponent<engine::Button>();
        if (everyClick) b->onClick().AddPersistentListener(everyClick);
        b->onClick().AddPersistentListener(std::move(action));
        return b;
    }
};

}  // namespace game
