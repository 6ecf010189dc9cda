/*
 * Tries the OpenAL device when the build includes one; whatever reason remains in the error text
 * goes into one warning, and the caller gets null.
 */
#include "app/SoundDevice.h"

#include <string>

#ifdef PERCH_HAS_OPENAL
#include "engine/audio/openal/OpenAlDevice.h"
#endif

std::unique_ptr<engine::audio::IAudioDevice> OpenSoundDevice(engine::ILog* log) {
    std::string error = "this build has no sound device";
#ifdef PERCH_HAS_OPENAL
    if (auto device = engine::audio::OpenAlDevice::Open(log, error)) return device;
#endif
    engine::LogTo(log, engine::LogLevel::Warning, "audio: " + error + "; the game plays silently");
    return nullptr;
}
