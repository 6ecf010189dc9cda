#include "game/services/SoundController.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace game {

void SoundController::PlaySound(std::string_view name) {
    played_.push_back({std::string(name), Kind::Once, engine().time().frameCount});
}

void SoundController::PlaySoundLoop(std::string_view name, bool play) {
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
