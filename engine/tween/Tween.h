// A handle to one tween of a TweenManager: an index into the manager's pool
// and the generation of the record it was made for. Once the tween has
// finished or been killed the record's generation moves on, and every
// operation on the old handle does nothing (reads give neutral values), so a
// handle may be kept in lists for as long as one likes.
//
// The setters return the handle, so a tween can be set up in one expression:
//   tweens.Move(node, {0, 3, 0}, 0.5f).SetEase(Ease::OutBack).SetDelay(0.2f)
//       .OnComplete([] { ... });
//
// A handle must not outlive its manager (the default manager lives for the
// whole process).
#pragma once

#include <cstdint>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"
#include "engine/tween/TweenCallback.h"

namespace engine {

class TweenManager;

class Tween {
public:
    Tween() = default;

    // True for the handle of no tween at all (a creation that made nothing).
    bool IsNull() const { return manager_ == nullptr; }
    // Created and neither finished nor killed.
    bool IsActive() const;
    // Active and not paused.
    bool IsPlaying() const;
    bool IsPaused() const;

    // --- set-up (any time while active) ---
    Tween SetEase(Ease ease) const;
    // Time before the tween starts; it reads its start value when the delay ends.
    Tween SetDelay(float seconds) const;
    // Passes in all (-1 or any negative: endless; 0 counts as 1).
    Tween SetLoops(int loops, LoopType type = LoopType::Restart) const;
    // Runs on real time instead of the engine's scaled time.
    Tween SetIgnoreTimeScale(bool ignore) const;
    // Positions written in whole units.
    Tween SetSnapping(bool snapping) const;
    // A second key for the by-target operations (besides the animated object).
    Tween SetId(const Object* id) const;
    Tween SetId(ObjectId id) const;
    // Replace the callback (an empty one removes it).
    Tween OnComplete(TweenCallback callback) const;  // once, at the very end
    Tween OnUpdate(TweenCallback callback) const;    // after every step that moved it
    Tween OnKill(TweenCallback callback) const;      // when it finishes or is killed

    // Speed factor of this tween (1 = normal); 0 when inactive.
    float timeScale() const;
    void timeScale(float value) const;

    // --- control ---
    // Stops the tween. complete: first bring it to its end and run its
    // completion callback (inside this call).
    void Kill(bool complete = false) const;
    void Complete() const { Kill(true); }
    void Pause() const;
    void Play() const;

    // --- reading ---
    float duration() const;  // of one pass
    float elapsed() const;   // in the current pass, after the delay
    int completedLoops() const;
    ObjectId target() const;  // the animated object, if any
    ObjectId id() const;

    bool operator==(const Tween&) const = default;
    std::uint32_t index() const { return index_; }
    std::uint32_t generation() const { return generation_; }
    TweenManager* manager() const { return manager_; }

private:
    friend class TweenManager;
    Tween(TweenManager* m, std::uint32_t index, std::uint32_t generation)
        : manager_(m), index_(index), generation_(generation) {}

    TweenManager* manager_ = nullptr;
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;
};

}  // namespace engine
