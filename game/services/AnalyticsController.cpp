#include "game/services/AnalyticsController.h"

#include "game/core/GameManager.h"

namespace game {

int AnalyticsController::Level() const {
    return Singleton<GameManager>::Instance()->indexLevel();
}

void AnalyticsController::LogStartLevel() {
    LogEvent("start_level" + std::to_string(GameManager::LevelNumber(Level())));
}

void AnalyticsController::LogEndLevel(bool win) {
    LogEvent((win ? "win_level" : "fail_level") +
             std::to_string(GameManager::LevelNumber(Level())));
}

void AnalyticsController::LogNextLevel() {
    LogEvent("next_level" + std::to_string(Level()));
}

void AnalyticsController::LogClickSkip() {
    LogEvent("skip_level" + std::to_string(GameManager::LevelNumber(Level())));
}

void AnalyticsController::LogClickHint() {
    LogEvent("hint_level" + std::to_string(GameManager::LevelNumber(Level())));
}

void AnalyticsController::LogClickReset() {
    LogEvent("reset_level" + std::to_string(GameManager::LevelNumber(Level())) + "on_click_reset");
}

void AnalyticsController::LogEvent(const std::string& eventName) {
    events_.push_back(eventName);
}

}  // namespace game
