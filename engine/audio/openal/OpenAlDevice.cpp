/*
 * Plays clips through OpenAL, with a map from voice ids to sources and one from clips to buffers,
 * so voices playing the same clip share its buffer. Open makes the context current, which the AL
 * calls here rely on. Play starts a rendered clip at once or leaves it pending on the voice for
 * Update; both paths go through Start, which gets the buffer from BufferOf. Buffers stay until the
 * device is destroyed.
 */
#include "engine/audio/openal/OpenAlDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#ifndef __EMSCRIPTEN__
#include <AL/alext.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>

// The page's OpenAL copies a clip into its Web Audio buffer a sample at a
// time in script: for a music track that is one step of tens of milliseconds
// between frames. This makes the same buffer with the browser's own copy:
// the fields are those the library's alBufferData sets for mono float
// samples (Emscripten's OpenAL, as the web build links it). 0 when it
// cannot; the library's own way is taken then.
EM_JS(int, perch_al_mono_floats, (unsigned buffer, const float* samples, int count, int rate), {
    var buf = AL.currentCtx ? AL.buffers[buffer] : null;
    if (!buf || count <= 0 || rate <= 0) return 0;
    try {
        var audio = AL.currentCtx.audioCtx.createBuffer(1, count, rate);
        // The pointer is a byte address and HEAPF32 counts in floats, hence the shift: address
        // 4096 is index 1024.
        audio.copyToChannel(HEAPF32.subarray(samples >> 2, (samples >> 2) + count), 0);
        buf.bytesPerSample = 4;
        buf.channels = 1;
        buf.length = count;
        buf.frequency = rate;
        buf.audioBuf = audio;
        return 1;
    } catch (e) {
        return 0;
    }
});
#endif

namespace engine::audio {

namespace {

// Fills `buffer` with mono float samples; false when the library refuses.
bool BufferFloats(ALuint buffer, const std::vector<float>& samples, int rate) {
#ifdef __EMSCRIPTEN__
    if (perch_al_mono_floats(buffer, samples.data(), int(samples.size()), rate)) return true;
#endif
    // The float format belongs to an extension, so its value is looked up by name; BufferOf comes
    // here only when floats_ is set.
    alBufferData(buffer, alGetEnumValue("AL_FORMAT_MONO_FLOAT32"), samples.data(),
                 ALsizei(samples.size() * sizeof(float)), rate);
    return alGetError() == AL_NO_ERROR;
}

ALCdevice* Dev(void* p) {
    return static_cast<ALCdevice*>(p);
}
ALCcontext* Ctx(void* p) {
    return static_cast<ALCcontext*>(p);
}
}  // namespace

std::unique_ptr<OpenAlDevice> OpenAlDevice::Open(ILog* log, std::string& error) {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        error = "no sound device opens";
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    // A context that was created but cannot be made current is destroyed before its device is
    // closed.
    if (!context || alcMakeContextCurrent(context) != ALC_TRUE) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        error = "the sound device gives no context";
        return nullptr;
    }
    return std::unique_ptr<OpenAlDevice>(new OpenAlDevice(device, context, log));
}

OpenAlDevice::OpenAlDevice(void* device, void* context, ILog* log)
    : device_(device), context_(context), log_(log) {
    ALCint rate = 0;
    alcGetIntegerv(Dev(device_), ALC_FREQUENCY, 1, &rate);
    outputRate_ = rate;
    // Asks the current context, so Open must have made it current before constructing.
    floats_ = alIsExtensionPresent("AL_EXT_float32") == AL_TRUE;
#ifndef __EMSCRIPTEN__
    if (alcIsExtensionPresent(Dev(device_), "ALC_SOFT_device_clock") == ALC_TRUE)
        clock_ = alcGetProcAddress(Dev(device_), "alcGetInteger64vSOFT");
#endif
}

OpenAlDevice::~OpenAlDevice() {
    for (auto& [id, v] : voices_) {
        alSourceStop(v.source);
        alDeleteSources(1, &v.source);
    }
    // Sources go first, because OpenAL refuses to delete a buffer still attached to one; the
    // context and then the device follow.
    for (auto& [clip, entry] : buffers_) alDeleteBuffers(1, &entry.second);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(Ctx(context_));
    alcCloseDevice(Dev(device_));
}

VoiceId OpenAlDevice::CreateVoice() {
    ALuint source = 0;
    // Clears any older error, so the check below judges alGenSources alone.
    alGetError();
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) {
        if (!saidSourceFailure_)
            LogTo(log_, LogLevel::Warning,
                  "audio: the device has no more sources; some sounds stay silent");
        saidSourceFailure_ = true;
        return 0;
    }
    // Counting up first makes the first id 1 and keeps 0 for no voice.
    const VoiceId id = ++next_;
    voices_[id].source = source;
    return id;
}

void OpenAlDevice::DestroyVoice(VoiceId voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    alSourceStop(it->second.source);
    alDeleteSources(1, &it->second.source);
    voices_.erase(it);
}

// Returns the clip's buffer, uploading it on first use. The clip must be ready, since whatever
// samples() gives now is cached for good. A failed upload is cached as 0, so it is neither retried
// nor warned about again.
unsigned OpenAlDevice::BufferOf(const ClipRef& clip) {
    if (auto it = buffers_.find(clip.get()); it != buffers_.end()) return it->second.second;
    const std::vector<float>& samples = clip->samples();  // in [-1, 1]
    ALuint buffer = 0;
    alGetError();
    alGenBuffers(1, &buffer);
    bool loaded = false;
    if (floats_) {
        loaded = BufferFloats(buffer, samples, clip->sampleRate());
    } else {
        std::vector<std::int16_t> pcm(samples.size());
        // Scales to 16 bits symmetrically: 1 gives 32767, -1 gives -32767, and 0.5 gives 16383.5,
        // rounded to 16384.
        for (size_t i = 0; i < samples.size(); ++i)
            pcm[i] = std::int16_t(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
        alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(),
                     ALsizei(pcm.size() * sizeof(std::int16_t)), clip->sampleRate());
        loaded = alGetError() == AL_NO_ERROR;
    }
    if (!loaded) {
        LogTo(log_, LogLevel::Warning, "audio: the clip \"" + clip->name() + "\" cannot be loaded");
        alDeleteBuffers(1, &buffer);
        buffer = 0;
    }
    // Holding the ClipRef keeps the address used as key from being reused by another clip.
    buffers_[clip.get()] = {clip, buffer};
    return buffer;
}

void OpenAlDevice::Start(Voice& v, const ClipRef& clip, bool loop) {
    v.pending.reset();
    const unsigned buffer = BufferOf(clip);
    if (!buffer) return;
    // The stop must also come before the buffer changes: OpenAL rejects a new buffer on a playing
    // source.
    alSourceStop(v.source);  // a stopped source plays again from its start
    if (buffer != v.buffer) {
        alSourcei(v.source, AL_BUFFER, ALint(buffer));
        v.buffer = buffer;
    }
    if (loop != v.looping) {
        alSourcei(v.source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
        v.looping = loop;
    }
    alSourcePlay(v.source);
}

void OpenAlDevice::Play(VoiceId voice, const ClipRef& clip, bool loop) {
    auto it = voices_.find(voice);
    if (it == voices_.end() || !clip) return;
    Voice& v = it->second;
    if (clip->ready()) {
        Start(v, clip, loop);
    } else {
        // The old sound ends now, not when the new clip is ready. The wish to loop waits in
        // v.loop, while v.looping stays what the source has.
        alSourceStop(v.source);
        clip->MarkWanted();
        v.pending = clip;
        v.loop = loop;
    }
}

void OpenAlDevice::Stop(VoiceId voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    // Without this, Update would still start the clip after the stop.
    it->second.pending.reset();
    alSourceStop(it->second.source);
}

void OpenAlDevice::SetGain(VoiceId voice, float gain) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    // Clamping alone would let NaN through; 1.5 becomes 1, and NaN or infinity becomes silence.
    alSourcef(it->second.source, AL_GAIN,
              std::isfinite(gain) ? std::clamp(gain, 0.0f, 1.0f) : 0.0f);
}

void OpenAlDevice::Prepare(const ClipRef& clip) {
    if (clip && clip->ready()) BufferOf(clip);
}

double OpenAlDevice::outputSeconds() const {
#ifndef __EMSCRIPTEN__
    if (clock_) {
        // Stays negative if the query writes nothing, which leads to the -1 below; 2500000000
        // gives 2.5 seconds.
        ALCint64SOFT nanoseconds = -1;
        reinterpret_cast<LPALCGETINTEGER64VSOFT>(clock_)(Dev(device_), ALC_DEVICE_CLOCK_SOFT, 1,
                                                         &nanoseconds);
        if (nanoseconds >= 0) return double(nanoseconds) / 1e9;
    }
#endif
    return -1.0;
}

void OpenAlDevice::Update() {
    // Start gets a copy of the pending reference, because it resets v.pending before using the
    // clip.
    for (auto& [id, v] : voices_)
        if (v.pending && v.pending->ready()) Start(v, ClipRef(v.pending), v.loop);
}

}  // namespace engine::audio
