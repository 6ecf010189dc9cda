/*
 * Answers remote configuration fetches from a JSON file or from values held in memory. The file
 * path goes from a bounded read through RemoteValuesFromText to ParseRemoteValues, and each of its
 * failures ends in RemoteFetchFailed, which logs the reason it returns. The memory source guards
 * its values, scripted failure and hold with one mutex; a held Fetch waits on a condition variable
 * until Hold(false) or Close wakes it.
 */
#include "engine/sdk/RemoteSource.h"

#include "engine/platform/BoundedJson.h"
#include "engine/platform/posix/AtomicFile.h"

namespace engine::sdk {
namespace {

RemoteFetch TooLarge(const std::string& where, ILog* log) {
    return RemoteFetchFailed(
        where, "larger than " + std::to_string(JsonFileRemoteSource::kMaxBytes) + " bytes", log);
}

}  // namespace

// The error is written only when nothing is returned. An empty object {} is a success: the
// optional then holds an empty set of values.
std::optional<ConfigValues> ParseRemoteValues(std::string_view text, std::string& error) {
    BoundedJson read = ReadBoundedJson(
        text, {.maxBytes = JsonFileRemoteSource::kMaxBytes, .maxDepth = kMaxRemoteDepth});
    if (!read.ok()) {
        error = read.error;
        return std::nullopt;
    }
    nlohmann::json& j = read.value;
    if (!j.is_object()) {
        error = "not a JSON object of keys and values";
        return std::nullopt;
    }
    ConfigValues out;
    for (auto& [key, value] : j.items()) out.emplace(key, std::move(value));
    return out;
}

RemoteFetch RemoteFetchFailed(const std::string& where, const std::string& why, ILog* log) {
    RemoteFetch failed{.outcome = RemoteFetch::Outcome::Error, .why = where + ": " + why};
    LogTo(log, LogLevel::Error, "remote config: " + failed.why + "; the file is ignored");
    return failed;
}

RemoteFetch RemoteFileMissing(const std::string& where, ILog* log) {
    LogTo(log, LogLevel::Info,
          "remote config: " + where + ": not on the server (404); the default values are used");
    // A default RemoteFetch has Outcome::Values and an empty set, so this counts as a fetch that
    // worked.
    return {};
}

RemoteFetch NamedRemoteFileMissing(const std::string& where, ILog* log) {
    LogTo(log, LogLevel::Warning,
          "remote config: " + where + ": no such file; the default values are used");
    return {};
}

RemoteFetch RemoteValuesFromText(const std::string& where, std::string_view text, ILog* log) {
    std::string error;
    if (std::optional<ConfigValues> values = ParseRemoteValues(text, error))
        return {.values = std::move(*values)};
    return RemoteFetchFailed(where, error, log);
}

RemoteFetch JsonFileRemoteSource::Fetch() {
    const std::string where = file_.string();
    // No file: the server holds none.
    const auto missing = [&]() -> RemoteFetch {
        // The exchange runs only for a named file and gives false only the first time: the first
        // fetch warns, later ones quietly return no values.
        if (origin_ == Origin::Named && !saidMissing_.exchange(true))
            return NamedRemoteFileMissing(where, log_);
        return {};
    };
    // Read through the file layer: a disk error is an answer, never a throw,
    // and a FIFO in the file's place never blocks.
    const FileRead read = ReadBoundedFile(files_, file_, kMaxBytes);
    switch (read.status) {
        case ReadStatus::Ok:
            return RemoteValuesFromText(where, read.text, log_);
        case ReadStatus::Missing:
            return missing();
        case ReadStatus::TooLarge:
            return TooLarge(where, log_);
        case ReadStatus::NotRegular:
            return RemoteFetchFailed(where, "not a regular file", log_);
        case ReadStatus::IoError:
            break;
    }
    return RemoteFetchFailed(where, read.error, log_);
}

RemoteFetch MemoryRemoteSource::Fetch() {
    std::unique_lock lock(mutex_);
    // Counted before the wait, so fetches() already shows a fetch that is held.
    ++fetches_;
    // Waiting gives up the mutex, so Set, FailNext and Hold still work meanwhile; the answer uses
    // the values as they stand on release.
    released_.wait(lock, [&] { return !hold_ || closed_; });
    // Nothing clears closed_, so after Close each fetch fails at once, even with hold_ still true,
    // and a scripted failure stays unspent.
    if (closed_) return {.outcome = RemoteFetch::Outcome::Error, .why = "closed"};
    if (failNext_) {
        // Moved out and then reset, so one failure is spent on one fetch; a second FailNext before
        // that fetch replaces the first.
        RemoteFetch f = std::move(*failNext_);
        failNext_.reset();
        return f;
    }
    return {.values = values_};
}

void MemoryRemoteSource::Close() {
    std::lock_guard lock(mutex_);
    closed_ = true;
    released_.notify_all();
}

void MemoryRemoteSource::Set(std::string key, nlohmann::json value) {
    std::lock_guard lock(mutex_);
    values_[std::move(key)] = std::move(value);
}

void MemoryRemoteSource::Erase(std::string_view key) {
    std::lock_guard lock(mutex_);
    if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
}

ConfigValues MemoryRemoteSource::values() const {
    std::lock_guard lock(mutex_);
    return values_;
}

void MemoryRemoteSource::FailNext(RemoteFetch failure) {
    std::lock_guard lock(mutex_);
    failNext_ = std::move(failure);
}

void MemoryRemoteSource::Hold(bool hold) {
    std::lock_guard lock(mutex_);
    hold_ = hold;
    released_.notify_all();
}

bool MemoryRemoteSource::held() const {
    std::lock_guard lock(mutex_);
    return hold_;
}

int MemoryRemoteSource::fetches() const {
    std::lock_guard lock(mutex_);
    return fetches_;
}

}  // namespace engine::sdk
