// What each kind of tween reads when it starts, writes at each step, and
// adds on each pass of an incremental loop.
#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/tween/TweenRecords.h"
#include "engine/ui/Graphic.h"

namespace engine {

using namespace tween_detail;

namespace {

// A number in [-1, 1] that depends only on the seed and k.
float Hash11(std::uint32_t seed, std::uint32_t k) {
    // Seed and k fill separate halves of the word, so no two pairs start the mixing from the same
    // value.
    std::uint64_t z = (std::uint64_t{seed} << 32 | k) + 0x9E3779B97F4A7C15ULL;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z ^= z >> 31;
    // The shift leaves 24 bits, which a float holds exactly. Dividing by 2^23 gives 0 up to just
    // under 2, so the result runs from -1 to just under 1; a value of 2^23 gives 0.
    return static_cast<float>(z >> 40) / static_cast<float>(1 << 23) - 1.0f;
}

// Euler angles (degrees) of the rotation `a` followed by `d` about a's own axes.
Vec3 AddLocal(Vec3 a, Vec3 d) {
    // Exact cases that keep the angles continuous (no wrap into ±180).
    if (d.x == 0 && d.y == 0) return {a.x, a.y, a.z + d.z};
    // In Ry * Rx * Rz an added y turn joins a.y directly only if no x or z turn stands between
    // them. For the same reason the x case below needs a.z to be 0.
    if (d.x == 0 && d.z == 0 && a.x == 0 && a.z == 0) return {a.x, a.y + d.y, a.z};
    if (d.y == 0 && d.z == 0 && a.z == 0) return {a.x + d.x, a.y, a.z};
    // `d` multiplies from the right, which makes it turn about the axes already rotated by `a`.
    const Affine m = Affine::TRS({}, a, {1, 1, 1}) * Affine::TRS({}, d, {1, 1, 1});
    // R = Ry * Rx * Rz: m[1][2] = -sin x, m[0][2] = sin y cos x, m[2][2] = cos y cos x,
    // m[1][0] = cos x sin z, m[1][1] = cos x cos z.
    const float sx = std::clamp(-m.m[1][2], -1.0f, 1.0f);
    // Rounding can push the matrix element slightly past 1, where asin gives NaN; the clamp above
    // prevents that.
    const float x = std::asin(sx);
    float y, z;
    if (std::fabs(std::cos(x)) > 1e-5f) {
        y = std::atan2(m.m[0][2], m.m[2][2]);
        z = std::atan2(m.m[1][0], m.m[1][1]);
    } else {
        // With x at ±90 degrees, y and z turn about the same line and only their combination is
        // known, so z is set to 0 and y carries it all. For sin x = 1, m[0][1] and m[0][0] are the
        // sine and cosine of y - z. For -1 the sine of y + z comes out negated, which the factor
        // `sx` undoes.
        z = 0;
        y = std::atan2(m.m[0][1] * sx, m.m[0][0]);
    }
    return {x * kRad2Deg, y * kRad2Deg, z * kRad2Deg};
}

// The same turn taken the short way round: 340 becomes -20 and -190 becomes 170. fmod leaves less
// than a full turn of either sign, so one correction is enough.
float WrapDelta(float d) {
    d = std::fmod(d, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}

// `v` with one axis (0: x, 1: y) set to `value`.
template <class V>
V WithAxis(V v, int axis, float value) {
    (axis == 0 ? v.x : v.y) = value;
    return v;
}

// Halves round away from zero: 2.5 becomes 3 and -2.5 becomes -3.
Vec3 Snapped(Vec3 v, bool snap) {
    return snap ? Vec3{std::round(v.x), std::round(v.y), std::round(v.z)} : v;
}

}  // namespace

// Each pass of an incremental loop starts where the last one ended.
void TweenManager::Increment(std::uint32_t i, int passes) {
    // Several passes may end in one long step, so their shifts are added at once. From 0 to 10
    // with 3 passes, the range becomes 30 to 40; both ends move alike, so its length stays.
    Hot& h = hot(i);
    const float n = static_cast<float>(passes);
    auto shift = [&] {
        for (int c = 0; c < 3; ++c) {
            const float delta = (h.b[c] - h.a[c]) * n;
            h.a[c] += delta;
            h.b[c] += delta;
        }
    };
    switch (h.kind) {
        case kShakePosition:
        case kShakeRotation:
        case kShakeScale:
        case kPunchScale:
        case kPunchPosition:
        case kDelayed:
            return;  // they end where they began: nothing to add
        case kRotate:
        case kLocalRotate:
            // In this mode b holds the turn added by each pass, not an end angle, so only the
            // start moves on and b stays as it is.
            if (h.rotateMode == RotateMode::LocalAxisAdd)
                Set3(h.a, AddLocal(Vec3{h.a[0], h.a[1], h.a[2]}, Vec3{h.b[0], h.b[1], h.b[2]} * n));
            else
                shift();
            return;
        case kColor:
        case kFade: {
            shift();
            // a and b hold only red, green and blue here; alpha has its own range and needs its
            // own shift.
            ColorParams& c = cold(i).params.color;
            const float delta = (c.alphaTo - c.alphaFrom) * n;
            c.alphaFrom += delta;
            c.alphaTo += delta;
            return;
        }
        case kFloat:
        case kFloatGetter:
        case kMove:
        case kMoveX:
        case kMoveY:
        case kMoveLocal:
        case kAnchor:
        case kAnchorX:
        case kAnchorY:
        case kSize:
        case kScale:
        case kJump:
        case kJumpAnchored:
            shift();
            return;
        default:
            PERCH_TWEEN_NO_ARM(h.kind);
            return;
    }
}

// Start values are read when the delay is over, not at creation, so the tween sets out from
// wherever the target is by then. On false the caller must not go on with the record: it has ended
// or no longer belongs to this tween.
bool TweenManager::Begin(std::uint32_t i) {
    Hot& h = hot(i);
    const std::uint32_t generation = h.generation;
    if (h.kind == kFloat || h.kind == kDelayed) return true;
    if (h.kind == kFloatGetter) {
        Cold& c = cold(i);
        // The getter is outside code. While the depth is raised, a nested Update returns at once
        // and Reset leaves records unrecycled. The getter may also end this very tween, hence the
        // check of generation and alive flag afterwards.
        ++callbackDepth_;
        h.a[0] = c.getter ? c.getter() : 0.0f;
        --callbackDepth_;
        return h.generation == generation && (h.flags & kAlive);
    }
    Object* o = Object::Find(h.target);
    if (!o) {
        End(i, EndMode::TargetGone);
        return false;
    }
    if (h.kind == kColor || h.kind == kFade) {
        // The kind alone vouches for the target's type in this cast and the Transform one below,
        // so a kind must be created only with a target of the matching class.
        const Color c = static_cast<Graphic*>(o)->color();
        Set3(h.a, {c.r, c.g, c.b});
        cold(i).params.color.alphaFrom = c.a;
        return true;
    }
    auto* t = static_cast<Transform*>(o);
    switch (h.kind) {
        case kMove:
        case kMoveX:
        case kMoveY:
        case kJump:
        case kShakePosition:
        case kPunchPosition:
            Set3(h.a, t->position());
            break;
        case kMoveLocal:
            Set3(h.a, t->localPosition());
            break;
        case kAnchor:
        case kAnchorX:
        case kAnchorY:
        case kJumpAnchored:
            Set3(h.a, Vec3(t->anchoredPosition()));
            break;
        case kSize:
            Set3(h.a, Vec3(t->sizeDelta()));
            break;
        case kScale:
        case kShakeScale:
        case kPunchScale:
            Set3(h.a, t->localScale());
            break;
        case kRotate:
        case kLocalRotate:
        case kShakeRotation:
            Set3(h.a, h.kind == kLocalRotate ? t->localEulerAngles() : t->eulerAngles());
            // The end angle is rewritten to lie at most half a turn from the start: from 350 to
            // 10, b becomes 370 and the turn is 20 degrees forward. A shake is left out because
            // its b holds strengths, not an end angle.
            if (h.kind != kShakeRotation && h.rotateMode == RotateMode::Fast)
                for (int c = 0; c < 3; ++c) h.b[c] = h.a[c] + WrapDelta(h.b[c] - h.a[c]);
            break;
        default:
            PERCH_TWEEN_NO_ARM(h.kind);
            break;
    }
    // A one-axis tween keeps its axis in a[0].
    h.a[0] = h.a[AxisOf(h.kind)];
    return true;
}

// Writes the value for position `t` of a pass, where 0 is the start and 1 the end. False means
// only that the target no longer exists, and callers then end the tween; a float tween without a
// setter still counts as applied.
bool TweenManager::Apply(std::uint32_t i, float t) {
    Hot& h = hot(i);
    const float e = Evaluate(h.ease, t);
    if (h.kind == kFloat || h.kind == kFloatGetter) {
        if (const FloatSetter& set = setterOf(i)) {
            // The setter may kill this tween or call back into the manager, so callers must check
            // the record again afterwards.
            ++callbackDepth_;
            set(Lerp(h.a[0], h.b[0], e));
            --callbackDepth_;
        }
        return true;
    }
    Object* o = Object::Find(h.target);
    if (!o) return false;
    const bool snap = h.flags & kSnapping;
    if (h.kind == kColor || h.kind == kFade) {
        auto* g = static_cast<Graphic*>(o);
        // The current colour is read first so that a fade changes alpha alone and keeps whatever
        // red, green and blue the graphic has now.
        Color c = g->color();
        if (h.kind == kColor) {
            c.r = Lerp(h.a[0], h.b[0], e);
            c.g = Lerp(h.a[1], h.b[1], e);
            c.b = Lerp(h.a[2], h.b[2], e);
        }
        const ColorParams& p = cold(i).params.color;
        c.a = Lerp(p.alphaFrom, p.alphaTo, e);
        g->color(c);
        return true;
    }
    auto* tr = static_cast<Transform*>(o);
    const Vec3 start{h.a[0], h.a[1], h.a[2]};
    const Vec3 b{h.b[0], h.b[1], h.b[2]};
    auto lerp3 = [&](float f) { return Snapped(Vec3::Lerp(start, b, f), snap); };
    // One-axis kinds use element 0 of a and b whichever axis they move; Begin has put the start
    // there.
    auto one = [&](float f) {
        const float v = Lerp(h.a[0], h.b[0], f);
        return snap ? std::round(v) : v;
    };
    switch (h.kind) {
        case kMove:
            tr->position(lerp3(e));
            break;
        case kMoveX:
        case kMoveY:
            // The other coordinates are taken from the present position, so an x tween and a y
            // tween can run on one node together.
            tr->position(WithAxis(tr->position(), AxisOf(h.kind), one(e)));
            break;
        case kMoveLocal:
            tr->localPosition(lerp3(e));
            break;
        case kAnchor:
            tr->anchoredPosition(lerp3(e).xy());
            break;
        case kAnchorX:
        case kAnchorY:
            tr->anchoredPosition(WithAxis(tr->anchoredPosition(), AxisOf(h.kind), one(e)));
            break;
        case kSize:
            tr->sizeDelta(lerp3(e).xy());
            break;
        case kScale:
            tr->localScale(lerp3(e));
            break;
        case kRotate:
        case kLocalRotate: {
            const Vec3 v =
                h.rotateMode == RotateMode::LocalAxisAdd ? AddLocal(start, b * e) : lerp3(e);
            if (h.kind == kRotate)
                tr->eulerAngles(v);
            else
                tr->localEulerAngles(v);
            break;
        }
        case kShakePosition:
        case kShakeRotation:
        case kShakeScale: {
            // A path through n points of random direction, each within
            // `randomness` degrees of the reverse of the one before, back to
            // the start at the end; with fade-out the points shrink linearly.
            const ShakeParams& p = cold(i).params.shake;
            const int n = p.points;
            // `s` counts path segments: with 10 points and e = 0.25 it is 2.5, so k = 2 and f =
            // 0.5, halfway between points 1 and 2. At e = 1 the cap on k gives the last segment
            // with f = 1 instead of one past the end.
            const float s = e * n;
            const int k = std::min(n - 1, static_cast<int>(s));
            const float f = s - k;
            auto point = [&](int j) -> Vec3 {
                // The points before the first and at the end have no offset, so the shake leaves
                // from the start value and returns to it exactly.
                if (j < 0 || j >= n - 1) return {};
                const float amp = (h.flags & kFadeOut) ? 1.0f - static_cast<float>(j) / n : 1.0f;
                // The directions depend only on seed and point number, so each step finds the same
                // path again without storing it. Even and odd numbers keep the two draws of one
                // point apart.
                const float az = (Hash11(p.seed, 2 * j) * 180.0f + 180.0f * static_cast<float>(j) +
                                  Hash11(p.seed, 2 * j + 1) * p.randomness) *
                                 kDeg2Rad;
                // Randomness is capped at 90 and halved, so the path tilts at most 45 degrees
                // towards z.
                const float el = Hash11(p.seed ^ 0x5bd1e995u, j) * std::min(p.randomness, 90.0f) *
                                 0.5f * kDeg2Rad;
                return Vec3{std::cos(az) * std::cos(el) * b.x, std::sin(az) * std::cos(el) * b.y,
                            std::sin(el) * b.z} *
                       amp;
            };
            const Vec3 v = start + Vec3::Lerp(point(k - 1), point(k), f);
            if (h.kind == kShakePosition)
                tr->position(Snapped(v, snap));
            else if (h.kind == kShakeRotation)
                tr->eulerAngles(v);
            else
                tr->localScale(v);
            break;
        }
        case kPunchScale:
        case kPunchPosition: {
            // Out along the punch and back, ringing vibrato times; the swings
            // past the start are scaled by the elasticity.
            const PunchParams& p = cold(i).params.punch;
            // The sine makes vibrato + 1 half waves while the factor 1 - e shrinks them to
            // nothing. With vibrato 1, e = 0.25 gives 0.75 along the punch, and e = 0.75 gives
            // -0.25, times the elasticity. An elasticity of 0 removes the swings past the start.
            float w = std::sin(kPi * static_cast<float>(p.vibrato + 1) * e) * (1 - e);
            if (w < 0) w *= p.elasticity;
            const Vec3 v = start + b * w;
            if (h.kind == kPunchScale)
                tr->localScale(v);
            else
                tr->position(Snapped(v, snap));
            break;
        }
        case kJump:
        case kJumpAnchored: {
            const JumpParams& p = cold(i).params.jump;
            Vec3 v = Vec3::Lerp(start, b, e);
            // Each jump is a parabola over its share of the pass, and `power` is its height: with
            // 2 jumps, e = 0.25 gives f = 0.5 and a lift of power * 4 * 0.25 = power. From e = 1
            // on there is no lift, so the tween lands on its end value.
            const float phase = e * static_cast<float>(p.jumps);
            const float f = phase - std::floor(phase);
            if (e < 1) v.y += p.power * 4 * f * (1 - f);
            v = Snapped(v, snap);
            if (h.kind == kJump)
                tr->position(v);
            else
                tr->anchoredPosition(v.xy());
            break;
        }
        default:
            PERCH_TWEEN_NO_ARM(h.kind);
            break;
    }
    return true;
}

}  // namespace engine
