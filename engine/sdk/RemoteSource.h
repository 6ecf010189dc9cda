// Where the remote-configuration service fetches its values from: the server
// of a phone, here a JSON file (the desktop; the page fetches one beside it,
// engine/sdk/web/PageRemoteSource) or values a test or the control
// protocol sets (the headless game). Fetch runs on the service's worker thread.
#pragma once

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "engine/platform/ILog.h"
#include "engine/platform/posix/FileLayer.h"
#include "engine/sdk/IRemoteConfig.h"

namespace engine::sdk {

struct RemoteFetch {
    enum class Outcome { Values, Error, Throttled };
    Outcome outcome = Outcome::Values;
    ConfigValues values{};       // with Values
    double throttleSeconds = 0;  // with Throttled: how long the throttle lasts
    std::string why{};           // with Error
};

class IRemoteSource {
public:
    virtual ~IRemoteSource() = default;
    virtual RemoteFetch Fetch() = 0;
    // A fetch that waits (a held test source) gives up: the service is closing.
    virtual void Close() {}
    // False while the source's answer is still on its way (the page's fetch
    // of its file, which nothing may wait for on the page's one thread); the
    // service then fetches once the source calls `then`, which it does once,
    // on the thread that runs the game.
    virtual bool Answered() const { return true; }
    virtual void WhenAnswered(std::function<void()> then) { then(); }
};

// The remote values file: a JSON object of key to value. A missing file holds
// no values: the one in the data folder is the usual case and says nothing,
// while a file the player named (--remote-config) that is not there is said
// once, in a warning that the defaults hold. A file that cannot be read or
// parsed is named in an error line and the fetch fails (the values already
// active stay).
class JsonFileRemoteSource final : public IRemoteSource {
public:
    static constexpr std::size_t kMaxBytes = 1u << 20;
    enum class Origin { DataFolder, Named };
    // `files` is the file system read through (a test's failing one); the
    // real one when null.
    JsonFileRemoteSource(std::filesystem::path file, ILog* log, Origin origin = Origin::DataFolder,
                         IFileLayer* files = nullptr)
        : file_(std::move(file)),
          log_(log),
          origin_(origin),
          files_(files ? *files : PosixFiles()) {}
    RemoteFetch Fetch() override;
    const std::filesystem::path& file() const { return file_; }

private:
    std::filesystem::path file_;
    ILog* log_;
    Origin origin_;
    IFileLayer& files_;
    std::atomic<bool> saidMissing_{false};
};

// Parses the remote values file's text; nothing (with `error`) when it is not
// a JSON object, is larger than JsonFileRemoteSource::kMaxBytes or nests
// deeper than kMaxRemoteDepth.
inline constexpr std::size_t kMaxRemoteDepth = 64;
std::optional<ConfigValues> ParseRemoteValues(std::string_view text, std::string& error);

// The rules every remote values text goes by, wherever it was read (`where`
// names it): at most JsonFileRemoteSource::kMaxBytes of a JSON object. Anything
// else is a failed fetch, named in one error line, and the file is ignored.
RemoteFetch RemoteValuesFromText(const std::string& where, std::string_view text, ILog* log);
// A fetch that failed before there was a text to read.
RemoteFetch RemoteFetchFailed(const std::string& where, const std::string& why, ILog* log);
// The server has no remote values file (the page's fetch was answered 404): a
// fetch of no values, so the game plays with its defaults, said in one line.
// (The desktop's missing file is its usual case and says nothing.)
RemoteFetch RemoteFileMissing(const std::string& where, ILog* log);
// The file the player named is not there: a fetch of no values, said in one
// warning line.
RemoteFetch NamedRemoteFileMissing(const std::string& where, ILog* log);

// Values held in memory, set from any thread; the next fetch can be made to
// fail, and fetches can be held until released (to look at the game while a
// fetch is under way).
class MemoryRemoteSource final : public IRemoteSource {
public:
    RemoteFetch Fetch() override;
    void Close() override;

    void Set(std::string key, nlohmann::json value);
    void Erase(std::string_view key);
    ConfigValues values() const;
    // The next fetch fails with this outcome (Error or Throttled).
    void FailNext(RemoteFetch failure);
    void Hold(bool hold);
    bool held() const;
    // Fetches that have reached the source (held ones included).
    int fetches() const;

private:
    mutable std::mutex mutex_;
    std::condition_variable released_;
    ConfigValues values_;
    std::optional<RemoteFetch> failNext_;
    bool hold_ = false, closed_ = false;
    int fetches_ = 0;
};

}  // namespace engine::sdk
