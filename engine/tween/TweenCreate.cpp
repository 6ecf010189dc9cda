// The creation functions: each makes a record of its kind and fills in the
// end values and the kind's own parameters. A null target makes no tween.
#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Transform.h"
#include "engine/platform/IRandom.h"
#include "engine/tween/TweenRecords.h"
#include "engine/ui/Graphic.h"

namespace engine {

using namespace tween_detail;

namespace {

// The number of points grows with both vibrato and duration, with the fraction dropped: vibrato 10
// over 0.5 gives 5. At least 2 are kept, so a negative vibrato (taken as 0) or a very short shake
// still gets 2.
int ShakePoints(float duration, int vibrato) {
    const float n = static_cast<float>(std::max(0, vibrato)) * duration;
    return std::clamp(static_cast<int>(n), 2, 1 << 20);
}

// Swaps an infinity or NaN for the fallback, so that it does not get into the record.
float Finite(float v, float otherwise) {
    return std::isfinite(v) ? v : otherwise;
}

}  // namespace

// With no object to read from, the start value is filed at once in a, beside the end value in b. A
// single number uses only the first component of each.
Tween TweenManager::Float(float from, float to, float duration, FloatSetter setter) {
    Tween t = Create(kFloat, nullptr, duration);
    Hot& h = hot(t.index_);
    h.a[0] = from;
    h.b[0] = to;
    setterOf(t.index_) = std::move(setter);
    return t;
}

// No start value is filed here, only the getter that can supply it; compare the overload above,
// which is given its start.
Tween TweenManager::Float(FloatGetter getter, FloatSetter setter, float to, float duration) {
    Tween t = Create(kFloatGetter, nullptr, duration);
    hot(t.index_).b[0] = to;
    cold(t.index_).getter = std::move(getter);
    setterOf(t.index_) = std::move(setter);
    return t;
}

// The common path of the tweens that animate an object. A null target returns a null handle, whose
// index is 0, so callers with more to file must test IsNull first or they would write to record 0.
Tween TweenManager::Toward(std::uint8_t kind, const Object* target, Vec3 end, float duration,
                           bool snapping) {
    if (!target) return Tween();
    Tween t = Create(kind, target, duration);
    Hot& h = hot(t.index_);
    Set3(h.b, end);
    if (snapping) h.flags |= kSnapping;
    return t;
}

Tween TweenManager::Move(Transform* t, Vec3 to, float duration, bool snapping) {
    return Toward(kMove, t, to, duration, snapping);
}

Tween TweenManager::MoveX(Transform* t, float x, float duration, bool snapping) {
    return Toward(kMoveX, t, {x, 0, 0}, duration, snapping);
}

// The single number travels in the first component for Y as well as for X; the kind, not the
// component, tells the axis. Keep this layout in step with the code that reads b.
Tween TweenManager::MoveY(Transform* t, float y, float duration, bool snapping) {
    return Toward(kMoveY, t, {y, 0, 0}, duration, snapping);
}

Tween TweenManager::MoveLocal(Transform* t, Vec3 to, float duration, bool snapping) {
    return Toward(kMoveLocal, t, to, duration, snapping);
}

Tween TweenManager::AnchorPos(Transform* t, Vec2 to, float duration, bool snapping) {
    return Toward(kAnchor, t, Vec3(to), duration, snapping);
}

Tween TweenManager::AnchorPosX(Transform* t, float x, float duration, bool snapping) {
    return Toward(kAnchorX, t, {x, 0, 0}, duration, snapping);
}

// As in MoveY, y goes in the first component.
Tween TweenManager::AnchorPosY(Transform* t, float y, float duration, bool snapping) {
    return Toward(kAnchorY, t, {y, 0, 0}, duration, snapping);
}

Tween TweenManager::SizeDelta(Transform* t, Vec2 to, float duration, bool snapping) {
    return Toward(kSize, t, Vec3(to), duration, snapping);
}

Tween TweenManager::Scale(Transform* t, Vec3 to, float duration) {
    return Toward(kScale, t, to, duration, false);
}

// The angles are filed just as given and the mode beside them, so a target of 720 is still 720 in
// the record and nothing is shortened or added here.
Tween TweenManager::Rotate(Transform* t, Vec3 euler, float duration, RotateMode mode) {
    const Tween tw = Toward(kRotate, t, euler, duration, false);
    if (!tw.IsNull()) hot(tw.index_).rotateMode = mode;
    return tw;
}

Tween TweenManager::LocalRotate(Transform* t, Vec3 euler, float duration, RotateMode mode) {
    const Tween tw = Toward(kLocalRotate, t, euler, duration, false);
    if (!tw.IsNull()) hot(tw.index_).rotateMode = mode;
    return tw;
}

// The end vector has room for three channels, so alpha travels in the colour parameters. The
// graphic's present alpha is not read here; alphaFrom is merely filed as 0.
Tween TweenManager::ColorTo(Graphic* g, Color to, float duration) {
    const Tween tw = Toward(kColor, g, {to.r, to.g, to.b}, duration, false);
    if (!tw.IsNull()) cold(tw.index_).params.color = {.alphaFrom = 0, .alphaTo = to.a};
    return tw;
}

// Shares ColorTo's alpha parameters and leaves the end vector empty, since only alpha has a
// target.
Tween TweenManager::Fade(Graphic* g, float alpha, float duration) {
    const Tween tw = Toward(kFade, g, {}, duration, false);
    if (!tw.IsNull()) cold(tw.index_).params.color = {.alphaFrom = 0, .alphaTo = alpha};
    return tw;
}

// A shake has no destination: its strength per axis takes the place of the end value in b.
Tween TweenManager::Shake(std::uint8_t kind, Transform* t, float duration, Vec3 strength,
                          int vibrato, float randomness, bool snapping, bool fadeOut) {
    const Tween tw = Toward(kind, t, strength, duration, snapping);
    if (tw.IsNull()) return tw;
    Hot& h = hot(tw.index_);
    // Randomness is held to 0 to 180, with 90 standing in for a value that is not finite. The
    // points are counted from the record's own duration, not the argument. The seed keeps the low
    // 32 bits of one random draw, so each shake made uses up a draw from the manager's generator,
    // while a null target has returned before that.
    cold(tw.index_).params.shake = {
        .randomness = std::isfinite(randomness) ? std::clamp(randomness, 0.0f, 180.0f) : 90.0f,
        .points = ShakePoints(h.duration, vibrato),
        .seed = static_cast<std::uint32_t>(random().NextU64()),
    };
    if (fadeOut) h.flags |= kFadeOut;
    return tw;
}

Tween TweenManager::ShakePosition(Transform* t, float duration, Vec3 strength, int vibrato,
                                  float randomness, bool snapping, bool fadeOut) {
    return Shake(kShakePosition, t, duration, strength, vibrato, randomness, snapping, fadeOut);
}

Tween TweenManager::ShakeRotation(Transform* t, float duration, Vec3 strength, int vibrato,
                                  float randomness, bool fadeOut) {
    return Shake(kShakeRotation, t, duration, strength, vibrato, randomness, false, fadeOut);
}

Tween TweenManager::ShakeScale(Transform* t, float duration, Vec3 strength, int vibrato,
                               float randomness, bool fadeOut) {
    return Shake(kShakeScale, t, duration, strength, vibrato, randomness, false, fadeOut);
}

// Like a shake, it files the punch vector in b. Elasticity is held to 0 to 1 (1.7 becomes 1, and
// so does NaN). Unlike in a shake, vibrato is filed without being multiplied by the duration; a
// negative one becomes 0.
Tween TweenManager::Punch(std::uint8_t kind, Transform* t, Vec3 punch, float duration, int vibrato,
                          float elasticity, bool snapping) {
    const Tween tw = Toward(kind, t, punch, duration, snapping);
    if (!tw.IsNull())
        cold(tw.index_).params.punch = {
            .elasticity = std::isfinite(elasticity) ? std::clamp(elasticity, 0.0f, 1.0f) : 1.0f,
            .vibrato = std::clamp(vibrato, 0, 1 << 20),
        };
    return tw;
}

Tween TweenManager::PunchScale(Transform* t, Vec3 punch, float duration, int vibrato,
                               float elasticity) {
    return Punch(kPunchScale, t, punch, duration, vibrato, elasticity, false);
}

Tween TweenManager::PunchPosition(Transform* t, Vec3 punch, float duration, int vibrato,
                                  float elasticity, bool snapping) {
    return Punch(kPunchPosition, t, punch, duration, vibrato, elasticity, snapping);
}

// The landing point is the ordinary end value; only height and count are extra. At least one jump
// is made, so 0 or -2 counts as 1, and a power that is not finite becomes 0.
Tween TweenManager::JumpTo(std::uint8_t kind, Transform* t, Vec3 to, float power, int numJumps,
                           float duration, bool snapping) {
    const Tween tw = Toward(kind, t, to, duration, snapping);
    if (!tw.IsNull())
        cold(tw.index_).params.jump = {.power = Finite(power, 0.0f),
                                       .jumps = std::clamp(numJumps, 1, 1 << 20)};
    return tw;
}

Tween TweenManager::Jump(Transform* t, Vec3 to, float power, int numJumps, float duration,
                         bool snapping) {
    return JumpTo(kJump, t, to, power, numJumps, duration, snapping);
}

Tween TweenManager::JumpAnchored(Transform* t, Vec2 to, float power, int numJumps, float duration,
                                 bool snapping) {
    return JumpTo(kJumpAnchored, t, Vec3(to), power, numJumps, duration, snapping);
}

// The wait is the tween's duration, not a delay set with SetDelay, so a SetDelay on the returned
// handle is a separate setting. There is no target, and the action has its own field in the
// record.
Tween TweenManager::DelayedCall(float delay, TweenCallback action, bool ignoreTimeScale) {
    Tween t = Create(kDelayed, nullptr, delay);
    if (ignoreTimeScale) hot(t.index_).flags |= kIgnoreTimeScale;
    cold(t.index_).action = std::move(action);
    return t;
}

}  // namespace engine
