// The sound device over OpenAL (desktop and web; core OpenAL 1.1 and ALC,
// and the device clock where the library has it). Each voice is one OpenAL source; each clip
// becomes one mono buffer (of floats where the library takes them, else 16-bit) when it is prepared
// or first plays once its samples are rendered. A voice asked
// to play a clip that is still rendering starts it in Update, once it is ready.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/audio/IAudioDevice.h"
#include "engine/platform/ILog.h"

namespace engine::audio {

class OpenAlDevice final : public IAudioDevice {
public:
    // The default output device, or nothing (with the reason in `error`)
    // when none opens: the caller plays silently with the null device.
    static std::unique_ptr<OpenAlDevice> Open(ILog* log, std::string& error);
    ~OpenAlDevice() override;
    OpenAlDevice(const OpenAlDevice&) = delete;
    OpenAlDevice& operator=(const OpenAlDevice&) = delete;

    bool audible() const override { return true; }
    VoiceId CreateVoice() override;
    void DestroyVoice(VoiceId voice) override;
    void Play(VoiceId voice, const ClipRef& clip, bool loop) override;
    void Stop(VoiceId voice) override;
    void SetGain(VoiceId voice, float gain) override;
    void Update() override;
    void Prepare(const ClipRef& clip) override;
    // From the library's device clock (ALC_SOFT_device_clock) where it has one.
    double outputSeconds() const override;

    // The output's sample rate, as the device reports it.
    int outputRate() const { return outputRate_; }

private:
    struct Voice {
        unsigned source = 0;
        ClipRef pending;  // waits for its samples
        bool loop = false;
        // What the source holds already: setting it again is not free (on
        // the page it rebuilds the source's audio nodes).
        unsigned buffer = 0;
        bool looping = false;
    };
    OpenAlDevice(void* device, void* context, ILog* log);
    unsigned BufferOf(const ClipRef& clip);
    void Start(Voice& v, const ClipRef& clip, bool loop);

    void* device_;
    void* context_;
    ILog* log_;
    int outputRate_ = 0;
    VoiceId next_ = 0;
    std::map<VoiceId, Voice> voices_;
    // Clips kept alive while their buffers exist.
    std::map<const AudioClip*, std::pair<ClipRef, unsigned>> buffers_;
    bool saidSourceFailure_ = false;
    bool floats_ = false;  // the library takes float samples (AL_EXT_FLOAT32)
    // alcGetInteger64vSOFT, where the library has the device clock (never on the page).
    [[maybe_unused]] void* clock_ = nullptr;
};

}  // namespace engine::audio
