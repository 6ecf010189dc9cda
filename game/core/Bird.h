// One bird of the puzzle: a UI element drawn by its skeleton animation, with a
// colour type, a fog overlay and an effect shown while it leaves the board.
// A bird never moves by itself: whoever moves it first makes the destination
// node its parent, then calls Move, which flies it from where it is to the
// origin of that node (take-off, flight, landing) and reports the landing.
//
// A player can tap at any frame, so a bird may be given a new flight while one
// is still running: the new Move drops the running flight's pending steps,
// reports that flight as over (its callback runs at once) and flies on from
// where the bird is. A highlight asked for in flight is shown on landing. A
// new level's SetType drops whatever the bird was doing without reporting it:
// the level it belonged to is gone.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/art/SoundNames.h"

namespace engine {
class Transform;
}

namespace game {

class SkeletonAnimator;

class Bird final : public engine::ComponentOf<Bird> {
public:
    using Callback = std::function<void()>;

    static constexpr const char* ANIM_IDLE1 = "idle1";
    static constexpr const char* ANIM_IDLE2 = "idle2";
    static constexpr const char* ANIM_FLY1 = "fly1";
    static constexpr const char* ANIM_FLY2 = "fly2";
    static constexpr const char* ANIM_LANDING = "landing";
    static constexpr const char* kHighlightSuffix = "_highlight";
    // The wing flutter that plays while any bird is in the air.
    static constexpr const char* kSoundWings = sounds::kWings;
    // Units a second of a flight that is not local.
    static constexpr float kFlightSpeed = 1000.0f;
    static constexpr float kLocalFlightTime = 1.2f;
    static constexpr float kTakeOffPause = 0.02f;
    static constexpr float kLandingTime = 0.2f;

    const char* typeName() const override { return "Bird"; }

    int type() const { return _type; }
    void type(int value) { _type = value; }
    engine::GameObject* Fog() const { return fog.get(); }
    void Fog(engine::GameObject* value) { fog = value; }
    const std::string& idleAnimation() const { return animIdle; }
    // The skin drawn for the bird's type: "bird" followed by type + 1.
    std::string skinName() const { return "bird" + std::to_string(_type + 1); }

    void Awake() override;
    void OnCloned(const engine::CloneMap& map) override;

    // Gives the bird its type, hides it and flies it in after a random delay of
    // up to a second; `callback` runs when it has landed.
    void SetType(int type, Callback callback);
    // Covers or uncovers the bird; only fog levels ever show the overlay.
    void ActiveFog(bool value);
    // Where an entry flight starts: the parked position plus posInit.
    engine::Vec2 posBegin() const;
    // Idle with or without the highlight; a bird in flight shows it when it lands.
    void SetHighLight(bool isHighLight);
    // Flies from `posBegin` (local to the new parent when `isLocal`, else a
    // world point) to the parent's origin, then stands distanceBirdStand lower,
    // upright. A flight still running is replaced (see above).
    void Move(bool isLocal, engine::Vec2 posBegin, Callback callback);
    // Between Move (or a pending entry) and the end of the landing.
    bool inFlight() const { return inFlight_; }
    // Ends the flight or pending entry under way without its landing callback, and leaves the
    // bird upright and idle where it is: the level that sent it is over.
    void EndFlight();
    bool highlighted() const { return highlight_; }

    engine::Ref<engine::Transform> rect;
    engine::Ref<SkeletonAnimator> anim;
    engine::Ref<engine::GameObject> fx_finish;
    engine::Vec2 posInit{-750, 700};

private:
    // Ends the running flight or pending entry: its timed steps are killed and
    // later steps of it do nothing. Returns its landing callback, not yet run.
    Callback Interrupt();
    // The steps of flight number `flight`; each does nothing once another flight began.
    void TakeOff(bool isLocal, engine::Vec2 posBegin, int flight);
    void Fly(int flight, float time);
    void Land(int flight);
    void Settle();
    std::string IdleName() const;

    int _type = 0;
    engine::Ref<engine::GameObject> fog;
    std::string animIdle = ANIM_IDLE1;
    engine::Vec2 posFogBegin;
    // Counts flights: a step of a flight that has been replaced finds another number.
    int flight_ = 0;
    bool inFlight_ = false;
    bool highlight_ = false;
    Callback landed_;
};

}  // namespace game
