// Inside the tweening library only (the game includes TweenManager.h): the
// pool's records, the kinds and flags a record carries, each kind's own
// parameters, and the manager's inline ways to a record.
//
// The library's files: TweenManager.cpp (engine hookup, the pool, stepping,
// ending, by-target operations), TweenKinds.cpp (what each kind reads at its
// start and writes at each step), TweenCreate.cpp (the creation functions),
// TweenHandle.cpp (one tween's set-up and reading, the Tween handle).
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/tween/IdMap.h"
#include "engine/tween/TweenCallback.h"
#include "engine/tween/TweenManager.h"

// A kind's arm that no kind should reach: a debug build stops there, a
// release build leaves the target as it is.
#define PERCH_TWEEN_NO_ARM(kind) assert(((void)(kind), !"a tween kind without its arm here"))

namespace engine {
namespace tween_detail {

inline constexpr std::uint32_t kNone = IdMap::kNone;

enum Kind : std::uint8_t {
    kFloat,
    kFloatGetter,
    kMove,
    kMoveX,
    kMoveY,
    kMoveLocal,
    kAnchor,
    kAnchorX,
    kAnchorY,
    kSize,
    kScale,
    kRotate,
    kLocalRotate,
    kColor,
    kFade,
    kShakePosition,
    kShakeRotation,
    kShakeScale,
    kPunchScale,
    kPunchPosition,
    kJump,
    kJumpAnchored,
    kDelayed,
};

// The axis a one-axis tween (MoveX, MoveY, AnchorPosX, AnchorPosY) writes:
// 0 for x, 1 for y. It keeps that axis's start and end in a[0] and b[0].
constexpr int AxisOf(std::uint8_t kind) {
    return kind == kMoveY || kind == kAnchorY ? 1 : 0;
}

enum Flag : std::uint16_t {
    kAlive = 1 << 0,
    kPaused = 1 << 1,
    kStarted = 1 << 2,
    kIgnoreTimeScale = 1 << 3,
    kSnapping = 1 << 4,
    kFadeOut = 1 << 5,
    kEnding = 1 << 6,
    kHasUpdate = 1 << 7,
};

// How many records ahead a step asks for the memory it will need.
inline constexpr std::size_t kPrefetch = 8;

// The flags that decide whether a step can take the short way.
inline constexpr std::uint16_t kStepMask = kAlive | kPaused | kStarted | kHasUpdate;

enum Slot : int { kOnComplete, kOnUpdate, kOnKill };

// Each kind's own parameters (the start and end values are in the record's
// a and b for every kind). Set when the tween is made; only its kind reads them.
struct ShakeParams {
    float randomness;     // degrees a new direction may turn from the reverse of the last
    std::int32_t points;  // turning points over the whole shake
    std::uint32_t seed;   // the directions' seed
};
struct PunchParams {
    float elasticity;      // 0..1: how far it swings past the start on the way back
    std::int32_t vibrato;  // oscillations
};
struct JumpParams {
    float power;  // hop height (negative: downwards)
    std::int32_t jumps;
};
struct ColorParams {
    float alphaFrom, alphaTo;  // the fourth channel of a and b
};
union KindParams {
    ShakeParams shake;
    PunchParams punch;
    JumpParams jump;
    ColorParams color;
};

// A time reached to within this many seconds counts as reached: the steps and durations the
// game hands over are floats, a few parts in a hundred million off the times they stand for, so
// that without it a delay of exactly N steps could end a step late.
inline constexpr double kTimeSlack = 1e-6;

inline float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

inline void Set3(float* dst, Vec3 v) {
    dst[0] = v.x;
    dst[1] = v.y;
    dst[2] = v.z;
}

}  // namespace tween_detail

// What a step reads and writes, in one cache line; the rest is Cold.
struct alignas(64) TweenManager::Hot {
    std::uint32_t generation = 1;
    std::uint8_t kind = 0;
    Ease ease = Ease::Linear;
    LoopType loopType = LoopType::Restart;
    RotateMode rotateMode = RotateMode::Fast;
    std::uint16_t flags = 0;
    std::int32_t done = 0;  // passes completed
    float duration = 0;
    float timeScale = 1;
    // Time into the current pass, counted in double so that a thousand steps of 1/60 s add up
    // to what they are; below zero while the start delay runs down.
    double elapsed = 0;
    ObjectId target;
    float a[3] = {};  // start
    float b[3] = {};  // end (or strength, punch, delta)
};

// The rest of a record, laid out so that making a tween with its completion
// and kill callbacks writes three cache lines of it.
struct alignas(64) TweenManager::Cold {
    TweenCallback callbacks[3];
    std::int32_t loops = 1;  // -1: endless
    tween_detail::KindParams params{};
    ObjectId id;
    std::uint32_t prev[2] = {tween_detail::kNone, tween_detail::kNone};  // [0]: target list,
    std::uint32_t next[2] = {tween_detail::kNone, tween_detail::kNone};  // [1]: id list
    FloatGetter getter;
    TweenCallback action;
};

// The setters sit in an array of their own next to the records they are
// stepped with: a running float tween touches its record and its setter only.
struct TweenManager::Chunk {
    Hot hot[kChunkSize];
    FloatSetter setter[kChunkSize];
    Cold cold[kChunkSize];
};

struct TweenManager::TargetMap {
    IdMap heads[2];  // target → first record, id → first record
};

inline TweenManager::Hot& TweenManager::hot(std::uint32_t i) const {
    return chunks_[i >> kChunkBits]->hot[i & (kChunkSize - 1)];
}

inline TweenManager::Cold& TweenManager::cold(std::uint32_t i) const {
    return chunks_[i >> kChunkBits]->cold[i & (kChunkSize - 1)];
}

inline FloatSetter& TweenManager::setterOf(std::uint32_t i) const {
    return chunks_[i >> kChunkBits]->setter[i & (kChunkSize - 1)];
}

inline TweenManager::Hot* TweenManager::Live(const Tween& t) const {
    if (t.manager_ != this) return nullptr;
    // Only this manager makes handles of itself, and its pool never shrinks.
    assert(t.index_ < capacity());
    Hot& h = hot(t.index_);
    return h.generation == t.generation_ && (h.flags & tween_detail::kAlive) ? &h : nullptr;
}

}  // namespace engine
