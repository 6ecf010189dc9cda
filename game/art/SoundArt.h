// The game's sounds, synthesized from code: three music tracks (plucked
// notes in a major pentatonic scale over a soft pad, 45 to 52 seconds each,
// looping cleanly), the four bird chirps, the wing-flap loop, a selection
// note per name the branches play, the completion chime, the win fanfare and
// the button click. Every clip's name and length are fixed at once; its
// samples are rendered only when a device that is heard needs them
// (RenderSoundsInBackground), so a silent game never pays for them.
#pragma once

#include <functional>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace game::art {

struct GameSounds {
    std::vector<engine::audio::ClipRef> music;
    std::vector<engine::audio::ClipRef> sfx;
};

inline constexpr int kSoundRate = 22050;

// The one set of clips of this process (made on first use, shared by every scene).
const GameSounds& GameSoundClips();

// Renders every clip on a worker thread, the effects first (they are short
// and wanted at once), then the music. The web build, which has no threads,
// queues them for RenderPendingSounds instead. Calling it again does nothing.
void RenderSoundsInBackground();

// Without threads: renders queued clips, a step at a time, for about
// `milliseconds` (the page calls it when its thread is idle between
// frames); true while some are left. With threads nothing is queued.
// Each clip that becomes ready is handed to `ready` (the page readies it on its device).
bool RenderPendingSounds(double milliseconds,
                         const std::function<void(const engine::audio::ClipRef&)>& ready = {});

}  // namespace game::art
