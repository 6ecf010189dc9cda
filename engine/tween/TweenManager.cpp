#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/IdMap.h"
#include "engine/tween/TweenClock.h"
#include "engine/ui/Graphic.h"

namespace engine {
namespace {

constexpr std::uint32_t kNone = IdMap::kNone;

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
constexpr std::size_t kPrefetch = 8;

// The flags that decide whether a step can take the short way.
constexpr std::uint16_t kStepMask = kAlive | kPaused | kStarted | kHasUpdate;

enum Slot : int { kOnComplete, kOnUpdate, kOnKill };

float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

// A number in [-1, 1] that depends only on the seed and k.
float Hash11(std::uint32_t seed, std::uint32_t k) {
    std::uint64_t z = (std::uint64_t{seed} << 32 | k) + 0x9E3779B97F4A7C15ULL;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z ^= z >> 31;
    return static_cast<float>(z >> 40) / static_cast<float>(1 << 23) - 1.0f;
}

// Euler angles (degrees) of the rotation `a` followed by `d` about a's own axes.
Vec3 AddLocal(Vec3 a, Vec3 d) {
    // Exact cases that keep the angles continuous (no wrap into ±180).
    if (d.x == 0 && d.y == 0) return {a.x, a.y, a.z + d.z};
    if (d.x == 0 && d.z == 0 && a.x == 0 && a.z == 0) return {a.x, a.y + d.y, a.z};
    if (d.y == 0 && d.z == 0 && a.z == 0) return {a.x + d.x, a.y, a.z};
    const Affine m = Affine::TRS({}, a, {1, 1, 1}) * Affine::TRS({}, d, {1, 1, 1});
    // R = Ry * Rx * Rz: m[1][2] = -sin x, m[0][2] = sin y cos x, m[2][2] = cos y cos x,
    // m[1][0] = cos x sin z, m[1][1] = cos x cos z.
    const float sx = std::clamp(-m.m[1][2], -1.0f, 1.0f);
    const float x = std::asin(sx);
    float y, z;
    if (std::fabs(std::cos(x)) > 1e-5f) {
        y = std::atan2(m.m[0][2], m.m[2][2]);
        z = std::atan2(m.m[1][0], m.m[1][1]);
    } else {
        z = 0;
        y = std::atan2(m.m[0][1] * sx, m.m[0][0]);
    }
    return {x * kRad2Deg, y * kRad2Deg, z * kRad2Deg};
}

void Set3(float* dst, Vec3 v) {
    dst[0] = v.x;
    dst[1] = v.y;
    dst[2] = v.z;
}

float WrapDelta(float d) {
    d = std::fmod(d, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}

}  // namespace

// --- records ---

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
    float delay = 0;  // left before the start
    float elapsed = 0;
    float timeScale = 1;
    ObjectId target;
    float a[3] = {};  // start
    float b[3] = {};  // end (or strength, punch, delta)
};

struct TweenManager::Cold {
    std::int32_t loops = 1;  // -1: endless
    float alphaFrom = 0;     // colour tweens: the fourth channel of a and b
    float alphaTo = 0;
    float p0 = 0;         // randomness, elasticity, jump power
    std::int32_t i0 = 0;  // vibrato, jumps
    std::uint32_t seed = 0;
    FloatGetter getter;
    TweenCallback action;
    TweenCallback callbacks[3];
    ObjectId id;
    std::uint32_t prev[2] = {kNone, kNone};  // [0]: target list, [1]: id list
    std::uint32_t next[2] = {kNone, kNone};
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

TweenManager::TweenManager() : targets_(std::make_unique<TargetMap>()) {
    static_assert(sizeof(Hot) == 64, "a record's step data fills one cache line");
}

TweenManager::~TweenManager() {
    if (clock_) Detach();
}

TweenManager& TweenManager::Default() {
    // Never destroyed: handles in static registries may outlive any exit order.
    static TweenManager* manager = new TweenManager;
    return *manager;
}

TweenManager::Hot& TweenManager::hot(std::uint32_t i) const {
    return chunks_[i >> kChunkBits]->hot[i & (kChunkSize - 1)];
}

TweenManager::Cold& TweenManager::cold(std::uint32_t i) const {
    return chunks_[i >> kChunkBits]->cold[i & (kChunkSize - 1)];
}

FloatSetter& TweenManager::setterOf(std::uint32_t i) const {
    return chunks_[i >> kChunkBits]->setter[i & (kChunkSize - 1)];
}

TweenManager::Hot* TweenManager::Live(const Tween& t) const {
    if (t.manager_ != this || t.index_ >= capacity()) return nullptr;
    Hot& h = hot(t.index_);
    return h.generation == t.generation_ && (h.flags & kAlive) ? &h : nullptr;
}

// --- engine hookup ---

void TweenManager::Attach(Engine& engine, int order) {
    if (clock_ && engine_ == &engine) return;
    if (engine_) Detach();
    engine_ = &engine;
    engine.AddSystem(this, order);
    GameObject* clock = engine.CreateObject(kClockName, engine.persistentScene());
    clock->AddComponent<TweenClock>(this);
    clock_ = clock;
}

void TweenManager::Detach() {
    Engine* engine = engine_;
    GameObject* clock = clock_.get();
    engine_ = nullptr;
    clock_.reset();
    if (clock) {  // the engine still runs
        engine->RemoveSystem(this);
        engine->Destroy(clock);
    }
    Reset();
}

Engine* TweenManager::attachedEngine() const {
    return clock_ ? engine_ : nullptr;
}

void TweenManager::ClockGone() {
    if (engine_) engine_->RemoveSystem(this);
    engine_ = nullptr;
    clock_.reset();
    Reset();
}

void TweenClock::OnDestroy() {
    if (manager_ && manager_->clock_.get() == gameObject()) manager_->ClockGone();
}

void TweenManager::Tick(const Time& time) {
    Update(time.deltaTime, time.unscaledDeltaTime);
}

IRandom& TweenManager::random() {
    if (random_) return *random_;
    if (Engine* e = attachedEngine())
        if (IRandom* r = e->services().random) return *r;
    return ownRandom_;
}

void TweenManager::Reset() {
    for (std::uint32_t i : active_) {
        Hot& h = hot(i);
        if (!(h.flags & kAlive)) continue;
        h.flags = 0;
        ++h.generation;
    }
    targets_->heads[0].Clear();
    targets_->heads[1].Clear();
    activeCount_ = 0;
    defaultEase_ = kDefaultEase;
    if (!updating_ && callbackDepth_ == 0) {
        for (std::uint32_t i : active_) Recycle(i);
        active_.clear();
    }
}

// --- pool ---

std::uint32_t TweenManager::Allocate() {
    if (free_.empty()) {
        const std::uint32_t base = static_cast<std::uint32_t>(chunks_.size()) * kChunkSize;
        chunks_.push_back(std::make_unique<Chunk>());
        free_.reserve(free_.size() + kChunkSize);
        for (std::uint32_t k = kChunkSize; k-- > 0;) free_.push_back(base + k);
    }
    const std::uint32_t i = free_.back();
    free_.pop_back();
    return i;
}

Tween TweenManager::Create(std::uint8_t kind, const Object* target, float duration) {
    const std::uint32_t i = Allocate();
    Hot& h = hot(i);
    const std::uint32_t generation = h.generation;
    h = Hot{};
    h.generation = generation;
    h.kind = kind;
    h.ease = defaultEase_;
    Cold& c = cold(i);
    c.loops = 1;
    c.alphaFrom = c.alphaTo = 0;
    c.p0 = 0;
    c.i0 = 0;
    c.seed = 0;
    h.flags = kAlive;
    h.duration = std::isfinite(duration) ? std::max(0.0f, duration) : 0.0f;
    if (target) {
        h.target = target->id();
        LinkTarget(i, h.target, false);
    }
    active_.push_back(i);
    ++activeCount_;
    return Tween(this, i, generation);
}

void TweenManager::Recycle(std::uint32_t i) {
    Cold& c = cold(i);
    setterOf(i).reset();
    c.getter.reset();
    c.action.reset();
    for (TweenCallback& cb : c.callbacks) cb.reset();
    c.id = {};
    free_.push_back(i);
}

void TweenManager::LinkTarget(std::uint32_t i, ObjectId key, bool idList) {
    IdMap& heads = targets_->heads[idList];
    const std::uint32_t head = heads.Get(key);
    Cold& c = cold(i);
    c.prev[idList] = kNone;
    c.next[idList] = head;
    if (head != kNone) cold(head).prev[idList] = i;
    heads.Set(key, i);
}

void TweenManager::UnlinkTarget(std::uint32_t i, ObjectId key, bool idList) {
    IdMap& heads = targets_->heads[idList];
    Cold& c = cold(i);
    const std::uint32_t p = c.prev[idList], n = c.next[idList];
    if (p != kNone)
        cold(p).next[idList] = n;
    else if (n != kNone)
        heads.Set(key, n);
    else
        heads.Erase(key);
    if (n != kNone) cold(n).prev[idList] = p;
    c.prev[idList] = c.next[idList] = kNone;
}

std::vector<Tween>& TweenManager::Scratch() {
    if (scratch_.size() <= scratchDepth_)
        scratch_.push_back(std::make_unique<std::vector<Tween>>());
    std::vector<Tween>& v = *scratch_[scratchDepth_++];
    v.clear();
    return v;
}

void TweenManager::Invoke(TweenCallback& slot) {
    if (!slot) return;
    // Moved out first: the callback may replace its own slot.
    TweenCallback cb = std::move(slot);
    ++callbackDepth_;
    cb();
    --callbackDepth_;
}

// --- stepping ---

void TweenManager::Update(float deltaTime, float unscaledDeltaTime) {
    if (updating_ || callbackDepth_ > 0) return;
    updating_ = true;
    const std::size_t n = active_.size();
    std::size_t w = 0;
    for (std::size_t r = 0; r < n; ++r) {
        const std::uint32_t i = active_[r];
        if (r + kPrefetch < n) {
            const std::uint32_t ahead = active_[r + kPrefetch];
            __builtin_prefetch(&hot(ahead));
            __builtin_prefetch(&setterOf(ahead));
        }
        Hot& h = hot(i);
        if ((h.flags & kStepMask) == (kAlive | kStarted)) {
            // Most tweens are running in the middle of a pass: no delay, no
            // start, no loop or end to cross, no update callback.
            const float d =
                ((h.flags & kIgnoreTimeScale) ? unscaledDeltaTime : deltaTime) * h.timeScale;
            const float elapsed = h.elapsed + d;
            if (d > 0 && elapsed < h.duration) {
                h.elapsed = elapsed;
                float t = elapsed / h.duration;
                if (h.loopType == LoopType::Yoyo && (h.done & 1)) t = 1 - t;
                if (h.kind == kFloat || h.kind == kFloatGetter) {
                    if (const FloatSetter& set = setterOf(i)) {
                        const float e = Evaluate(h.ease, t);
                        ++callbackDepth_;
                        set(Lerp(h.a[0], h.b[0], e));
                        --callbackDepth_;
                    }
                } else if (h.kind != kDelayed && !Apply(i, t)) {
                    End(i, EndMode::TargetGone);
                }
            } else {
                Step(i, deltaTime, unscaledDeltaTime);
            }
        } else if ((h.flags & (kAlive | kPaused)) == kAlive) {
            Step(i, deltaTime, unscaledDeltaTime);
        }
        if (h.flags & kAlive)
            active_[w++] = i;
        else
            Recycle(i);
    }
    // Tweens made during the step start with the next one.
    for (std::size_t r = n; r < active_.size(); ++r) {
        const std::uint32_t i = active_[r];
        if (hot(i).flags & kAlive)
            active_[w++] = i;
        else
            Recycle(i);
    }
    active_.resize(w);
    updating_ = false;
}

void TweenManager::Step(std::uint32_t i, float dt, float udt) {
    Hot& h = hot(i);
    float d = ((h.flags & kIgnoreTimeScale) ? udt : dt) * h.timeScale;
    if (!(d > 0)) return;
    if (h.delay > 0) {
        if (h.target && !Object::Find(h.target)) {
            End(i, EndMode::TargetGone);
            return;
        }
        h.delay -= d;
        if (h.delay > 0) return;
        d = -h.delay;
        h.delay = 0;
    }
    const std::uint32_t generation = h.generation;
    if (!(h.flags & kStarted)) {
        h.flags |= kStarted;
        if (!Begin(i)) return;
    }
    h.elapsed += d;
    bool finished = false;
    const std::int32_t loops = cold(i).loops;
    if (h.elapsed >= h.duration) {
        // A pass of no length: a finite loop ends at once, an endless one
        // makes one pass a step.
        const double passes = h.duration > 0
                                  ? std::floor(static_cast<double>(h.elapsed) / h.duration)
                              : loops >= 0 ? static_cast<double>(loops - h.done)
                                           : 1.0;
        if (loops >= 0 && passes >= loops - h.done) {
            finished = true;
            h.done = loops;
            h.elapsed = h.duration;
        } else {
            const int k = static_cast<int>(std::min(passes, 1e9));
            h.done = loops < 0 ? (h.done + k) & 0x3FFFFFFF : h.done + k;
            h.elapsed = h.duration > 0 ? std::max(0.0f, h.elapsed - h.duration * k) : 0.0f;
            if (h.loopType == LoopType::Incremental) Increment(i, k);
        }
    }
    float t;
    if (finished)
        t = h.loopType == LoopType::Yoyo && ((loops - 1) & 1) ? 0.0f : 1.0f;
    else {
        t = h.duration > 0 ? h.elapsed / h.duration : 1.0f;
        if (h.loopType == LoopType::Yoyo && (h.done & 1)) t = 1 - t;
    }
    if (h.kind != kDelayed) {
        if (!Apply(i, t)) {
            End(i, EndMode::TargetGone);
            return;
        }
        if (h.generation != generation || !(h.flags & kAlive)) return;
    }
    if (h.flags & kHasUpdate) {
        Cold& c = cold(i);
        TweenCallback cb = std::move(c.callbacks[kOnUpdate]);
        ++callbackDepth_;
        cb();
        --callbackDepth_;
        if (h.generation != generation || !(h.flags & kAlive)) return;
        if (!c.callbacks[kOnUpdate]) c.callbacks[kOnUpdate] = std::move(cb);
    }
    if (finished) End(i, EndMode::Finished);
}

// Each pass of an incremental loop starts where the last one ended.
void TweenManager::Increment(std::uint32_t i, int passes) {
    Hot& h = hot(i);
    switch (h.kind) {
        case kShakePosition:
        case kShakeRotation:
        case kShakeScale:
        case kPunchScale:
        case kPunchPosition:
        case kDelayed:
            return;  // they end where they began: nothing to add
        default:
            break;
    }
    if ((h.kind == kRotate || h.kind == kLocalRotate) && h.rotateMode == RotateMode::LocalAxisAdd) {
        const Vec3 a{h.a[0], h.a[1], h.a[2]};
        const Vec3 end = AddLocal(a, Vec3{h.b[0], h.b[1], h.b[2]} * static_cast<float>(passes));
        Set3(h.a, end);
        return;
    }
    for (int c = 0; c < 3; ++c) {
        const float delta = (h.b[c] - h.a[c]) * static_cast<float>(passes);
        h.a[c] += delta;
        h.b[c] += delta;
    }
    Cold& k = cold(i);
    const float delta = (k.alphaTo - k.alphaFrom) * static_cast<float>(passes);
    k.alphaFrom += delta;
    k.alphaTo += delta;
}

bool TweenManager::Begin(std::uint32_t i) {
    Hot& h = hot(i);
    const std::uint32_t generation = h.generation;
    if (h.kind == kFloat || h.kind == kDelayed) return true;
    if (h.kind == kFloatGetter) {
        Cold& c = cold(i);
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
    auto set3 = [&](Vec3 v) {
        h.a[0] = v.x;
        h.a[1] = v.y;
        h.a[2] = v.z;
    };
    if (h.kind == kColor || h.kind == kFade) {
        const Color c = static_cast<Graphic*>(o)->color();
        h.a[0] = c.r;
        h.a[1] = c.g;
        h.a[2] = c.b;
        cold(i).alphaFrom = c.a;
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
            set3(t->position());
            break;
        case kMoveLocal:
            set3(t->localPosition());
            break;
        case kAnchor:
        case kAnchorX:
        case kAnchorY:
        case kJumpAnchored:
            set3(Vec3(t->anchoredPosition()));
            break;
        case kSize:
            set3(Vec3(t->sizeDelta()));
            break;
        case kScale:
        case kShakeScale:
        case kPunchScale:
            set3(t->localScale());
            break;
        case kRotate:
        case kLocalRotate:
        case kShakeRotation:
            set3(h.kind == kLocalRotate ? t->localEulerAngles() : t->eulerAngles());
            if (h.kind != kShakeRotation && h.rotateMode == RotateMode::Fast)
                for (int c = 0; c < 3; ++c) h.b[c] = h.a[c] + WrapDelta(h.b[c] - h.a[c]);
            break;
        default:
            break;
    }
    // The one-axis tweens keep their axis in a[0].
    if (h.kind == kMoveY || h.kind == kAnchorY) h.a[0] = h.a[1];
    return true;
}

bool TweenManager::Apply(std::uint32_t i, float t) {
    Hot& h = hot(i);
    const float e = Evaluate(h.ease, t);
    if (h.kind == kFloat || h.kind == kFloatGetter) {
        if (const FloatSetter& set = setterOf(i)) {
            ++callbackDepth_;
            set(Lerp(h.a[0], h.b[0], e));
            --callbackDepth_;
        }
        return true;
    }
    Object* o = Object::Find(h.target);
    if (!o) return false;
    const bool snap = h.flags & kSnapping;
    const Cold& params = cold(i);  // the shakes', punches' and jumps'
    auto lerp3 = [&](float f) {
        Vec3 v{Lerp(h.a[0], h.b[0], f), Lerp(h.a[1], h.b[1], f), Lerp(h.a[2], h.b[2], f)};
        if (snap) v = {std::round(v.x), std::round(v.y), std::round(v.z)};
        return v;
    };
    auto one = [&](float f) {
        const float v = Lerp(h.a[0], h.b[0], f);
        return snap ? std::round(v) : v;
    };
    if (h.kind == kColor || h.kind == kFade) {
        auto* g = static_cast<Graphic*>(o);
        Color c = g->color();
        if (h.kind == kColor) {
            c.r = Lerp(h.a[0], h.b[0], e);
            c.g = Lerp(h.a[1], h.b[1], e);
            c.b = Lerp(h.a[2], h.b[2], e);
        }
        c.a = Lerp(cold(i).alphaFrom, cold(i).alphaTo, e);
        g->color(c);
        return true;
    }
    auto* tr = static_cast<Transform*>(o);
    const Vec3 start{h.a[0], h.a[1], h.a[2]};
    const Vec3 b{h.b[0], h.b[1], h.b[2]};
    switch (h.kind) {
        case kMove:
            tr->position(lerp3(e));
            break;
        case kMoveX: {
            Vec3 p = tr->position();
            p.x = one(e);
            tr->position(p);
            break;
        }
        case kMoveY: {
            Vec3 p = tr->position();
            p.y = one(e);
            tr->position(p);
            break;
        }
        case kMoveLocal:
            tr->localPosition(lerp3(e));
            break;
        case kAnchor:
            tr->anchoredPosition(lerp3(e).xy());
            break;
        case kAnchorX: {
            Vec2 p = tr->anchoredPosition();
            p.x = one(e);
            tr->anchoredPosition(p);
            break;
        }
        case kAnchorY: {
            Vec2 p = tr->anchoredPosition();
            p.y = one(e);
            tr->anchoredPosition(p);
            break;
        }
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
            const int n = params.i0;
            const float s = e * n;
            const int k = std::min(n - 1, static_cast<int>(s));
            const float f = s - k;
            auto point = [&](int j) -> Vec3 {
                if (j < 0 || j >= n - 1) return {};
                const float amp = (h.flags & kFadeOut) ? 1.0f - static_cast<float>(j) / n : 1.0f;
                const float az =
                    (Hash11(params.seed, 2 * j) * 180.0f + 180.0f * static_cast<float>(j) +
                     Hash11(params.seed, 2 * j + 1) * params.p0) *
                    kDeg2Rad;
                const float el = Hash11(params.seed ^ 0x5bd1e995u, j) * std::min(params.p0, 90.0f) *
                                 0.5f * kDeg2Rad;
                return Vec3{std::cos(az) * std::cos(el) * b.x, std::sin(az) * std::cos(el) * b.y,
                            std::sin(el) * b.z} *
                       amp;
            };
            Vec3 v = start + Vec3::Lerp(point(k - 1), point(k), f);
            if (h.kind == kShakePosition) {
                if (snap) v = {std::round(v.x), std::round(v.y), std::round(v.z)};
                tr->position(v);
            } else if (h.kind == kShakeRotation) {
                tr->eulerAngles(v);
            } else {
                tr->localScale(v);
            }
            break;
        }
        case kPunchScale:
        case kPunchPosition: {
            // Out along the punch and back, ringing vibrato times; the swings
            // past the start are scaled by the elasticity.
            float w = std::sin(kPi * static_cast<float>(params.i0 + 1) * e) * (1 - e);
            if (w < 0) w *= params.p0;
            Vec3 v = start + b * w;
            if (h.kind == kPunchScale) {
                tr->localScale(v);
            } else {
                if (snap) v = {std::round(v.x), std::round(v.y), std::round(v.z)};
                tr->position(v);
            }
            break;
        }
        case kJump:
        case kJumpAnchored: {
            Vec3 v = Vec3::Lerp(start, b, e);
            const float phase = e * static_cast<float>(params.i0);
            const float f = phase - std::floor(phase);
            if (e < 1) v.y += params.p0 * 4 * f * (1 - f);
            if (snap) v = {std::round(v.x), std::round(v.y), std::round(v.z)};
            if (h.kind == kJump)
                tr->position(v);
            else
                tr->anchoredPosition(v.xy());
            break;
        }
        default:
            break;
    }
    return true;
}

void TweenManager::End(std::uint32_t i, EndMode mode) {
    Hot& h = hot(i);
    if (!(h.flags & kAlive) || (h.flags & kEnding)) return;
    h.flags |= kEnding;
    Cold& c = cold(i);
    if (mode == EndMode::Complete && h.kind != kDelayed) {
        bool ok = true;
        if (!(h.flags & kStarted)) {
            h.flags |= kStarted;
            h.delay = 0;
            ok = Begin(i);
        }
        if (ok) {
            if (c.loops >= 0) h.done = c.loops;
            const int last = c.loops >= 0 ? c.loops - 1 : h.done;
            h.elapsed = h.duration;
            ok = Apply(i, h.loopType == LoopType::Yoyo && (last & 1) ? 0.0f : 1.0f);
        }
        if (!ok) mode = EndMode::TargetGone;
    }
    if (mode == EndMode::Complete || mode == EndMode::Finished) {
        if (h.kind == kDelayed) Invoke(c.action);
        Invoke(c.callbacks[kOnComplete]);
    }
    h.flags &= static_cast<std::uint16_t>(~(kAlive | kEnding | kHasUpdate));
    ++h.generation;
    if (h.target) UnlinkTarget(i, h.target, false);
    if (c.id) UnlinkTarget(i, c.id, true);
    --activeCount_;
    Invoke(c.callbacks[kOnKill]);
}

// --- creating ---

Tween TweenManager::Float(float from, float to, float duration, FloatSetter setter) {
    Tween t = Create(kFloat, nullptr, duration);
    Hot& h = hot(t.index_);
    h.a[0] = from;
    h.b[0] = to;
    setterOf(t.index_) = std::move(setter);
    return t;
}

Tween TweenManager::Float(FloatGetter getter, FloatSetter setter, float to, float duration) {
    Tween t = Create(kFloatGetter, nullptr, duration);
    hot(t.index_).b[0] = to;
    cold(t.index_).getter = std::move(getter);
    setterOf(t.index_) = std::move(setter);
    return t;
}

#define PERCH_TWEEN_TARGET(kind, target, duration) \
    if (!(target)) return Tween();                 \
    Tween tw = Create(kind, (target), (duration)); \
    Hot& h = hot(tw.index_)

Tween TweenManager::TransformTo(std::uint8_t kind, Transform* t, Vec3 end, float duration,
                                bool snapping) {
    PERCH_TWEEN_TARGET(kind, t, duration);
    Set3(h.b, end);
    if (snapping) h.flags |= kSnapping;
    return tw;
}

Tween TweenManager::Move(Transform* t, Vec3 to, float duration, bool snapping) {
    return TransformTo(kMove, t, to, duration, snapping);
}

Tween TweenManager::MoveX(Transform* t, float x, float duration, bool snapping) {
    return TransformTo(kMoveX, t, {x, 0, 0}, duration, snapping);
}

Tween TweenManager::MoveY(Transform* t, float y, float duration, bool snapping) {
    return TransformTo(kMoveY, t, {y, 0, 0}, duration, snapping);
}

Tween TweenManager::MoveLocal(Transform* t, Vec3 to, float duration, bool snapping) {
    return TransformTo(kMoveLocal, t, to, duration, snapping);
}

Tween TweenManager::AnchorPos(Transform* t, Vec2 to, float duration, bool snapping) {
    return TransformTo(kAnchor, t, Vec3(to), duration, snapping);
}

Tween TweenManager::AnchorPosX(Transform* t, float x, float duration, bool snapping) {
    return TransformTo(kAnchorX, t, {x, 0, 0}, duration, snapping);
}

Tween TweenManager::AnchorPosY(Transform* t, float y, float duration, bool snapping) {
    return TransformTo(kAnchorY, t, {y, 0, 0}, duration, snapping);
}

Tween TweenManager::SizeDelta(Transform* t, Vec2 to, float duration, bool snapping) {
    return TransformTo(kSize, t, Vec3(to), duration, snapping);
}

Tween TweenManager::Scale(Transform* t, Vec3 to, float duration) {
    return TransformTo(kScale, t, to, duration, false);
}

Tween TweenManager::Rotate(Transform* t, Vec3 euler, float duration, RotateMode mode) {
    PERCH_TWEEN_TARGET(kRotate, t, duration);
    Set3(h.b, euler);
    h.rotateMode = mode;
    return tw;
}

Tween TweenManager::LocalRotate(Transform* t, Vec3 euler, float duration, RotateMode mode) {
    PERCH_TWEEN_TARGET(kLocalRotate, t, duration);
    Set3(h.b, euler);
    h.rotateMode = mode;
    return tw;
}

Tween TweenManager::ColorTo(Graphic* g, Color to, float duration) {
    PERCH_TWEEN_TARGET(kColor, g, duration);
    h.b[0] = to.r;
    h.b[1] = to.g;
    h.b[2] = to.b;
    cold(tw.index_).alphaTo = to.a;
    return tw;
}

Tween TweenManager::Fade(Graphic* g, float alpha, float duration) {
    if (!g) return Tween();
    Tween tw = Create(kFade, g, duration);
    cold(tw.index_).alphaTo = alpha;
    return tw;
}

namespace {
int ShakePoints(float duration, int vibrato) {
    const float n = static_cast<float>(std::max(0, vibrato)) * duration;
    return std::clamp(static_cast<int>(n), 2, 1 << 20);
}
}  // namespace

#define PERCH_TWEEN_SHAKE(kind)                                                                    \
    PERCH_TWEEN_TARGET(kind, t, duration);                                                         \
    Set3(h.b, strength);                                                                           \
    cold(tw.index_).i0 = ShakePoints(h.duration, vibrato);                                         \
    cold(tw.index_).p0 = std::isfinite(randomness) ? std::clamp(randomness, 0.0f, 180.0f) : 90.0f; \
    cold(tw.index_).seed = static_cast<std::uint32_t>(random().NextU64());                         \
    if (fadeOut) h.flags |= kFadeOut

Tween TweenManager::ShakePosition(Transform* t, float duration, Vec3 strength, int vibrato,
                                  float randomness, bool snapping, bool fadeOut) {
    PERCH_TWEEN_SHAKE(kShakePosition);
    if (snapping) h.flags |= kSnapping;
    return tw;
}

Tween TweenManager::ShakeRotation(Transform* t, float duration, Vec3 strength, int vibrato,
                                  float randomness, bool fadeOut) {
    PERCH_TWEEN_SHAKE(kShakeRotation);
    return tw;
}

Tween TweenManager::ShakeScale(Transform* t, float duration, Vec3 strength, int vibrato,
                               float randomness, bool fadeOut) {
    PERCH_TWEEN_SHAKE(kShakeScale);
    return tw;
}

Tween TweenManager::PunchScale(Transform* t, Vec3 punch, float duration, int vibrato,
                               float elasticity) {
    PERCH_TWEEN_TARGET(kPunchScale, t, duration);
    Set3(h.b, punch);
    cold(tw.index_).i0 = std::clamp(vibrato, 0, 1 << 20);
    cold(tw.index_).p0 = std::isfinite(elasticity) ? std::clamp(elasticity, 0.0f, 1.0f) : 1.0f;
    return tw;
}

Tween TweenManager::PunchPosition(Transform* t, Vec3 punch, float duration, int vibrato,
                                  float elasticity, bool snapping) {
    PERCH_TWEEN_TARGET(kPunchPosition, t, duration);
    Set3(h.b, punch);
    cold(tw.index_).i0 = std::clamp(vibrato, 0, 1 << 20);
    cold(tw.index_).p0 = std::isfinite(elasticity) ? std::clamp(elasticity, 0.0f, 1.0f) : 1.0f;
    if (snapping) h.flags |= kSnapping;
    return tw;
}

Tween TweenManager::Jump(Transform* t, Vec3 to, float power, int numJumps, float duration,
                         bool snapping) {
    PERCH_TWEEN_TARGET(kJump, t, duration);
    Set3(h.b, to);
    cold(tw.index_).p0 = std::isfinite(power) ? power : 0.0f;
    cold(tw.index_).i0 = std::clamp(numJumps, 1, 1 << 20);
    if (snapping) h.flags |= kSnapping;
    return tw;
}

Tween TweenManager::JumpAnchored(Transform* t, Vec2 to, float power, int numJumps, float duration,
                                 bool snapping) {
    PERCH_TWEEN_TARGET(kJumpAnchored, t, duration);
    Set3(h.b, Vec3(to));
    cold(tw.index_).p0 = std::isfinite(power) ? power : 0.0f;
    cold(tw.index_).i0 = std::clamp(numJumps, 1, 1 << 20);
    if (snapping) h.flags |= kSnapping;
    return tw;
}

#undef PERCH_TWEEN_SHAKE
#undef PERCH_TWEEN_TARGET

Tween TweenManager::DelayedCall(float delay, TweenCallback action, bool ignoreTimeScale) {
    Tween t = Create(kDelayed, nullptr, delay);
    if (ignoreTimeScale) hot(t.index_).flags |= kIgnoreTimeScale;
    cold(t.index_).action = std::move(action);
    return t;
}

// --- by target and all ---

template <class Fn>
int TweenManager::ForTarget(ObjectId target, Fn&& fn) {
    if (!target) return 0;
    std::vector<Tween>& list = Scratch();
    for (std::uint32_t i = targets_->heads[0].Get(target); i != kNone; i = cold(i).next[0])
        list.push_back(Tween(this, i, hot(i).generation));
    for (std::uint32_t i = targets_->heads[1].Get(target); i != kNone; i = cold(i).next[1])
        if (hot(i).target != target) list.push_back(Tween(this, i, hot(i).generation));
    int count = 0;
    // `list` may be moved by nested calls only at deeper depths; it stays put.
    for (std::size_t k = 0; k < list.size(); ++k)
        if (Live(list[k])) {
            fn(list[k]);
            ++count;
        }
    ReleaseScratch();
    return count;
}

template <class Fn>
int TweenManager::ForAll(Fn&& fn) {
    std::vector<Tween>& list = Scratch();
    for (std::uint32_t i : active_)
        if (hot(i).flags & kAlive) list.push_back(Tween(this, i, hot(i).generation));
    int count = 0;
    for (std::size_t k = 0; k < list.size(); ++k)
        if (Live(list[k])) {
            fn(list[k]);
            ++count;
        }
    ReleaseScratch();
    return count;
}

int TweenManager::Kill(ObjectId target, bool complete) {
    return ForTarget(target, [&](const Tween& t) { KillOne(t, complete); });
}

int TweenManager::Kill(const Object* target, bool complete) {
    return target ? Kill(target->id(), complete) : 0;
}

int TweenManager::Pause(ObjectId target) {
    return ForTarget(target, [&](const Tween& t) { PauseOne(t, true); });
}

int TweenManager::Play(ObjectId target) {
    return ForTarget(target, [&](const Tween& t) { PauseOne(t, false); });
}

int TweenManager::KillAll(bool complete) {
    return ForAll([&](const Tween& t) { KillOne(t, complete); });
}

int TweenManager::PauseAll() {
    return ForAll([&](const Tween& t) { PauseOne(t, true); });
}

int TweenManager::PlayAll() {
    return ForAll([&](const Tween& t) { PauseOne(t, false); });
}

// --- one tween ---

void TweenManager::SetEase(const Tween& t, Ease e) {
    if (Hot* h = Live(t)) h->ease = e;
}

void TweenManager::SetDelay(const Tween& t, float s) {
    if (Hot* h = Live(t); h && !(h->flags & kStarted))
        h->delay = std::isfinite(s) ? std::max(0.0f, s) : 0.0f;
}

void TweenManager::SetLoops(const Tween& t, int loops, LoopType type) {
    if (Hot* h = Live(t)) {
        cold(t.index_).loops = loops < 0 ? -1 : std::max(1, loops);
        h->loopType = type;
    }
}

void TweenManager::SetFlag(const Tween& t, std::uint16_t flag, bool on) {
    if (Hot* h = Live(t)) {
        if (on)
            h->flags |= flag;
        else
            h->flags &= static_cast<std::uint16_t>(~flag);
    }
}

void TweenManager::SetId(const Tween& t, ObjectId id) {
    if (!Live(t)) return;
    Cold& c = cold(t.index_);
    if (c.id) UnlinkTarget(t.index_, c.id, true);
    c.id = id;
    if (id) LinkTarget(t.index_, id, true);
}

void TweenManager::SetCallback(const Tween& t, int which, TweenCallback cb) {
    Hot* h = Live(t);
    if (!h) return;
    if (which == kOnUpdate) {
        if (cb)
            h->flags |= kHasUpdate;
        else
            h->flags &= static_cast<std::uint16_t>(~kHasUpdate);
    }
    cold(t.index_).callbacks[which] = std::move(cb);
}

void TweenManager::SetTimeScale(const Tween& t, float s) {
    if (Hot* h = Live(t)) h->timeScale = std::isfinite(s) ? std::max(0.0f, s) : 1.0f;
}

void TweenManager::KillOne(const Tween& t, bool complete) {
    if (Live(t)) End(t.index_, complete ? EndMode::Complete : EndMode::Kill);
}

void TweenManager::PauseOne(const Tween& t, bool pause) {
    SetFlag(t, kPaused, pause);
}

// --- the handle ---

bool Tween::IsActive() const {
    return manager_ && manager_->Live(*this);
}
bool Tween::IsPlaying() const {
    const auto* h = manager_ ? manager_->Live(*this) : nullptr;
    return h && !(h->flags & kPaused);
}
bool Tween::IsPaused() const {
    const auto* h = manager_ ? manager_->Live(*this) : nullptr;
    return h && (h->flags & kPaused);
}
Tween Tween::SetEase(Ease ease) const {
    if (manager_) manager_->SetEase(*this, ease);
    return *this;
}
Tween Tween::SetDelay(float seconds) const {
    if (manager_) manager_->SetDelay(*this, seconds);
    return *this;
}
Tween Tween::SetLoops(int loops, LoopType type) const {
    if (manager_) manager_->SetLoops(*this, loops, type);
    return *this;
}
Tween Tween::SetIgnoreTimeScale(bool ignore) const {
    if (manager_) manager_->SetFlag(*this, kIgnoreTimeScale, ignore);
    return *this;
}
Tween Tween::SetSnapping(bool snapping) const {
    if (manager_) manager_->SetFlag(*this, kSnapping, snapping);
    return *this;
}
Tween Tween::SetId(const Object* id) const {
    return SetId(id ? id->id() : ObjectId{});
}
Tween Tween::SetId(ObjectId id) const {
    if (manager_) manager_->SetId(*this, id);
    return *this;
}
Tween Tween::OnComplete(TweenCallback callback) const {
    if (manager_) manager_->SetCallback(*this, kOnComplete, std::move(callback));
    return *this;
}
Tween Tween::OnUpdate(TweenCallback callback) const {
    if (manager_) manager_->SetCallback(*this, kOnUpdate, std::move(callback));
    return *this;
}
Tween Tween::OnKill(TweenCallback callback) const {
    if (manager_) manager_->SetCallback(*this, kOnKill, std::move(callback));
    return *this;
}
float Tween::timeScale() const {
    const auto* h = manager_ ? manager_->Live(*this) : nullptr;
    return h ? h->timeScale : 0.0f;
}
void Tween::timeScale(float value) const {
    if (manager_) manager_->SetTimeScale(*this, value);
}
void Tween::Kill(bool complete) const {
    if (manager_) manager_->KillOne(*this, complete);
}
void Tween::Pause() const {
    if (manager_) manager_->PauseOne(*this, true);
}
void Tween::Play() const {
    if (manager_) manager_->PauseOne(*this, false);
}
float Tween::duration() const {
    const auto* h = manager_ ? manager_->Live(*this) : nullptr;
    return h ? h->duration : 0.0f;
}
float Tween::elapsed() const {
    const auto* h = manager_ ? manager_->Live(*this) : nullptr;
    return h ? h->elapsed : 0.0f;
}
int Tween::completedLoops() const {
    const auto* h = manager_ ? manager_->Live(*this) : nullptr;
    return h ? h->done : 0;
}
ObjectId Tween::target() const {
    const auto* h = manager_ ? manager_->Live(*this) : nullptr;
    return h ? h->target : ObjectId{};
}
ObjectId Tween::id() const {
    return manager_ && manager_->Live(*this) ? manager_->cold(index_).id : ObjectId{};
}

}  // namespace engine
