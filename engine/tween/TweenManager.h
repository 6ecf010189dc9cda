// The tweening library: a pool of tween records stepped once a frame (its
// files: see TweenRecords.h).
//
// - Tweens of world and local position, anchored position, UI size, scale,
//   rotation (three modes), colour and alpha of a Graphic, and float values;
//   shakes of position, rotation and scale; punches of scale and position;
//   jumps; delayed calls on scaled or real time.
// - Each tween has a curve, a start delay, loops (restart, yoyo,
//   incremental; endless with -1), its own time scale, and completion,
//   update and kill callbacks. It is killed when it finishes.
// - Targets are held by handle: a tween whose target has been destroyed stops
//   quietly at its next step (its kill callback runs, its completion does not).
// - Records come from a pool: once warm, creating, stepping and finishing a
//   tween allocates nothing. Callbacks may create, kill, complete, pause or
//   re-time any tween, the running one included, from inside a step.
// - Shakes draw their directions from the engine's seeded generator, so a
//   seeded run replays exactly.
//
// Default() is the game's manager; Attach() hooks it into an engine's frame
// (after the frame ticks, with scaled and real frame time). Tests may make
// managers of their own and step them with Update().
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/System.h"
#include "engine/platform/SeededRandom.h"
#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"
#include "engine/tween/RotateMode.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenCallback.h"

namespace engine {

class Engine;
class GameObject;
class Transform;
class Graphic;
class IRandom;

class TweenManager final : public ISystem {
public:
    static constexpr const char* kClockName = "Tween Clock";

    TweenManager();
    ~TweenManager() override;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The process-wide manager the game uses (never destroyed).
    static TweenManager& Default();

    // Steps in `engine`'s frame from now on, through a "Tween Clock" object
    // kept across scene loads. Moving to another engine, or the end of the
    // clock object (the engine's destruction), drops every tween (without
    // callbacks): their targets and callbacks belonged to that game.
    void Attach(Engine& engine, int order = 0);
    void Detach();
    // The engine it steps in, or null.
    Engine* attachedEngine() const;

    void Tick(const Time& time) override;
    // One step: scaled and real seconds since the last one. Ignored when
    // called from inside a callback of this manager.
    void Update(float deltaTime, float unscaledDeltaTime);

    // Drops every tween without running any callback, and restores the
    // default settings.
    void Reset();

    // --- settings ---
    Ease defaultEase() const { return defaultEase_; }
    void defaultEase(Ease e) { defaultEase_ = e; }
    // The generator for shakes; null: the attached engine's, else an own seeded one.
    void random(IRandom* r) { random_ = r; }
    IRandom& random();

    // --- creating tweens (a null target makes no tween: the null handle) ---
    Tween Float(float from, float to, float duration, FloatSetter setter);
    Tween Float(FloatGetter getter, FloatSetter setter, float to, float duration);
    Tween Move(Transform* t, Vec3 to, float duration, bool snapping = false);
    Tween MoveX(Transform* t, float x, float duration, bool snapping = false);
    Tween MoveY(Transform* t, float y, float duration, bool snapping = false);
    Tween MoveLocal(Transform* t, Vec3 to, float duration, bool snapping = false);
    Tween AnchorPos(Transform* t, Vec2 to, float duration, bool snapping = false);
    Tween AnchorPosX(Transform* t, float x, float duration, bool snapping = false);
    Tween AnchorPosY(Transform* t, float y, float duration, bool snapping = false);
    Tween SizeDelta(Transform* t, Vec2 to, float duration, bool snapping = false);
    Tween Scale(Transform* t, Vec3 to, float duration);
    // World rotation (Euler degrees) / local rotation.
    Tween Rotate(Transform* t, Vec3 euler, float duration, RotateMode mode = RotateMode::Fast);
    Tween LocalRotate(Transform* t, Vec3 euler, float duration, RotateMode mode = RotateMode::Fast);
    Tween ColorTo(Graphic* g, Color to, float duration);
    Tween Fade(Graphic* g, float alpha, float duration);
    // Shakes: `vibrato` oscillations per second... in all over the duration,
    // each new direction within `randomness` degrees of the reverse of the
    // last; fadeOut: the shake dies down towards the end. Ends where it began.
    Tween ShakePosition(Transform* t, float duration, Vec3 strength, int vibrato = 10,
                        float randomness = 90, bool snapping = false, bool fadeOut = true);
    Tween ShakeRotation(Transform* t, float duration, Vec3 strength, int vibrato = 10,
                        float randomness = 90, bool fadeOut = true);
    Tween ShakeScale(Transform* t, float duration, Vec3 strength, int vibrato = 10,
                     float randomness = 90, bool fadeOut = true);
    // Punches: pushed by `punch`, springing back with `vibrato` oscillations;
    // elasticity 0..1: how far it swings past the start on the way back.
    Tween PunchScale(Transform* t, Vec3 punch, float duration, int vibrato = 10,
                     float elasticity = 1);
    Tween PunchPosition(Transform* t, Vec3 punch, float duration, int vibrato = 10,
                        float elasticity = 1, bool snapping = false);
    // World position to `to` in `numJumps` hops of height `power` (negative: downwards).
    Tween Jump(Transform* t, Vec3 to, float power, int numJumps, float duration,
               bool snapping = false);
    Tween JumpAnchored(Transform* t, Vec2 to, float power, int numJumps, float duration,
                       bool snapping = false);
    // Runs `action` once after `delay` seconds (then the completion callback).
    Tween DelayedCall(float delay, TweenCallback action, bool ignoreTimeScale = false);

    // --- by target (the animated object, or the id set on a tween) ---
    int Kill(ObjectId target, bool complete = false);
    int Kill(const Object* target, bool complete = false);
    int Pause(ObjectId target);
    int Play(ObjectId target);
    // --- all ---
    int KillAll(bool complete = false);
    int PauseAll();
    int PlayAll();

    // Tweens created and not yet finished or killed.
    std::size_t activeCount() const { return activeCount_; }
    // Records the pool holds (in use or free).
    std::size_t capacity() const { return chunks_.size() * kChunkSize; }

private:
    friend class Tween;
    friend class TweenClock;
    struct Hot;
    struct Cold;
    struct Chunk;
    struct TargetMap;

    static constexpr std::uint32_t kChunkBits = 10;
    static constexpr std::uint32_t kChunkSize = 1u << kChunkBits;

    // Inline in TweenRecords.h, the library's own header of the records.
    Hot& hot(std::uint32_t i) const;
    Cold& cold(std::uint32_t i) const;
    FloatSetter& setterOf(std::uint32_t i) const;
    // The record of a live handle, else null.
    Hot* Live(const Tween& t) const;

    enum class EndMode : std::uint8_t { Kill, Complete, Finished, TargetGone };

    std::uint32_t Allocate();
    Tween Create(std::uint8_t kind, const Object* target, float duration);
    // A tween of a target's property toward `end` (a one-axis tween uses x);
    // the null handle for a null target.
    Tween Toward(std::uint8_t kind, const Object* target, Vec3 end, float duration, bool snapping);
    Tween Shake(std::uint8_t kind, Transform* t, float duration, Vec3 strength, int vibrato,
                float randomness, bool snapping, bool fadeOut);
    Tween Punch(std::uint8_t kind, Transform* t, Vec3 punch, float duration, int vibrato,
                float elasticity, bool snapping);
    Tween JumpTo(std::uint8_t kind, Transform* t, Vec3 to, float power, int numJumps,
                 float duration, bool snapping);
    void Step(std::uint32_t i, float dt, float udt);
    // Reads the start values; false when the tween ended meanwhile.
    bool Begin(std::uint32_t i);
    void Increment(std::uint32_t i, int passes);
    // Writes the value at pass progress t; false when the target is gone.
    bool Apply(std::uint32_t i, float t);
    void End(std::uint32_t i, EndMode mode);
    void Recycle(std::uint32_t i);
    void Invoke(TweenCallback& slot);
    void LinkTarget(std::uint32_t i, ObjectId key, bool idList);
    void UnlinkTarget(std::uint32_t i, ObjectId key, bool idList);
    std::vector<Tween>& Scratch();
    void ReleaseScratch() { --scratchDepth_; }
    template <class Fn>
    int ForTarget(ObjectId target, Fn&& fn);
    template <class Fn>
    int ForAll(Fn&& fn);
    // Runs fn on each tween of a scratch list that is still live when its
    // turn comes (a callback may end others), then gives the list back.
    template <class Fn>
    int ForListed(std::vector<Tween>& list, Fn& fn);
    void ClockGone();

    // Tween's operations.
    void SetEase(const Tween& t, Ease e);
    void SetDelay(const Tween& t, float s);
    void SetLoops(const Tween& t, int loops, LoopType type);
    void SetFlag(const Tween& t, std::uint16_t flag, bool on);
    void SetId(const Tween& t, ObjectId id);
    void SetCallback(const Tween& t, int which, TweenCallback&& cb);
    void SetTimeScale(const Tween& t, float s);
    void KillOne(const Tween& t, bool complete);
    void PauseOne(const Tween& t, bool pause);

    std::vector<std::unique_ptr<Chunk>> chunks_;
    std::vector<std::uint32_t> free_;
    std::vector<std::uint32_t> active_;  // may hold dead records until the next Update
    std::unique_ptr<TargetMap> targets_;
    std::vector<std::unique_ptr<std::vector<Tween>>>
        scratch_;  // one per nesting depth of by-target calls
    std::size_t scratchDepth_ = 0;
    std::size_t activeCount_ = 0;
    int callbackDepth_ = 0;
    bool updating_ = false;
    Ease defaultEase_ = kDefaultEase;
    Engine* engine_ = nullptr;  // valid while clock_ lives
    Ref<GameObject> clock_;
    IRandom* random_ = nullptr;
    SeededRandom ownRandom_{1};
};

}  // namespace engine
