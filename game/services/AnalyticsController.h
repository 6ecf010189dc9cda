// Placeholder: the Log operations record the event names in memory; the analytics service, remote
// configuration (ShowData, "ads_skip", "ads_hint") and the dependency check are not built
// yet.
//
// Analytics events by name. L is the stored level index at the moment of
// sending; L + 1 is the level number the player sees.
#pragma once

#include <string>
#include <vector>

#include "game/core/Singleton.h"

namespace game {

class AnalyticsController final : public Singleton<AnalyticsController> {
public:
    void LogStartLevel();        // "start_level" + (L + 1)
    void LogEndLevel(bool win);  // "win_level" / "fail_level" + (L + 1)
    void LogNextLevel();         // "next_level" + L
    void LogClickSkip();         // "skip_level" + (L + 1)
    void LogClickHint();         // "hint_level" + (L + 1)
    void LogClickReset();        // "reset_level" + (L + 1) + "on_click_reset"
    void LogEvent(const std::string& eventName);

    const std::vector<std::string>& events() const { return events_; }
    void ClearEvents() { events_.clear(); }
    // Forgets all but the newest `keep` events.
    void KeepNewestEvents(std::size_t keep) {
        if (events_.size() > keep)
            events_.erase(events_.begin(), events_.end() - std::ptrdiff_t(keep));
    }

private:
    int Level() const;
    std::vector<std::string> events_;
};

}  // namespace game
