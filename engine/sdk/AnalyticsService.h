// Our analytics service: every event becomes one JSON line with a time stamp,
//   {"event":"win_level3","params":{...},"time":1767225612.25}
// appended to a file in the data folder. The file is bounded: when an event
// would take it past the size limit, it becomes "<file>.1" (replacing an
// older one) and a new file begins, so at most twice the limit stays on disk.
// The service can also keep the latest events in memory (a bounded record
// the headless game and the tests read). A file that cannot be written, or
// that is not a regular file (a FIFO, a device: the game never waits on
// one), is named once in an error line; the events still reach the memory
// record.
#pragma once

#include <cstddef>
#include <deque>
#include <filesystem>
#include <mutex>

#include "engine/platform/IClock.h"
#include "engine/platform/ILog.h"
#include "engine/platform/posix/FileLayer.h"
#include "engine/sdk/IAnalytics.h"

namespace engine::sdk {

struct AnalyticsEvent {
    double time = 0;  // the local clock's seconds
    std::string name;
    std::vector<AnalyticsParameter> parameters;
};

struct AnalyticsServiceOptions {
    std::filesystem::path file{};         // empty: no file
    std::size_t maxFileBytes = 1u << 20;  // then the file rotates
    std::size_t keepInMemory = 0;         // latest events kept for readers
    const IClock* clock = nullptr;        // time stamps; none: 0
    ILog* log = nullptr;
    IFileLayer* files = nullptr;  // the real file system when null
};

class AnalyticsService final : public IAnalytics {
public:
    explicit AnalyticsService(AnalyticsServiceOptions options);
    ~AnalyticsService() override;
    AnalyticsService(const AnalyticsService&) = delete;
    AnalyticsService& operator=(const AnalyticsService&) = delete;

    void LogEvent(std::string_view name) override;
    void LogEvent(std::string_view name,
                  const std::vector<AnalyticsParameter>& parameters) override;

    // The latest events kept in memory, oldest first.
    std::vector<AnalyticsEvent> Recent() const;
    std::vector<std::string> RecentNames() const;
    void ClearRecent();

    // The JSON line an event is written as (without the line break).
    static std::string Line(const AnalyticsEvent& event);
    const std::filesystem::path& file() const { return options_.file; }

private:
    void Append(const std::string& line);
    // Opens the file (emptied when `truncate`); false when it cannot be.
    bool OpenFile(bool truncate);
    void CloseFile();

    AnalyticsServiceOptions options_;
    mutable std::mutex mutex_;
    std::deque<AnalyticsEvent> recent_;
    IFileLayer& files_;
    int out_ = -1;
    std::size_t written_ = 0;  // bytes in the current file
    bool failed_ = false;      // the file could not be written; said once
    std::string error_;        // why, for that line
};

}  // namespace engine::sdk
