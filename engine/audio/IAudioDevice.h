// What plays sound: voices that each play one clip at a time, once or
// looping, at a gain. AudioSource components are built on voices; the game
// never sees a device. A device takes calls from the main thread only.
//
// Devices: OpenAlDevice (engine/audio/openal, the desktop and the web) and
// NullAudioDevice (no sound card, the headless game and the tests), which
// accepts everything and plays nothing, so the game runs silently the same way.
#pragma once

#include <cstdint>

#include "engine/audio/AudioClip.h"

namespace engine::audio {

using VoiceId = std::uint32_t;  // 0: no voice

class IAudioDevice {
public:
    virtual ~IAudioDevice() = default;

    // Whether anything is heard (false for the null device).
    virtual bool audible() const = 0;
    virtual VoiceId CreateVoice() = 0;
    virtual void DestroyVoice(VoiceId voice) = 0;
    // Starts `clip` from its beginning on the voice, replacing what it played.
    // A clip that is not rendered yet starts once it is (Update).
    virtual void Play(VoiceId voice, const ClipRef& clip, bool loop) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetGain(VoiceId voice, float gain) = 0;
    // Once a frame: starts voices whose clips have become ready.
    virtual void Update() {}
    // Readies a rendered clip for playing, so that starting it later is
    // quick (a device may copy it into buffers of its own now).
    virtual void Prepare(const ClipRef& clip) { (void)clip; }
    // How much sound the device has put out since it started, in seconds,
    // by its own count of the samples it mixed: the place in a recording of
    // its output where a voice started now begins. Negative when the device
    // keeps no such count (the null device, a library without the clock).
    virtual double outputSeconds() const { return -1.0; }
};

class NullAudioDevice final : public IAudioDevice {
public:
    bool audible() const override { return false; }
    VoiceId CreateVoice() override { return ++last_; }
    void DestroyVoice(VoiceId) override {}
    void Play(VoiceId, const ClipRef&, bool) override {}
    void Stop(VoiceId) override {}
    void SetGain(VoiceId, float) override {}

private:
    VoiceId last_ = 0;
};

}  // namespace engine::audio
