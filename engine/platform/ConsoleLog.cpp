/*
 * Builds each entry as one complete line, then writes and flushes it under a lock so that lines
 * from several threads do not mix.
 */
#include "engine/platform/ConsoleLog.h"

#include <string>

namespace engine {

void ConsoleLog::Write(LogLevel level, std::string_view text) {
    if (keepLines_) kept_.Write(level, text);
    // With a null stream, entries can still be kept in memory.
    if (!out_) return;
    std::string line;
    line.reserve(text.size() + 12);
    line += level == LogLevel::Info      ? "[info] "
            : level == LogLevel::Warning ? "[warn] "
                                         : "[error] ";
    line += text;
    line += '\n';
    std::lock_guard lock(mutex_);
    std::fwrite(line.data(), 1, line.size(), out_);
    std::fflush(out_);
}

}  // namespace engine
