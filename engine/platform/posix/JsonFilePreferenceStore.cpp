#include "engine/platform/posix/JsonFilePreferenceStore.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "engine/platform/PreferenceJson.h"
#include "engine/platform/posix/AtomicFile.h"

namespace engine {

namespace {

std::string LocalStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

}  // namespace

JsonFilePreferenceStore::JsonFilePreferenceStore(JsonFileStoreOptions options)
    : folder_(std::move(options.folder)),
      log_(options.log),
      writeDelay_(options.writeDelay),
      values_(options.log) {
    file_ = folder_ / options.fileName;
    backup_ = folder_ / (options.fileName + ".bak");
    Load();
}

JsonFilePreferenceStore::~JsonFilePreferenceStore() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (writer_.joinable()) writer_.join();
}

void JsonFilePreferenceStore::Load() {
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (ec) {
        LogTo(log_, LogLevel::Error,
              "[Prefs] cannot create the data folder " + folder_.string() + ": " + ec.message());
    }
    RemoveStaleTemporaries(folder_);
    std::string why;
    if (std::filesystem::exists(file_, ec)) {
        if (LoadFrom(file_, why)) return;
        MoveAside(why);
    } else if (!std::filesystem::exists(backup_, ec)) {
        return;  // a first start: nothing stored yet
    }
    std::string backupWhy;
    if (std::filesystem::exists(backup_, ec) && LoadFrom(backup_, backupWhy)) {
        LogTo(log_, LogLevel::Warning, "[Prefs] started from the backup " + backup_.string());
        // Bring the store file back from the table now rather than at the
        // next change.
        std::lock_guard lock(mutex_);
        MarkDirty();
        saveNow_ = true;
        return;
    }
    if (!backupWhy.empty()) {
        LogTo(log_, LogLevel::Error,
              "[Prefs] the backup " + backup_.string() + " is unusable too (" + backupWhy +
                  "); starting with defaults");
    } else {
        LogTo(log_, LogLevel::Warning, "[Prefs] no backup to start from; starting with defaults");
    }
}

bool JsonFilePreferenceStore::LoadFrom(const std::filesystem::path& file, std::string& error) {
    std::string text;
    if (!ReadWholeFile(file, text, error)) return false;
    PreferenceParse parsed = ParsePreferences(text);
    if (!parsed.ok()) {
        error = parsed.error;
        return false;
    }
    for (const std::string& skipped : parsed.skipped) {
        LogTo(log_, LogLevel::Warning, "[Prefs] " + file.string() + ": left out " + skipped);
    }
    std::lock_guard lock(mutex_);
    values_.DeleteAll();
    for (PrefEntry& entry : parsed.entries) values_.Put(entry.key, std::move(entry.value));
    return true;
}

void JsonFilePreferenceStore::MoveAside(const std::string& why) {
    const std::string base = file_.string() + ".corrupt-" + LocalStamp();
    std::filesystem::path target = base;
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(target, ec); ++n) {
        target = base + "-" + std::to_string(n);
    }
    if (std::rename(file_.c_str(), target.c_str()) == 0) {
        corrupt_ = target;
        LogTo(log_, LogLevel::Error,
              "[Prefs] cannot read " + file_.string() + " (" + why + "); kept it as " +
                  target.string());
        return;
    }
    // Writing now would overwrite the only copy of the player's data.
    writable_ = false;
    LogTo(log_, LogLevel::Error,
          "[Prefs] cannot read " + file_.string() + " (" + why + ") and cannot move it aside (" +
              std::strerror(errno) + "); changes will not be saved this session");
}

bool JsonFilePreferenceStore::HasKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    return values_.HasKey(key);
}

int JsonFilePreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    std::lock_guard lock(mutex_);
    return values_.GetInt(key, defaultValue);
}

float JsonFilePreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    std::lock_guard lock(mutex_);
    return values_.GetFloat(key, defaultValue);
}

std::string JsonFilePreferenceStore::GetString(std::string_view key,
                                               std::string_view defaultValue) const {
    std::lock_guard lock(mutex_);
    return values_.GetString(key, defaultValue);
}

void JsonFilePreferenceStore::SetInt(std::string_view key, int value) {
    std::lock_guard lock(mutex_);
    Set(key, PrefValue{value});
}

void JsonFilePreferenceStore::SetFloat(std::string_view key, float value) {
    std::lock_guard lock(mutex_);
    Set(key, PrefValue{value});
}

void JsonFilePreferenceStore::SetString(std::string_view key, std::string_view value) {
    std::lock_guard lock(mutex_);
    Set(key, PrefValue{std::string(value)});
}

void JsonFilePreferenceStore::Set(std::string_view key, PrefValue value) {
    // Storing what is already there costs no write.
    if (const PrefValue* current = values_.Find(key); current && *current == value) return;
    if (values_.Put(key, std::move(value))) MarkDirty();
}

void JsonFilePreferenceStore::DeleteKey(std::string_view key) {
    std::lock_guard lock(mutex_);
    if (!values_.HasKey(key)) return;
    values_.DeleteKey(key);
    MarkDirty();
}

void JsonFilePreferenceStore::DeleteAll() {
    std::lock_guard lock(mutex_);
    values_.DeleteAll();
    MarkDirty();
}

void JsonFilePreferenceStore::Save() {
    {
        std::lock_guard lock(mutex_);
        if (version_ == written_) return;
        saveNow_ = true;
    }
    wake_.notify_all();
}

std::vector<PrefEntry> JsonFilePreferenceStore::Entries() const {
    std::lock_guard lock(mutex_);
    return values_.Entries();
}

bool JsonFilePreferenceStore::Flush() {
    std::unique_lock lock(mutex_);
    if (version_ == written_) return lastWriteOk_;
    const std::uint64_t target = version_;
    ++flushWaiters_;
    wake_.notify_all();
    done_.wait(lock, [&] { return written_ >= target; });
    --flushWaiters_;
    return lastWriteOk_;
}

void JsonFilePreferenceStore::MarkDirty() {
    if (version_ == written_) dirtySince_ = std::chrono::steady_clock::now();
    ++version_;
    if (!writer_.joinable()) {
        writer_ = std::thread([this] { WriterLoop(); });
    } else {
        wake_.notify_all();
    }
}

void JsonFilePreferenceStore::WriterLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || version_ != written_; });
        if (version_ == written_) return;  // stopping with nothing left to write
        // Gather a burst of changes into one write, unless someone waits.
        wake_.wait_until(lock, dirtySince_ + writeDelay_,
                         [&] { return stopping_ || saveNow_ || flushWaiters_ > 0; });
        saveNow_ = false;
        const std::uint64_t version = version_;
        std::vector<PrefEntry> snapshot = values_.Entries();
        const bool writable = writable_;
        lock.unlock();

        std::string error = "the unreadable store file could not be kept aside";
        if (writable) error = ReplaceFileAtomically(file_, PreferencesToJson(snapshot), backup_);

        lock.lock();
        if (!error.empty() && lastWriteOk_) {
            LogTo(log_, LogLevel::Error, "[Prefs] could not save " + file_.string() + ": " + error);
        } else if (error.empty() && !lastWriteOk_) {
            LogTo(log_, LogLevel::Info, "[Prefs] saving works again: " + file_.string());
        }
        lastWriteOk_ = error.empty();
        written_ = version;
        if (version_ != written_) dirtySince_ = std::chrono::steady_clock::now();
        done_.notify_all();
    }
}

}  // namespace engine
