// Opens the machine's sound device for the game, or tells why it cannot:
// the game then plays silently on the null device, as it does headless.
#pragma once

#include <memory>

#include "engine/audio/IAudioDevice.h"
#include "engine/platform/ILog.h"

// The OpenAL device, or nothing (with a warning line) when the build has no
// OpenAL or no device opens.
std::unique_ptr<engine::audio::IAudioDevice> OpenSoundDevice(engine::ILog* log);
