// Placeholder: PlaySound and PlaySoundLoop only record the names played (and loops started and
// stopped); the music playlist, chirps, volumes and vibration are not built
// yet; the Music/Sound switches only store themselves and gate the effects.
//
// Sound effects by name. Until the audio lands, every request is kept in order
// so the control protocol and the tests can tell what the player would hear.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/core/Singleton.h"

namespace game {

class SoundController final : public Singleton<SoundController> {
public:
    enum class Kind { Once, LoopStart, LoopStop };
    struct Played {
        std::string name;
        Kind kind = Kind::Once;
        long frame = 0;
    };

    // The base's creation step, then the stored switches ("music", "sound": 0 off, 1 on).
    void Awake() override;

    // The two switches; setting one to a new value stores it (1 or 0). With
    // effects off nothing is played.
    bool Music() const { return ismusic_; }
    void Music(bool value);
    bool Sound() const { return sound_; }
    void Sound(bool value);

    void PlaySound(std::string_view name);
    void PlaySoundLoop(std::string_view name, bool play);

    const std::vector<Played>& played() const { return played_; }
    // Names played once (not the loops), in order.
    std::vector<std::string> soundNames() const;
    bool IsLooping(std::string_view name) const;
    void ClearPlayed() { played_.clear(); }

private:
    std::vector<Played> played_;
    std::vector<std::string> loops_;
    bool ismusic_ = true;
    bool sound_ = true;
};

}  // namespace game
