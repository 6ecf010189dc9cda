// The slow life of a board background: clouds and far birds drifting across,
// leaves falling with a sway, stars twinkling, waves rolling. Each moving
// sprite is a child object with its own velocity and wobble; what leaves the
// area on one side comes back on the other. Runs on game time.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace game {

class BackgroundMotion final : public engine::ComponentOf<BackgroundMotion> {
public:
    const char* typeName() const override { return "BackgroundMotion"; }

    struct Drifter {
        engine::Ref<engine::GameObject> object;
        engine::Vec2 velocity;  // units per second
        float sway = 0;         // side-to-side swing, in units
        float bob = 0;          // up-and-down swing, in units
        float frequency = 0;    // of the swings, in turns per second
        float phase = 0;        // in turns
        float spin = 0;         // degrees per second
        float twinkle = 0;      // how far the alpha dips (0 to 1)
    };

    // Adds a moving sprite starting at `at` (its place when the swings are at rest).
    void Add(const Drifter& drifter, engine::Vec2 at);
    // The area the sprites travel in, centred on this object; a sprite wraps
    // once it is `margin` units past an edge.
    engine::Vec2 area{1440, 2560};
    float margin = 160;

    void Update() override;
    // Advances every sprite by `dt` seconds.
    void Advance(float dt);
    void OnCloned(const engine::CloneMap& map) override;

private:
    struct Item {
        Drifter d;
        engine::Vec2 at;
        float angle = 0;
    };
    std::vector<Item> items_;
    double time_ = 0;
};

}  // namespace game
