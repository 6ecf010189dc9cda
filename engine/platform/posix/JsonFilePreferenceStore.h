// The desktop preference store: one JSON file (prefs.json) in the data
// folder, with prefs.json.bak holding the copy before the last write.
//
// Setting a value only changes the table in memory and wakes the writer
// thread; the writer serialises, writes a temporary file, syncs it and
// renames it over the store, so a frame never waits for the disk and a
// killed process never leaves a half-written store. Changes reach the disk
// within writeDelay (a burst of changes is written once), at once after
// Save(), and before the store is destroyed.
//
// A store file that cannot be read is kept as prefs.json.corrupt-<time>,
// named in an error line, and the store starts from the backup when that
// reads, else empty.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <thread>

#include "engine/platform/ILog.h"
#include "engine/platform/MemoryPreferenceStore.h"

namespace engine {

struct JsonFileStoreOptions {
    std::filesystem::path folder{};  // created when missing
    std::string fileName = "prefs.json";
    ILog* log = nullptr;
    std::chrono::milliseconds writeDelay{100};
};

class JsonFilePreferenceStore final : public IPreferenceStore {
public:
    explicit JsonFilePreferenceStore(JsonFileStoreOptions options);
    ~JsonFilePreferenceStore() override;

    JsonFilePreferenceStore(const JsonFilePreferenceStore&) = delete;
    JsonFilePreferenceStore& operator=(const JsonFilePreferenceStore&) = delete;

    bool HasKey(std::string_view key) const override;
    int GetInt(std::string_view key, int defaultValue = 0) const override;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;

    void SetInt(std::string_view key, int value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;

    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    void Save() override;

    std::vector<PrefEntry> Entries() const override;

    // Blocks until every change made so far is on disk (tests, shutdown);
    // false when the last write failed.
    bool Flush();

    const std::filesystem::path& file() const { return file_; }
    const std::filesystem::path& backupFile() const { return backup_; }
    // Where an unreadable store file was moved at start-up; empty if none.
    const std::filesystem::path& keptCorruptFile() const { return corrupt_; }

private:
    void Load();
    bool LoadFrom(const std::filesystem::path& file, std::string& error);
    void MoveAside(const std::string& why);
    // Both called with mutex_ held.
    void Set(std::string_view key, PrefValue value);
    void MarkDirty();
    void WriterLoop();

    std::filesystem::path folder_;
    std::filesystem::path file_;
    std::filesystem::path backup_;
    std::filesystem::path corrupt_;
    ILog* log_;
    std::chrono::milliseconds writeDelay_;

    mutable std::mutex mutex_;
    std::condition_variable wake_;  // the writer waits on it
    std::condition_variable done_;  // Flush waits on it
    MemoryPreferenceStore values_;
    std::uint64_t version_ = 0;  // bumped by every change
    std::uint64_t written_ = 0;  // the version last written (or tried)
    std::chrono::steady_clock::time_point dirtySince_{};
    bool saveNow_ = false;
    int flushWaiters_ = 0;
    bool stopping_ = false;
    bool lastWriteOk_ = true;
    bool writable_ = true;  // false when an unreadable file could not be kept aside
    std::thread writer_;
};

}  // namespace engine
