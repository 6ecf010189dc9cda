// A log that keeps every line in memory so tests can read what was said, in
// order. Each line carries its index, so a test can look only at the lines
// written after a given point.
#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/ILog.h"

namespace engine {

struct LogLine {
    std::size_t index = 0;
    LogLevel level = LogLevel::Info;
    std::string text;
};

class MemoryLog final : public ILog {
public:
    void Write(LogLevel level, std::string_view text) override;

    // A copy of the lines with an index of at least `from`.
    std::vector<LogLine> Lines(std::size_t from = 0) const;
    // Index the next line will get: remember it, then read Lines(mark).
    std::size_t NextIndex() const;
    // Lines whose text equals `text` exactly.
    std::size_t Count(std::string_view text) const;
    // Whether any line's text contains `fragment`.
    bool Contains(std::string_view fragment) const;
    // Forgets every line and the room they took.
    void Clear();
    // Forgets all but the newest `keep` lines (indices go on counting).
    void KeepNewest(std::size_t keep);

private:
    mutable std::mutex mutex_;
    std::vector<LogLine> lines_;
    std::size_t next_ = 0;
};

}  // namespace engine
