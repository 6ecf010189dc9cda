// One tween's set-up, control and reading, through its handle: every
// operation finds the record only while the handle's generation is the
// record's, so a stale handle does nothing and reads neutral values.
#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/tween/TweenRecords.h"

namespace engine {

using namespace tween_detail;

// --- one tween ---

void TweenManager::SetEase(const Tween& t, Ease e) {
    // Live gives the record only while the handle's generation matches, so a stale handle falls
    // through here and in the setters below.
    if (Hot* h = Live(t)) h->ease = e;
}

void TweenManager::SetDelay(const Tween& t, float s) {
    // A delay is stored as negative elapsed time: 0.2 seconds becomes -0.2, which Step counts up
    // to zero. Once kStarted is set the call changes nothing, because a negative value would make
    // Step treat a running tween as waiting again. Negative, infinite and NaN delays become 0.
    if (Hot* h = Live(t); h && !(h->flags & kStarted))
        h->elapsed = -double(std::isfinite(s) ? std::max(0.0f, s) : 0.0f);
}

void TweenManager::SetLoops(const Tween& t, int loops, LoopType type) {
    if (Hot* h = Live(t)) {
        // A negative count is stored as -1, meaning endless, and 0 is raised to 1: -5, 0 and 3
        // become -1, 1 and 3. Passes already done stay counted.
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
    // The old list must be left while its key is still known, since unlinking may have to move or
    // erase that key's head.
    if (c.id) UnlinkTarget(t.index_, c.id, true);
    c.id = id;
    if (id) LinkTarget(t.index_, id, true);
}

void TweenManager::SetCallback(const Tween& t, int which, TweenCallback&& cb) {
    Hot* h = Live(t);
    if (!h) return;
    // Step looks at kHasUpdate, not at the slot, to decide whether to run the update callback.
    // Flag and slot must therefore change together, or a filed callback would not be called.
    if (which == kOnUpdate) {
        if (cb)
            h->flags |= kHasUpdate;
        else
            h->flags &= static_cast<std::uint16_t>(~kHasUpdate);
    }
    cold(t.index_).callbacks[which] = std::move(cb);
}

void TweenManager::SetTimeScale(const Tween& t, float s) {
    // 0 is allowed and holds the tween still, since Step ignores a time step that is not above
    // zero. Negative factors become 0; NaN and infinity become 1.
    if (Hot* h = Live(t)) h->timeScale = std::isfinite(s) ? std::max(0.0f, s) : 1.0f;
}

void TweenManager::KillOne(const Tween& t, bool complete) {
    // End runs the callbacks before this returns, but the record's slot stays in active_ until
    // Update or Reset recycles it.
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
    // A tween still waiting out its delay counts as playing, since only the pause flag is tested.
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
    // Elapsed time is negative during the delay, so a tween with 0.2 seconds left to wait reads 0.
    return h ? float(std::max(0.0, h->elapsed)) : 0.0f;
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
    // The id sits in the cold record, which has no generation of its own, so Live must be asked
    // first or a reused slot would give another tween's id.
    return manager_ && manager_->Live(*this) ? manager_->cold(index_).id : ObjectId{};
}

}  // namespace engine
