/*
 * Keeps a clip's play state and a small pool of one-shot voices, and mirrors both to the audio
 * device when there is one. Play, Stop and PlayOneShot write the source's own record, and the
 * queries work from it, comparing start times and clip lengths with the clock, so nothing has to
 * run each frame. Voices are created on first use, reused, and released in OnDestroy.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"

namespace engine::audio {

// Copies the settings only: voices and play state keep their defaults, so two sources never own
// the same voice.
AudioSource::AudioSource(const AudioSource& o)
    : ComponentOf(o), clip_(o.clip_), loop_(o.loop_), volume_(o.volume_), mute_(o.mute_) {}

IAudioDevice* AudioSource::Device() const {
    return gameObject() ? engine().services().audio : nullptr;
}

double AudioSource::Now() const {
    return gameObject() ? engine().time().unscaledTime : 0.0;
}

void AudioSource::OnDestroy() {
    if (IAudioDevice* d = Device()) {
        if (voice_) d->DestroyVoice(voice_);
        for (const OneShot& s : oneShots_) d->DestroyVoice(s.voice);
    }
    voice_ = 0;
    oneShots_.clear();
    playing_ = false;
}

void AudioSource::loop(bool value) {
    loop_ = value;
}

void AudioSource::volume(float value) {
    // std::clamp lets NaN through, so non-finite values become 0 first; infinity therefore gives
    // silence, not 1.
    volume_ = std::clamp(std::isfinite(value) ? value : 0.0f, 0.0f, 1.0f);
    ApplyGains();
}

void AudioSource::mute(bool value) {
    mute_ = value;
    ApplyGains();
}

void AudioSource::ApplyGains() {
    IAudioDevice* d = Device();
    if (!d) return;
    if (voice_) d->SetGain(voice_, gain());
    for (const OneShot& s : oneShots_) d->SetGain(s.voice, gain() * s.scale);
}

void AudioSource::Play() {
    const double now = Now();
    // Played again in the frame it started, as it is: it already starts from
    // its beginning at this moment (forty birds taking off together start
    // the one wing loop once, not forty times).
    if (playing_ && voice_ && clip_ && clip_ == startedClip_ && loop_ == startedLoop_ &&
        started_ == now)
        return;
    // Recorded before the device is looked up, so isPlaying() and time() work without one.
    playing_ = clip_ != nullptr;
    started_ = now;
    IAudioDevice* d = Device();
    if (!d) return;
    if (!clip_) {
        if (voice_) d->Stop(voice_);
        return;
    }
    if (!voice_) voice_ = d->CreateVoice();
    d->SetGain(voice_, gain());
    d->Play(voice_, clip_, loop_);
    startedClip_ = clip_;
    startedLoop_ = loop_;
}

void AudioSource::Stop() {
    playing_ = false;
    if (IAudioDevice* d = Device(); d && voice_) d->Stop(voice_);
}

void AudioSource::PlayOneShot(const ClipRef& c, float volumeScale) {
    if (!c) return;
    const double now = Now();
    IAudioDevice* d = Device();
    // A finished voice is reused; with all of them busy the oldest gives way.
    OneShot* slot = nullptr;
    // A 0.5 s clip started at 10.0 frees its slot from 10.5 on.
    for (OneShot& s : oneShots_)
        if (now - s.started >= double(s.clip->length())) {
            slot = &s;
            break;
        }
    if (!slot && int(oneShots_.size()) < kMaxOneShots) {
        // The null clip must be filled in below before returning, because the search above
        // dereferences every slot's clip.
        oneShots_.push_back({d ? d->CreateVoice() : 0, nullptr, 1, 0});
        slot = &oneShots_.back();
    }
    if (!slot)
        slot = &*std::min_element(
            oneShots_.begin(), oneShots_.end(),
            [](const OneShot& a, const OneShot& b) { return a.started < b.started; });
    slot->clip = c;
    slot->scale = std::clamp(std::isfinite(volumeScale) ? volumeScale : 0.0f, 0.0f, 1.0f);
    slot->started = now;
    if (d && slot->voice) {
        d->SetGain(slot->voice, gain() * slot->scale);
        d->Play(slot->voice, c, false);
    }
}

bool AudioSource::isPlaying() const {
    if (!playing_ || !clip_) return false;
    // Nothing clears playing_ when a clip runs out; the elapsed time alone ends a clip that does
    // not loop.
    return loop_ || Now() - started_ < double(clip_->length());
}

int AudioSource::oneShotsPlaying() const {
    const double now = Now();
    return int(std::count_if(oneShots_.begin(), oneShots_.end(), [&](const OneShot& s) {
        return s.clip && now - s.started < double(s.clip->length());
    }));
}

float AudioSource::time() const {
    if (!isPlaying()) return 0.0f;
    const double t = Now() - started_;
    const double len = double(clip_->length());
    // A 2 s loop started 5 s ago gives 1; the length check keeps an empty looping clip from
    // yielding NaN.
    return float(len > 0 ? std::fmod(t, len) : 0.0);
}

}  // namespace engine::audio
