/*
 * Plays keyframed animations on numbered tracks and poses a skeleton from them. Update moves the
 * clock of each track's entry and queues start, event and complete notes, then drains them to the
 * listeners. Notes are raised only after the loop over the tracks, so a listener may replace or
 * clear entries while it is called. Apply reads the clocks and writes bones and slots in track
 * order, a later track overwriting the same value of an earlier one. Bones restart from the setup
 * pose on each Apply, but slots keep their values until a replaced animation's slots are reset.
 */
#include "engine/skeleton/AnimationState.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/ILog.h"
#include "engine/skeleton/Skeleton.h"

namespace engine {

namespace {

// Index of the last key at or before t; -1 when t is before the first key.
template <class Key>
int KeyAt(const std::vector<Key>& keys, float t) {
    // Of several keys at one time the last wins: for keys at 0, 1 and 1, t = 1 gives index 2.
    auto after = std::upper_bound(keys.begin(), keys.end(), t,
                                  [](float time, const Key& k) { return time < k.time; });
    return static_cast<int>(after - keys.begin()) - 1;
}

// Blend weight towards key i + 1, or -1 to hold key i.
template <class Key>
float Blend(const std::vector<Key>& keys, int i, float t) {
    if (i < 0 || i + 1 >= static_cast<int>(keys.size())) return -1;
    const Key& k = keys[static_cast<size_t>(i)];
    if (k.curve == CurveType::Stepped) return -1;
    const float span = keys[static_cast<size_t>(i) + 1].time - k.time;
    // The check keeps two keys at the same time from dividing by zero.
    return span > 0 ? (t - k.time) / span : 1.0f;
}

// Needs at least one key; Apply skips empty timelines. For x = 10 at time 1 and x = 20 at time 3,
// t = 1.5 gives weight 0.25 and x = 12.5.
Vec2 Sample(const std::vector<BoneKey>& keys, float t) {
    const int i = std::max(KeyAt(keys, t), 0);
    const BoneKey& k = keys[static_cast<size_t>(i)];
    const float w = KeyAt(keys, t) < 0 ? -1 : Blend(keys, i, t);
    if (w < 0) return {k.x, k.y};
    const BoneKey& n = keys[static_cast<size_t>(i) + 1];
    return {k.x + (n.x - k.x) * w, k.y + (n.y - k.y) * w};
}

Color Sample(const std::vector<ColorKey>& keys, float t) {
    const int at = KeyAt(keys, t);
    const int i = std::max(at, 0);
    const ColorKey& k = keys[static_cast<size_t>(i)];
    const float w = at < 0 ? -1 : Blend(keys, i, t);
    if (w < 0) return k.color;
    return Color::Lerp(k.color, keys[static_cast<size_t>(i) + 1].color, w);
}

}  // namespace

// With duration 2 and track time 5, a looping entry is at 1 and any other stays at 2. A loop
// exactly at its end reads as 0.
float TrackEntry::animationTime() const {
    const float duration = animation_->duration;
    if (loop_ && duration > 0) return static_cast<float>(std::fmod(trackTime_, double(duration)));
    return static_cast<float>(std::min(trackTime_, double(std::max(duration, 0.0f))));
}

// Null data becomes an empty SkeletonData, so data_ can be used without a null check.
AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data, ILog* log)
    : data_(data ? std::move(data) : std::make_shared<SkeletonData>()),
      log_(log),
      tracks_(kMaxTracks) {
    queue_.reserve(kKeptNotes);
}

std::shared_ptr<TrackEntry> AnimationState::SetAnimation(int track, std::string_view name,
                                                         bool loop) {
    if (track < 0 || track >= kMaxTracks) {
        LogTo(log_, LogLevel::Error, "AnimationState: no track " + std::to_string(track));
        return nullptr;
    }
    const Animation* animation = data_->FindAnimation(name);
    if (!animation) {
        LogTo(log_, LogLevel::Error,
              "AnimationState: no animation named \"" + std::string(name) + "\"");
        return nullptr;
    }
    auto entry = std::make_shared<TrackEntry>();
    entry->trackIndex_ = track;
    // Shares ownership of the data, so the raw animation pointer stays valid for as long as
    // someone holds the entry.
    entry->data_ = data_;
    entry->animation_ = animation;
    entry->loop_ = loop;
    std::shared_ptr<TrackEntry>& slot = tracks_[static_cast<size_t>(track)];
    // Remembers whose slot changes the next Apply must undo. A previous_ still set means the
    // replaced entry was never applied: after A, B and C with no Apply since A's, C must undo A,
    // not B.
    if (slot) entry->previous_ = slot->previous_ ? slot->previous_ : slot->animation_;
    slot = entry;
    return entry;
}

void AnimationState::ClearTracks() {
    for (auto& t : tracks_) t.reset();
}

const TrackEntry* AnimationState::GetCurrent(int track) const {
    if (track < 0 || track >= kMaxTracks) return nullptr;
    return tracks_[static_cast<size_t>(track)].get();
}

// A step of zero still starts new entries and raises their events at time 0.
void AnimationState::Update(float dt) {
    if (!std::isfinite(dt) || dt < 0) dt = 0;
    for (const auto& entry : tracks_)
        if (entry) Advance(entry, dt * timeScale * entry->timeScale);
    Drain();
}

// Moves one entry's clock and queues what the step passed. A step covers the times after the old
// position up to and including the new one; the first step also includes its start, so an event at
// 0 is raised, and not again on the next step.
void AnimationState::Advance(const std::shared_ptr<TrackEntry>& e, float delta) {
    if (!std::isfinite(delta) || delta < 0) delta = 0;
    const bool first = !e->updated_;
    if (!e->started_) {
        e->started_ = true;
        queue_.push_back({NoteType::Start, e, nullptr});
    }
    const double last = e->trackTime_;
    const double now = last + delta;
    e->trackTime_ = now;
    e->updated_ = true;
    const float duration = e->animation_->duration;
    auto complete = [&] { queue_.push_back({NoteType::Complete, e, nullptr}); };

    if (!e->loop_) {
        if (!first && last >= duration) return;  // its one pass is over and reported
        // Cut at the duration, so events timed after the end are not raised.
        QueueEvents(e, first ? 0.0f : static_cast<float>(last),
                    static_cast<float>(std::min(now, double(duration))), first);
        if (now >= duration) complete();
        return;
    }
    if (duration <= 0) {  // a looping entry of no length: one pass per update
        if (first) QueueEvents(e, 0, 0, true);
        complete();
        return;
    }
    // With duration 2, a step from 1.5 to 7 gives p0 = 0, p1 = 3, a = 1.5 and b = 1: the rest of
    // the first pass, two whole passes, then the start of the fourth, with three completes.
    const double p0 = first ? 0.0 : std::floor(last / duration);
    const double p1 = std::floor(now / duration);
    const float a = first ? 0.0f : static_cast<float>(last - p0 * duration);
    const float b = static_cast<float>(now - p1 * duration);
    if (p1 == p0) {
        QueueEvents(e, a, b, first);
        return;
    }
    QueueEvents(e, a, duration, first);
    complete();
    // Limits the notes of one very long step. Passes beyond the cap go unreported, but the clock
    // has still moved the full distance.
    const double whole = std::min(p1 - p0 - 1, double(kMaxPassesPerUpdate - 1));
    for (int k = 0; k < static_cast<int>(whole); ++k) {
        QueueEvents(e, 0, duration, true);
        complete();
    }
    // A new pass includes its start, so an event at 0 is raised on each loop.
    QueueEvents(e, 0, b, true);
}

void AnimationState::QueueEvents(const std::shared_ptr<TrackEntry>& e, float after, float upTo,
                                 bool inclusiveStart) {
    for (const EventData& ev : e->animation_->events) {
        // Stopping here relies on the events being sorted by time.
        if (ev.time > upTo) break;
        if (inclusiveStart ? ev.time >= after : ev.time > after)
            queue_.push_back({NoteType::Event, e, &ev});
    }
}

void AnimationState::Drain() {
    // Taken out of the member first: a listener that calls Update fills and drains queue_ itself,
    // without disturbing this loop.
    std::vector<Note> notes = std::move(queue_);
    queue_.clear();
    for (const Note& n : notes) {
        // A listener may have replaced or cleared the entry: it says no more.
        if (tracks_[static_cast<size_t>(n.entry->trackIndex_)] != n.entry) continue;
        switch (n.type) {
            case NoteType::Start:
                start_.Invoke(*n.entry);
                break;
            case NoteType::Event:
                event_.Invoke(*n.entry, *n.event);
                break;
            case NoteType::Complete:
                complete_.Invoke(*n.entry);
                break;
        }
    }
    notes.clear();
    if (!queue_.empty()) return;  // a listener advanced the state: its queue goes on
    // The room of a usual frame is kept for the next; a frame that reported
    // more (a stalled frame of many loops) gives the rest back, so that the
    // room does not grow with every busier frame.
    if (notes.capacity() > kKeptNotes) {
        notes = std::vector<Note>();
        notes.reserve(kKeptNotes);
    }
    // Hands the emptied buffer back, so its room is reused without a new allocation.
    queue_ = std::move(notes);
}

void AnimationState::Apply(Skeleton& skeleton) {
    skeleton.SetBonesToSetupPose();
    auto& bones = skeleton.bones();
    auto& slots = skeleton.slots();
    const int boneCount = static_cast<int>(bones.size());
    const int slotCount = static_cast<int>(slots.size());
    for (const auto& entry : tracks_) {
        if (!entry) continue;
        TrackEntry& e = *entry;
        // Done once per change of animation. Only slots need it, as the bones were reset above.
        if (e.previous_) {
            for (const SlotColorTimeline& t : e.previous_->colors)
                skeleton.SetSlotToSetupPose(t.slot);
            for (const SlotAttachmentTimeline& t : e.previous_->attachments)
                skeleton.SetSlotToSetupPose(t.slot);
            e.previous_ = nullptr;
        }
        const float time = e.animationTime();
        const Animation& anim = *e.animation_;
        for (const BoneTimeline& t : anim.bones) {
            if (t.bone < 0 || t.bone >= boneCount || t.keys.empty()) continue;
            Bone& b = bones[static_cast<size_t>(t.bone)];
            const Vec2 v = Sample(t.keys, time);
            switch (t.type) {
                case BoneTimeline::Type::Translate:
                    // Counted from the setup value, not the current one, so tracks do not add up:
                    // setup x 30 and key 5 give 35 whatever an earlier track wrote.
                    b.x = b.data->x + v.x;
                    b.y = b.data->y + v.y;
                    break;
                case BoneTimeline::Type::Rotate:
                    b.rotation = b.data->rotation + v.x;
                    break;
                case BoneTimeline::Type::Scale:
                    b.scaleX = b.data->scaleX * v.x;
                    b.scaleY = b.data->scaleY * v.y;
                    break;
            }
        }
        for (const SlotColorTimeline& t : anim.colors) {
            if (t.slot < 0 || t.slot >= slotCount || t.keys.empty()) continue;
            slots[static_cast<size_t>(t.slot)].color = Sample(t.keys, time);
        }
        for (const SlotAttachmentTimeline& t : anim.attachments) {
            if (t.slot < 0 || t.slot >= slotCount || t.keys.empty()) continue;
            Slot& s = slots[static_cast<size_t>(t.slot)];
            // Attachments switch without blending; before the first key the slot shows its setup
            // attachment.
            const int k = KeyAt(t.keys, time);
            const std::string& name =
                k < 0 ? s.data->attachment : t.keys[static_cast<size_t>(k)].attachment;
            // Skips the call on frames where the name has not changed.
            if (s.attachmentName != name) skeleton.SetAttachment(t.slot, name);
        }
    }
}

}  // namespace engine
