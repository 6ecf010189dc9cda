/*
 * Runs pooled tweens from creation to recycling and hooks their stepping into an engine. Create
 * takes a slot from the free list, files it under its target and appends it to active_; Update
 * then walks active_, moves each running tween on and closes the gaps left by dead ones. End
 * retires a record and bumps its generation, but its slot returns to the pool later, from Update
 * or Reset, so a callback can kill tweens while the list is being walked. The updating_ flag and
 * callbackDepth_ guard this: while either is set, Update does not nest and Reset leaves recycling
 * for later.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenClock.h"
#include "engine/tween/TweenRecords.h"

namespace engine {

using namespace tween_detail;

TweenManager::TweenManager() : targets_(std::make_unique<TargetMap>()) {
    // The layout is planned for 64-bit machines; the page's 32-bit code packs tighter.
    constexpr bool k64 = sizeof(void*) == 8;
    static_assert(!k64 || sizeof(Hot) == 64, "a record's step data fills one cache line");
    static_assert(!k64 || sizeof(TweenCallback) == 64,
                  "each callback of a record fills one cache line");
}

TweenManager::~TweenManager() {
    if (clock_) Detach();
}

TweenManager& TweenManager::Default() {
    // Never destroyed: handles in static registries may outlive any exit order.
    static TweenManager* manager = new TweenManager;
    return *manager;
}

// --- engine hookup ---

void TweenManager::Attach(Engine& engine, int order) {
    // Attaching again to the same engine changes nothing, not even the order. With another engine,
    // the old one is left first, which also resets the tweens.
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
    // Both members are cleared before the clock is destroyed, so TweenClock::OnDestroy finds no
    // match with clock_ and does not call ClockGone on top of this. If the clock is already gone,
    // the saved engine pointer is not used.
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
    // The clock object is already being destroyed here, so only the system is removed, without a
    // second Destroy.
    if (engine_) engine_->RemoveSystem(this);
    engine_ = nullptr;
    clock_.reset();
    Reset();
}

void TweenClock::OnDestroy() {
    // A cloned clock has no manager, and a clock left from an earlier attachment no longer equals
    // clock_; neither may detach the current engine.
    if (manager_ && manager_->clock_.get() == gameObject()) manager_->ClockGone();
}

void TweenManager::Tick(const Time& time) {
    Update(time.deltaTime, time.unscaledDeltaTime);
}

IRandom& TweenManager::random() {
    // A generator set on the manager comes first, then the attached engine's service, then the
    // manager's own, so a detached manager still has one.
    if (random_) return *random_;
    if (Engine* e = attachedEngine())
        if (IRandom* r = e->services().random) return *r;
    return ownRandom_;
}

void TweenManager::Reset() {
    // Tweens are dropped without completion or kill callbacks. Raising the generation makes their
    // handles stale at once, even where the slots cannot be recycled yet.
    for (std::uint32_t i : active_) {
        Hot& h = hot(i);
        if (!(h.flags & kAlive)) continue;
        h.flags = 0;
        ++h.generation;
    }
    // The lists go as a whole by dropping their heads. Links left in the records do no harm,
    // because LinkTarget writes both links anew.
    targets_->heads[0].Clear();
    targets_->heads[1].Clear();
    activeCount_ = 0;
    defaultEase_ = kDefaultEase;
    // During an update or a callback, active_ may be in use and a record's callable may be
    // running, so the dead slots stay listed and a later pass of Update recycles them.
    if (!updating_ && callbackDepth_ == 0) {
        for (std::uint32_t i : active_) Recycle(i);
        active_.clear();
    }
}

// --- pool ---

std::uint32_t TweenManager::Allocate() {
    if (free_.empty()) {
        const std::uint32_t base = static_cast<std::uint32_t>(chunks_.size()) * kChunkSize;
        // Chunks are allocated one by one and stay put when the pool grows, so references to
        // records survive a callback that creates tweens.
        chunks_.push_back(std::make_unique<Chunk>());
        free_.reserve(free_.size() + kChunkSize);
        // Room to list every record of the pool as running, made with it: a
        // busier moment than any before (a level's first twelve branches of
        // birds coming in) needs no new room.
        active_.reserve(chunks_.size() * kChunkSize);
        // Indices are pushed from high to low so that the free list, used from its back, hands out
        // the lowest index of the new chunk first.
        for (std::uint32_t k = kChunkSize; k-- > 0;) free_.push_back(base + k);
    }
    const std::uint32_t i = free_.back();
    free_.pop_back();
    // Tweens are mostly made a few at a time: ask for the lines the next one
    // will write (its record, its setter, its callbacks and loop count).
    if (!free_.empty()) {
        const std::uint32_t next = free_.back();
        __builtin_prefetch(&hot(next), 1);
        __builtin_prefetch(&setterOf(next), 1);
        Cold& c = cold(next);
        __builtin_prefetch(&c.callbacks[kOnComplete], 1);
        __builtin_prefetch(&c.callbacks[kOnKill], 1);
        __builtin_prefetch(&c.loops, 1);
    }
    return i;
}

Tween TweenManager::Create(std::uint8_t kind, const Object* target, float duration) {
    const std::uint32_t i = Allocate();
    Hot& h = hot(i);
    // The generation must survive clearing the record; starting it over could make an old handle
    // match the new tween.
    const std::uint32_t generation = h.generation;
    h = Hot{};
    h.generation = generation;
    h.kind = kind;
    h.ease = defaultEase_;
    // The kind's own parameters are set by its creation function.
    cold(i).loops = 1;
    h.flags = kAlive;
    // Negative, infinite and NaN durations become 0, and Step gives a pass of no length its own
    // treatment.
    h.duration = std::isfinite(duration) ? std::max(0.0f, duration) : 0.0f;
    if (target) {
        h.target = target->id();
        LinkTarget(i, h.target, false);
    }
    active_.push_back(i);
    ++activeCount_;
    return Tween(this, i, generation);
}

// The record must be dead and out of the target lists, and the caller drops its index from
// active_; otherwise one slot could be listed twice after reuse. Resetting the callables here
// frees what they captured.
void TweenManager::Recycle(std::uint32_t i) {
    Cold& c = cold(i);
    setterOf(i).reset();
    c.getter.reset();
    c.action.reset();
    for (TweenCallback& cb : c.callbacks) cb.reset();
    c.id = {};
    free_.push_back(i);
}

// Lists are linked through the cold records, with the newest tween at the head; idList picks the
// map and the pair of links, 0 for targets and 1 for ids. Filing 7 under a key whose head is 4
// gives 7, then 4.
void TweenManager::LinkTarget(std::uint32_t i, ObjectId key, bool idList) {
    const IdMap::Inserted slot = targets_->heads[idList].Insert(key);
    if (!slot.value) return;
    const std::uint32_t head = *slot.value;  // kNone when the key had no list
    *slot.value = i;
    Cold& c = cold(i);
    c.prev[idList] = kNone;
    c.next[idList] = head;
    if (head != kNone) cold(head).prev[idList] = i;
}

void TweenManager::UnlinkTarget(std::uint32_t i, ObjectId key, bool idList) {
    IdMap& heads = targets_->heads[idList];
    Cold& c = cold(i);
    const std::uint32_t p = c.prev[idList], n = c.next[idList];
    // Without a predecessor the record is the head, so the map must point to the next one, or lose
    // the key when the list is now empty.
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
    // Each nesting depth has its own vector, held by pointer, so a callback that starts another
    // by-target call neither overwrites nor moves the outer list.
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
    // The depth keeps Update from running inside the callback. The callable is not put back
    // afterwards, so a filed callback runs once.
    ++callbackDepth_;
    cb();
    --callbackDepth_;
}

// --- stepping ---

void TweenManager::Update(float deltaTime, float unscaledDeltaTime) {
    if (updating_ || callbackDepth_ > 0) return;
    updating_ = true;
    // Tweens created by callbacks are appended beyond n and wait for the next update. Since w
    // never passes r, the compaction overwrites only entries already read; indexing also survives
    // active_ being reallocated.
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
            const double elapsed = h.elapsed + d;
            // Elapsed time is not negative once started, so passing this test also means the
            // duration is above zero and the division is sound.
            if (d > 0 && elapsed < h.duration - kTimeSlack) {
                h.elapsed = elapsed;
                float t = float(elapsed) / h.duration;
                if (h.loopType == LoopType::Yoyo && (h.done & 1)) t = 1 - t;
                if (h.kind == kFloat || h.kind == kFloatGetter) {
                    if (const FloatSetter& set = setterOf(i)) {
                        const float e = Evaluate(h.ease, t);
                        // The setter runs in place, not moved out. If it kills its own tween, End
                        // leaves the callable alone, and it is destroyed by Recycle after the call
                        // has returned.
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
    double d = ((h.flags & kIgnoreTimeScale) ? udt : dt) * h.timeScale;
    // Written this way the test also rejects NaN. A zero step does not even start a tween without
    // delay.
    if (!(d > 0)) return;
    if (h.elapsed < 0) {  // the start delay runs
        if (h.target && !Object::Find(h.target)) {
            End(i, EndMode::TargetGone);
            return;
        }
        const double left = h.elapsed + d;
        if (left < -kTimeSlack) {
            h.elapsed = left;
            return;
        }
        // Time left over from the delay goes into the first pass: with -0.075 waiting and a step
        // of 0.125, the tween starts and moves on by 0.05.
        d = std::max(0.0, left);
        h.elapsed = 0;
    }
    const std::uint32_t generation = h.generation;
    if (!(h.flags & kStarted)) {
        h.flags |= kStarted;
        if (!Begin(i)) return;
    }
    h.elapsed += d;
    bool finished = false;
    const std::int32_t loops = cold(i).loops;
    if (h.elapsed >= h.duration - kTimeSlack) {
        // A pass of no length: a finite loop ends at once, an endless one
        // makes one pass a step.
        const double passes = h.duration > 0 ? std::floor((h.elapsed + kTimeSlack) / h.duration)
                              : loops >= 0   ? static_cast<double>(loops - h.done)
                                             : 1.0;
        if (loops >= 0 && passes >= loops - h.done) {
            finished = true;
            h.done = loops;
            h.elapsed = h.duration;
        } else {
            // The cap lets the count fit an int, and adding it to a masked count stays below the
            // int limit. The mask wraps at an even number, so the odd or even passes of an endless
            // Yoyo keep their direction.
            const int k = static_cast<int>(std::min(passes, 1e9));
            h.done = loops < 0 ? (h.done + k) & 0x3FFFFFFF : h.done + k;
            // The slack can count a pass slightly before its end, which would leave a tiny
            // negative rest; that must become 0, as negative time means a delay.
            h.elapsed = h.duration > 0 ? std::max(0.0, h.elapsed - double(h.duration) * k) : 0.0;
            if (h.loopType == LoopType::Incremental) Increment(i, k);
        }
    }
    float t;
    if (finished)
        t = h.loopType == LoopType::Yoyo && ((loops - 1) & 1) ? 0.0f : 1.0f;
    else {
        // On odd Yoyo passes progress is mirrored, so 0.25 becomes 0.75. A finished Yoyo of 2
        // loops ends at 0 and one of 3 loops at 1.
        t = h.duration > 0 ? float(h.elapsed) / h.duration : 1.0f;
        if (h.loopType == LoopType::Yoyo && (h.done & 1)) t = 1 - t;
    }
    if (h.kind != kDelayed) {
        if (!Apply(i, t)) {
            End(i, EndMode::TargetGone);
            return;
        }
        // Applying a value can run user code that kills this tween, so generation and flag are
        // checked before going on.
        if (h.generation != generation || !(h.flags & kAlive)) return;
    }
    if (h.flags & kHasUpdate) {
        Cold& c = cold(i);
        // The callback is moved out so that it may replace itself. It goes back only if the tween
        // still lives and the slot is still empty.
        TweenCallback cb = std::move(c.callbacks[kOnUpdate]);
        ++callbackDepth_;
        cb();
        --callbackDepth_;
        if (h.generation != generation || !(h.flags & kAlive)) return;
        if (!c.callbacks[kOnUpdate]) c.callbacks[kOnUpdate] = std::move(cb);
    }
    if (finished) End(i, EndMode::Finished);
}

void TweenManager::End(std::uint32_t i, EndMode mode) {
    Hot& h = hot(i);
    // kEnding makes a nested Kill from the setter or the completion callback do nothing, so the
    // ending runs once.
    if (!(h.flags & kAlive) || (h.flags & kEnding)) return;
    h.flags |= kEnding;
    Cold& c = cold(i);
    if (mode == EndMode::Complete && h.kind != kDelayed) {
        bool ok = true;
        // Completing a tween that has not started, perhaps still in its delay, must begin it first
        // so that it has values to write.
        if (!(h.flags & kStarted)) {
            h.flags |= kStarted;
            h.elapsed = 0;
            ok = Begin(i);
        }
        if (ok) {
            if (c.loops >= 0) h.done = c.loops;
            // An endless loop is brought to the end of its current pass: a Yoyo with 3 passes done
            // is running backwards, so it lands on 0.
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
    // The tween is dead and unlinked before OnKill runs, so its handle is already inactive there,
    // while in OnComplete it is still active. OnKill runs for every end mode.
    h.flags &= static_cast<std::uint16_t>(~(kAlive | kEnding | kHasUpdate));
    ++h.generation;
    if (h.target) UnlinkTarget(i, h.target, false);
    if (c.id) UnlinkTarget(i, c.id, true);
    --activeCount_;
    Invoke(c.callbacks[kOnKill]);
}

// --- by target and all ---

template <class Fn>
int TweenManager::ForTarget(ObjectId target, Fn&& fn) {
    if (!target) return 0;
    std::vector<Tween>& list = Scratch();
    for (std::uint32_t i = targets_->heads[0].Get(target); i != kNone; i = cold(i).next[0])
        list.push_back(Tween(this, i, hot(i).generation));
    // A tween whose target and id are the same object is in both lists; the test keeps it from
    // being handled twice.
    for (std::uint32_t i = targets_->heads[1].Get(target); i != kNone; i = cold(i).next[1])
        if (hot(i).target != target) list.push_back(Tween(this, i, hot(i).generation));
    return ForListed(list, fn);
}

template <class Fn>
int TweenManager::ForAll(Fn&& fn) {
    std::vector<Tween>& list = Scratch();
    for (std::uint32_t i : active_)
        if (hot(i).flags & kAlive) list.push_back(Tween(this, i, hot(i).generation));
    return ForListed(list, fn);
}

template <class Fn>
int TweenManager::ForListed(std::vector<Tween>& list, Fn& fn) {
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

}  // namespace engine
