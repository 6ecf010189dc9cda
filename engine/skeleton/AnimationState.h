// Plays animations on a skeleton, one per track (the game uses track 0).
// Setting an animation replaces what the track played. Each Update advances
// the tracks and reports, synchronously and on the caller's (main) thread:
//   start    — on the first update of a newly set entry,
//   event    — for every user event whose time the pass crosses,
//   complete — at the end of every pass: once per loop for a looping entry,
//              once for a non-looping one (it then holds its last pose).
// A listener may set another animation (even on the reporting track) or
// re-initialise the owner; reports still pending for an entry that has been
// replaced meanwhile are dropped. Apply poses a skeleton and reports nothing.
// There is no cross-fading: a new entry poses the skeleton outright.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine {

class ILog;
class Skeleton;

class TrackEntry {
public:
    int trackIndex() const { return trackIndex_; }
    const Animation& animation() const { return *animation_; }
    const std::string& animationName() const { return animation_->name; }
    bool loop() const { return loop_; }
    // Seconds since the entry started (all passes).
    double trackTime() const { return trackTime_; }
    // Time within the current pass.
    float animationTime() const;
    // Multiplies the state's speed for this entry.
    float timeScale = 1;

private:
    friend class AnimationState;
    int trackIndex_ = 0;
    std::shared_ptr<const SkeletonData> data_;  // keeps animation_ alive
    const Animation* animation_ = nullptr;
    const Animation* previous_ = nullptr;  // what the track played before, until applied once
    bool loop_ = false;
    bool started_ = false;
    bool updated_ = false;
    double trackTime_ = 0;
};

class AnimationState {
public:
    static constexpr int kMaxTracks = 4;
    // A frame longer than this many passes of a looping entry reports only
    // this many completions (a stalled frame, not a way to skip ahead).
    static constexpr int kMaxPassesPerUpdate = 100;
    // Reports of one update kept room for (a start, a completion and a few
    // events), made with the state; more are given back once reported.
    static constexpr std::size_t kKeptNotes = 4;

    explicit AnimationState(std::shared_ptr<const SkeletonData> data, ILog* log = nullptr);

    const SkeletonData& data() const { return *data_; }

    // Replaces the track's entry with the named animation from its start.
    // An unknown name or track is logged and leaves the track as it was (null).
    std::shared_ptr<TrackEntry> SetAnimation(int track, std::string_view name, bool loop);
    void ClearTracks();
    // The entry a track plays, or null.
    const TrackEntry* GetCurrent(int track) const;

    // Advances every track by dt seconds (times timeScale) and reports.
    void Update(float dt);
    // Poses the skeleton: bones from their setup pose plus every track's
    // animation at its time; slots keyed by the track's previous animation
    // return to their setup pose once when a new entry first applies.
    void Apply(Skeleton& skeleton);

    Event<const TrackEntry&>& start() { return start_; }
    Event<const TrackEntry&>& complete() { return complete_; }
    Event<const TrackEntry&, const EventData&>& event() { return event_; }

    float timeScale = 1;

private:
    enum class NoteType { Start, Event, Complete };
    struct Note {
        NoteType type;
        std::shared_ptr<TrackEntry> entry;
        const EventData* event;
    };
    void Advance(const std::shared_ptr<TrackEntry>& entry, float dt);
    void QueueEvents(const std::shared_ptr<TrackEntry>& entry, float after, float upTo,
                     bool inclusiveStart);
    void Drain();

    std::shared_ptr<const SkeletonData> data_;
    ILog* log_ = nullptr;
    std::vector<std::shared_ptr<TrackEntry>> tracks_;
    std::vector<Note> queue_;
    Event<const TrackEntry&> start_;
    Event<const TrackEntry&> complete_;
    Event<const TrackEntry&, const EventData&> event_;
};

}  // namespace engine
