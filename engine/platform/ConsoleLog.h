// The desktop log: one line per entry on a stream (stderr by default),
// prefixed with its level. It can also keep the lines in memory, so the
// control protocol can hand them to a driving test.
#pragma once

#include <cstdio>
#include <mutex>

#include "engine/platform/MemoryLog.h"

namespace engine {

class ConsoleLog final : public ILog {
public:
    explicit ConsoleLog(std::FILE* out = stderr, bool keepLines = false)
        : out_(out), keepLines_(keepLines) {}

    void Write(LogLevel level, std::string_view text) override;

    // The kept lines (empty unless keepLines was set).
    const MemoryLog& kept() const { return kept_; }

private:
    std::mutex mutex_;
    std::FILE* out_;
    bool keepLines_;
    MemoryLog kept_;
};

}  // namespace engine
