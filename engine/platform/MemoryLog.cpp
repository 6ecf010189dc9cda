/*
 * Appends numbered lines to a vector and answers questions about them, each method holding the one
 * mutex for its whole run. The mutex is not recursive, so these methods must not call one another.
 */
#include "engine/platform/MemoryLog.h"

namespace engine {

void MemoryLog::Write(LogLevel level, std::string_view text) {
    std::lock_guard lock(mutex_);
    lines_.push_back(LogLine{next_++, level, std::string(text)});
}

std::vector<LogLine> MemoryLog::Lines(std::size_t from) const {
    std::lock_guard lock(mutex_);
    std::vector<LogLine> out;
    for (const LogLine& line : lines_) {
        // Compares the stored index, not the position: after KeepNewest or Clear the two can
        // differ.
        if (line.index >= from) out.push_back(line);
    }
    return out;
}

std::size_t MemoryLog::NextIndex() const {
    std::lock_guard lock(mutex_);
    return next_;
}

std::size_t MemoryLog::Count(std::string_view text) const {
    std::lock_guard lock(mutex_);
    std::size_t n = 0;
    for (const LogLine& line : lines_) {
        if (line.text == text) ++n;
    }
    return n;
}

bool MemoryLog::Contains(std::string_view fragment) const {
    std::lock_guard lock(mutex_);
    for (const LogLine& line : lines_) {
        if (line.text.find(fragment) != std::string::npos) return true;
    }
    return false;
}

void MemoryLog::KeepNewest(std::size_t keep) {
    std::lock_guard lock(mutex_);
    // Without the size test the iterator would move before begin(). With 5 lines and keep 2, the
    // first 3 go.
    if (lines_.size() > keep) lines_.erase(lines_.begin(), lines_.end() - std::ptrdiff_t(keep));
}

// next_ is left alone, so a mark taken earlier still selects only later lines.
void MemoryLog::Clear() {
    std::lock_guard lock(mutex_);
    // The room goes too: a log cleared after every level keeps no more than
    // the level in hand needs.
    std::vector<LogLine>().swap(lines_);
}

}  // namespace engine
