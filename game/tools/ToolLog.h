// The authoring tools' lines: each goes to the engine's log as usual and is
// also kept, the newest last, so the tool scene's log panel and the command
// line can show what a run said. Bounded: the oldest lines leave first.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

#include "engine/platform/ILog.h"

namespace game {

class ToolLog {
public:
    struct Line {
        engine::LogLevel level = engine::LogLevel::Info;
        std::string text;
    };
    static constexpr std::size_t kMaxLines = 2000;

    void Log(std::string_view text) { Write(engine::LogLevel::Info, text); }
    void LogWarning(std::string_view text) { Write(engine::LogLevel::Warning, text); }
    void LogError(std::string_view text) { Write(engine::LogLevel::Error, text); }
    void Write(engine::LogLevel level, std::string_view text);

    const std::deque<Line>& lines() const { return lines_; }
    // Lines written so far, dropped ones included: a panel redraws when it moves.
    std::size_t written() const { return written_; }
    std::size_t errors() const { return errors_; }
    void Clear() { lines_.clear(); }

private:
    std::deque<Line> lines_;
    std::size_t written_ = 0;
    std::size_t errors_ = 0;
};

}  // namespace game
