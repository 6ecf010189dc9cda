// The scene-wide sound component: the background music as an endless random
// playlist on the music source, a bird chirp at random intervals, one-shot
// effects by name (overlapping on one source) and one looping effect by name.
// Two switches, music and effects, are kept in the store ("music", "sound").
//
// Sounds are addressed by their clip's name; the scene gives the controller
// its music source, the music tracks and the effect clips (game/art/SoundArt).
// Every start that sounds is also kept in a bounded record (played()), which
// the control protocol and the tests read.
#pragma once

#include <cstddef>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "game/art/SoundNames.h"
#include "game/core/Singleton.h"
#include "game/util/RandomSingleObject.h"

namespace game {

class SoundController final : public Singleton<SoundController> {
public:
    // The names of the game's sounds that only the controller plays.
    static constexpr const char* kSoundButton = sounds::kButton;
    // Followed by the digit 1, 2, 3 or 4.
    static constexpr const char* kSoundChirp = sounds::kChirp;
    static constexpr float kMusicVolume = 0.7f;
    static constexpr float kChirpStart = 1.0f;
    static constexpr float kChirpGap = 3.0f;
    // The latest starts the record keeps.
    static constexpr std::size_t kPlayedKept = 4096;

    enum class Kind { Once, LoopStart, LoopStop };
    struct Played {
        std::string name;
        Kind kind = Kind::Once;
        long frame = 0;
        // How far the device's output had gone when it started (seconds;
        // see IAudioDevice::outputSeconds), negative on a device without
        // that count. A clip still rendering then is heard once it is ready.
        double outputSeconds = -1.0;
    };

    // Set in the scene.
    engine::Ref<engine::audio::AudioSource> MainTheme;
    RandomList<engine::audio::ClipRef> music;
    std::vector<engine::audio::ClipRef> sfx;

    std::vector<engine::Ref<engine::audio::AudioSource>> lstAudios;
    std::map<std::string, engine::audio::ClipRef, std::less<>> audioDic;
    std::map<std::string, engine::audio::ClipRef, std::less<>> themeDic;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void PlaySound(std::string_view sound_name);
    void PlaySoundLoop(std::string_view sound_name, bool play);
    void Playtheme(engine::Ref<engine::audio::AudioSource> source);
    void OnClickButton();
    void LoadSound();

    bool Music() const { return ismusic; }
    void Music(bool value);
    bool Sound() const { return sound; }
    void Sound(bool value);

    // What started sounding (and loop stops), oldest first.
    const std::deque<Played>& played() const { return played_; }
    // Names played once (not the loops), in order.
    std::vector<std::string> soundNames() const;
    // The looping effect plays the named clip now.
    bool IsLooping(std::string_view name) const;
    // Forgets what was played, and the room the record took: a record read
    // and cleared level after level keeps no more than one level's.
    void ClearPlayed() { std::deque<Played>().swap(played_); }
    // The effect sources, absent until first used.
    engine::audio::AudioSource* effectSource() const { return _EffectAudio.get(); }
    engine::audio::AudioSource* loopSource() const { return _EffectLoop.get(); }

private:
    engine::audio::AudioSource* Effect();
    engine::audio::AudioSource* EffectLoop();
    void Chirp();
    void SetVolume();
    void Register(engine::audio::AudioSource* source);
    void Record(std::string_view name, Kind kind);

    bool ismusic = true;
    bool sound = true;
    engine::Ref<engine::audio::AudioSource> _EffectAudio;
    engine::Ref<engine::audio::AudioSource> _EffectLoop;
    std::deque<Played> played_;
};

}  // namespace game
