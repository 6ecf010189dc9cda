// The log every part of the engine and the game writes its diagnostic lines
// to. Implementations must accept lines from any thread (the remote
// configuration completes on a worker thread and the preference writer logs
// its failures from its own thread).
#pragma once

#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// "Info", "Warning" or "Error".
std::string_view LogLevelName(LogLevel level);

class ILog {
public:
    virtual ~ILog() = default;

    virtual void Write(LogLevel level, std::string_view text) = 0;

    void Info(std::string_view text) { Write(LogLevel::Info, text); }
    void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    void Error(std::string_view text) { Write(LogLevel::Error, text); }
};

// Writes to `log` when there is one; code that may run without a log (a
// store built before the log, a helper in a tool) calls these.
inline void LogTo(ILog* log, LogLevel level, std::string_view text) {
    if (log) log->Write(level, text);
}

}  // namespace engine
