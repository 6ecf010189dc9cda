/*
 * Passes each line to the engine log, then stores a copy and updates the counts.
 */
#include "game/tools/ToolLog.h"

#include "game/util/GameServices.h"

namespace game {

void ToolLog::Write(engine::LogLevel level, std::string_view text) {
    GameServices::Log().Write(level, text);
    // Evicting first keeps the size within kMaxLines.
    if (lines_.size() >= kMaxLines) lines_.pop_front();
    lines_.push_back({level, std::string(text)});
    ++written_;
    if (level == engine::LogLevel::Error) ++errors_;
}

}  // namespace game
