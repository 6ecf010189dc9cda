// Diagnostic lines from the game's code, written to the engine's log:
//   Debug::Log("add coin : " + std::to_string(coin));
#pragma once

#include <string_view>

#include "game/util/GameServices.h"

namespace game {

struct Debug {
    static void Log(std::string_view text) { GameServices::Log().Info(text); }
    static void LogWarning(std::string_view text) { GameServices::Log().Warning(text); }
    static void LogError(std::string_view text) { GameServices::Log().Error(text); }
};

}  // namespace game
