// Placeholder: PlaySound and PlaySoundLoop only record the names played (and loops started and
// stopped); the music playlist, chirps, volumes, the Music/Sound switches and vibration are
// not built yet.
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

    void PlaySound(std::string_view name);
    void PlaySoundLoop(std::string_view name, bool play);

    const std::vector<Played>& played() const { return played_; }
    // Names played once (not the loops), in order.
    std::vector<std::string> soundNames() const;
    bool IsLooping(std::string_view name) const;
    void ClearPlayed() { played_.clear(); }
    // Forgets all but the newest `keep` entries.
    void KeepNewestPlayed(std::size_t keep) {
        if (played_.size() > keep)
            played_.erase(played_.begin(), played_.end() - std::ptrdiff_t(keep));
    }

private:
    std::vector<Played> played_;
    std::vector<std::string> loops_;
};

}  // namespace game
