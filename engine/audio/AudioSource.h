// A sound source on a scene object: one clip played once or looping, with a
// volume and a mute flag, plus any number of one-shot clips played over it
// (PlayOneShot), which overlap instead of cutting each other off. Volume and
// mute apply to everything the source plays, at once.
//
// The source keeps its own account of what plays (clip, start time, loop),
// measured on the engine's unscaled clock, so the game and the tests read the
// same answers whether a sound card plays it or the null device drops it.
// Without a device in the engine's services it plays nothing and answers the
// same way.
#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/IAudioDevice.h"
#include "engine/core/Component.h"

namespace engine::audio {

class AudioSource final : public ComponentOf<AudioSource> {
public:
    // One-shot voices a source holds at most; a further one-shot replaces the oldest.
    static constexpr int kMaxOneShots = 8;

    AudioSource() = default;
    AudioSource(const AudioSource& o);
    const char* typeName() const override { return "AudioSource"; }
    void OnDestroy() override;

    const ClipRef& clip() const { return clip_; }
    void clip(ClipRef c) { clip_ = std::move(c); }
    bool loop() const { return loop_; }
    void loop(bool value);
    float volume() const { return volume_; }
    void volume(float value);
    bool mute() const { return mute_; }
    void mute(bool value);

    // Starts the clip from its beginning (stopping what the clip played before).
    void Play();
    void Stop();
    // Plays `c` once over whatever the source plays.
    void PlayOneShot(const ClipRef& c, float volumeScale = 1.0f);

    // The clip (not the one-shots) is playing: started, not stopped, and
    // looping or not yet at its end.
    bool isPlaying() const;
    // One-shots still sounding.
    int oneShotsPlaying() const;
    // Seconds into the clip (within a loop), 0 when it does not play.
    float time() const;
    // The gain the device is given for the clip: 0 when muted.
    float gain() const { return mute_ ? 0.0f : volume_; }

private:
    struct OneShot {
        VoiceId voice = 0;
        ClipRef clip;
        float scale = 1;
        double started = 0;
    };
    IAudioDevice* Device() const;
    double Now() const;
    void ApplyGains();

    ClipRef clip_;
    bool loop_ = false;
    float volume_ = 1;
    bool mute_ = false;
    VoiceId voice_ = 0;
    bool playing_ = false;
    double started_ = 0;
    ClipRef startedClip_;  // what the voice was last started with, and whether looping
    bool startedLoop_ = false;
    std::vector<OneShot> oneShots_;
};

}  // namespace engine::audio
