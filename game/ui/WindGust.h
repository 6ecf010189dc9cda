// The gust of wind that blows the fog off a branch: streaks of air rush
// across the branch from the middle of the board outwards, each fading in
// and out on its way, and the gust hides itself once it has blown over. It
// plays from the start each time its object is shown. The streaks are
// children of a flat child node; the object itself is turned by the fog
// mode to face its branch's side (the right, mirrored for the left column).
// Runs on game time.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Graphic;
}

namespace game {

class WindGust final : public engine::ComponentOf<WindGust> {
public:
    // As long as the fog takes to fly off.
    static constexpr float kDuration = 2.0f;

    const char* typeName() const override { return "WindGust"; }

    struct Streak {
        engine::Ref<engine::Graphic> graphic;
        engine::Vec2 from;  // where it starts, in the flat node's units
        float delay = 0;    // seconds after the gust starts
        float life = 1;     // seconds it takes to cross
        float alpha = 1;    // at its brightest
    };
    // How far a streak travels while it lives.
    float travel = 600;
    std::vector<Streak> streaks;

    void OnEnable() override;
    void Update() override;
    void OnCloned(const engine::CloneMap& map) override;
    // Seconds since the gust started.
    float elapsed() const { return time_; }

private:
    void Place();

    float time_ = 0;
};

}  // namespace game
