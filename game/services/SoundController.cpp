#include "game/services/SoundController.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace game {

namespace {
constexpr const char* kKeyMusic = "music";
constexpr const char* kKeySound = "sound";
}  // namespace

void SoundController::Awake() {
    Singleton::Awake();
    const engine::IPreferenceStore& prefs = *engine().services().prefs;
    if (const int m = prefs.GetInt(kKeyMusic, 1); m == 0 || m == 1) Music(m == 1);
    if (const int s = prefs.GetInt(kKeySound, 1); s == 0 || s == 1) Sound(s == 1);
}

void SoundController::Music(bool value) {
    if (value == ismusic_) return;
    ismusic_ = value;
    engine().services().prefs->SetInt(kKeyMusic, value ? 1 : 0);
}

void SoundController::Sound(bool value) {
    if (value == sound_) return;
    sound_ = value;
    engine().services().prefs->SetInt(kKeySound, value ? 1 : 0);
}

void SoundController::PlaySound(std::string_view name) {
    if (!sound_) return;
    played_.push_back({std::string(name), Kind::Once, engine().time().frameCount});
}

void SoundController::PlaySoundLoop(std::string_view name, bool play) {
    if (!sound_) return;
    played_.push_back(
        {std::string(name), play ? Kind::LoopStart : Kind::LoopStop, engine().time().frameCount});
    auto it = std::find(loops_.begin(), loops_.end(), name);
    if (play && it == loops_.end()) loops_.emplace_back(name);
    if (!play && it != loops_.end()) loops_.erase(it);
}

std::vector<std::string> SoundController::soundNames() const {
    std::vector<std::string> out;
    for (const Played& p : played_)
        if (p.kind == Kind::Once) out.push_back(p.name);
    return out;
}

bool SoundController::IsLooping(std::string_view name) const {
    return std::find(loops_.begin(), loops_.end(), name) != loops_.end();
}

}  // namespace game
