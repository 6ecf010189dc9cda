#include "engine/platform/posix/JsonFilePreferenceStore.h"

#include <cerrno>
#include <cstring>
#include <ctime>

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

std::string Errno(const char* what, const std::filesystem::path& path) {
    return std::string(what) + " " + path.string() + ": " + std::strerror(errno);
}

}  // namespace

JsonFilePreferenceStore::JsonFilePreferenceStore(JsonFileStoreOptions options)
    : folder_(std::move(options.folder)),
      log_(options.log),
      files_(options.files ? *options.files : PosixFiles()),
      writeDelay_(options.writeDelay),
      maxFileSize_(options.maxFileSize),
      retryDelay_(options.retryDelay),
      maxRetryDelay_(options.maxRetryDelay),
      readAttempts_(std::max(1, options.readAttempts)),
      values_(options.log),
      backoff_(options.retryDelay) {
    copies_[0] = folder_ / options.fileName;
    copies_[1] = folder_ / (options.fileName + ".bak");
    copies_[2] = folder_ / (options.fileName + ".bak2");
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

JsonFilePreferenceStore::Copy JsonFilePreferenceStore::ReadCopy(const std::filesystem::path& file) {
    Copy out;
    FileRead read;
    std::chrono::milliseconds pause{10};
    for (int attempt = 1;; ++attempt) {
        read = ReadBoundedFile(files_, file, maxFileSize_);
        if (read.status != ReadStatus::IoError || attempt >= readAttempts_) break;
        std::this_thread::sleep_for(pause);
        pause *= 4;
    }
    switch (read.status) {
        case ReadStatus::Missing:
            out.kind = CopyKind::Missing;
            return out;
        case ReadStatus::IoError:
            out.kind = CopyKind::Unreadable;
            out.why = read.error;
            return out;
        case ReadStatus::NotRegular:
        case ReadStatus::TooLarge:
            out.kind = CopyKind::Damaged;
            out.why = read.error;
            return out;
        case ReadStatus::Ok:
            break;
    }
    out.parsed = ParsePreferences(read.text);
    if (!out.parsed.ok()) {
        out.kind = CopyKind::Damaged;
        out.why = out.parsed.error;
        return out;
    }
    out.kind = CopyKind::Good;
    out.text = std::move(read.text);
    return out;
}

void JsonFilePreferenceStore::Load() {
    if (files_.MakeFolders(folder_) != 0) {
        LogTo(log_, LogLevel::Error,
              "[Prefs] cannot create the data folder " + folder_.string() + ": " +
                  std::strerror(errno));
    }
    std::vector<std::string> own;
    for (const auto& copy : copies_) own.push_back(copy.filename().string());
    RemoveStaleTemporaries(files_, folder_, own);

    bool troubled = false;  // a copy newer than the one used was damaged or unreadable
    for (int i = 0; i < kCopies; ++i) {
        Copy copy = ReadCopy(copies_[i]);
        const std::string name = copies_[i].string();
        if (copy.kind == CopyKind::Missing) continue;
        if (copy.kind == CopyKind::Unreadable) {
            troubled = true;
            LogTo(log_, LogLevel::Error,
                  "[Prefs] cannot read " + name + " now (" + copy.why +
                      "); it is left as it is and not replaced until it reads again");
            continue;
        }
        if (copy.kind == CopyKind::Damaged) {
            troubled = true;
            if (i == 0) {
                std::filesystem::path kept;
                const std::string failed = MoveAside(copies_[i], copy.why, &kept);
                if (failed.empty()) {
                    corrupt_ = kept;
                    LogTo(log_, LogLevel::Error,
                          "[Prefs] cannot read " + name + " (" + copy.why + "); kept it as " +
                              kept.string());
                } else {
                    LogTo(log_, LogLevel::Error,
                          "[Prefs] cannot read " + name + " (" + copy.why +
                              ") and cannot move it aside (" + failed +
                              "); it is not replaced until it can be");
                }
            } else {
                LogTo(log_, LogLevel::Error,
                      "[Prefs] the backup " + name + " is unusable too (" + copy.why + ")");
            }
            continue;
        }
        for (const std::string& skipped : copy.parsed.skipped) {
            LogTo(log_, LogLevel::Warning, "[Prefs] " + name + ": left out " + skipped);
        }
        std::lock_guard lock(mutex_);
        for (PrefEntry& entry : copy.parsed.entries) values_.Put(entry.key, std::move(entry.value));
        startedFrom_ = i;
        if (i > 0) {
            LogTo(log_, LogLevel::Warning, "[Prefs] started from the backup " + name);
            // Bring the store file back from the table now rather than at
            // the next change.
            MarkDirty();
            saveNow_ = true;
        }
        return;
    }
    if (troubled) {
        LogTo(log_, LogLevel::Error, "[Prefs] no good copy of the store; starting with defaults");
    } else if (files_.Exists(copies_[1]) || files_.Exists(copies_[2])) {
        LogTo(log_, LogLevel::Warning, "[Prefs] no backup to start from; starting with defaults");
    }
}

std::string JsonFilePreferenceStore::MoveAside(const std::filesystem::path& file,
                                               const std::string& why,
                                               std::filesystem::path* keptAs) {
    const std::string base = file.string() + ".corrupt-" + LocalStamp();
    std::filesystem::path target = base;
    for (int n = 2; files_.Exists(target); ++n) target = base + "-" + std::to_string(n);
    if (files_.Rename(file, target) != 0) return Errno("cannot rename", file);
    if (keptAs) {
        *keptAs = target;
    } else {
        LogTo(log_, LogLevel::Error,
              "[Prefs] " + file.string() + " is damaged (" + why + "); kept it as " +
                  target.string());
    }
    return {};
}

std::string JsonFilePreferenceStore::KeepGenerations() {
    const Copy current = ReadCopy(copies_[0]);
    switch (current.kind) {
        case CopyKind::Missing:
            return {};
        case CopyKind::Unreadable:
            return "cannot read " + copies_[0].string() + " now to keep it as the backup (" +
                   current.why + ")";
        case CopyKind::Damaged:
            // It is not a good copy: it neither becomes a backup nor is lost.
            return MoveAside(copies_[0], current.why);
        case CopyKind::Good:
            break;
    }
    const Copy backup = ReadCopy(copies_[1]);
    if (backup.kind == CopyKind::Good) {
        if (files_.Rename(copies_[1], copies_[2]) != 0) return Errno("cannot rename", copies_[1]);
    } else if (backup.kind == CopyKind::Damaged) {
        if (std::string failed = MoveAside(copies_[1], backup.why); !failed.empty()) return failed;
    }
    // The backup is a second name of the current file, or a synced copy
    // where the file system has no links.
    const std::filesystem::path staging = TemporaryFor(copies_[1]);
    files_.Unlink(staging);
    if (files_.Link(copies_[0], staging) != 0) {
        if (std::string failed = WriteSynced(files_, staging, current.text); !failed.empty()) {
            files_.Unlink(staging);
            return failed;
        }
    }
    if (files_.Rename(staging, copies_[1]) != 0) {
        std::string error = Errno("cannot rename", staging);
        files_.Unlink(staging);
        return error;
    }
    return {};
}

std::string JsonFilePreferenceStore::WriteOnce(const std::string& text) {
    const std::filesystem::path temp = TemporaryFor(copies_[0]);
    auto fail = [&](std::string error) {
        files_.Unlink(temp);
        return error;
    };
    if (std::string failed = WriteSynced(files_, temp, text); !failed.empty()) return fail(failed);
    // What reached the file must be what was meant before it replaces a
    // good copy.
    const FileRead back = ReadBoundedFile(files_, temp, maxFileSize_);
    if (back.status != ReadStatus::Ok || back.text != text) {
        return fail("the new copy " + temp.string() + " did not read back as written" +
                    (back.error.empty() ? std::string() : " (" + back.error + ")"));
    }
    if (std::string failed = KeepGenerations(); !failed.empty()) return fail(failed);
    if (files_.Rename(temp, copies_[0]) != 0) return fail(Errno("cannot rename", temp));
    if (files_.SyncFolder(folder_) != 0) return Errno("cannot sync the folder", folder_);
    return {};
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
    if (version_ == written_) return true;
    if (closed_) return false;
    const std::uint64_t target = version_;
    // A save already under way when the flush is asked for may fail on its
    // own (a retry meeting the last of a disk's trouble); only a save begun
    // after this call answers it.
    const std::uint64_t begunBefore = attempts_;
    ++flushWaiters_;
    wake_.notify_all();
    done_.wait(lock,
               [&] { return written_ >= target || lastFailedAttempt_ > begunBefore || closed_; });
    --flushWaiters_;
    return written_ >= target;
}

bool JsonFilePreferenceStore::Close() {
    // A second try at once: a store that is destroyed tries once more too,
    // and that try must not write what this call has called lost.
    if (!Flush()) Flush();
    std::unique_lock lock(mutex_);
    closed_ = true;
    wake_.notify_all();
    done_.notify_all();
    // A save begun meanwhile (for a change made after the flush) ends first.
    done_.wait(lock, [&] { return !writing_; });
    return version_ == written_;
}

bool JsonFilePreferenceStore::saved() const {
    std::lock_guard lock(mutex_);
    return version_ == written_;
}

std::string JsonFilePreferenceStore::lastSaveError() const {
    std::lock_guard lock(mutex_);
    return lastError_;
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
        wake_.wait(lock, [&] { return stopping_ || closed_ || version_ != written_; });
        if (closed_ || version_ == written_) return;  // closed, or stopping with nothing to write
        // Gather a burst of changes into one write, and after a failure wait
        // out the backoff, unless someone waits or the store closes.
        wake_.wait_until(lock, std::max(dirtySince_ + writeDelay_, retryAt_),
                         [&] { return stopping_ || closed_ || saveNow_ || flushWaiters_ > 0; });
        if (closed_) return;
        saveNow_ = false;
        writing_ = true;
        const bool lastTry = stopping_;
        const std::uint64_t version = version_;
        const std::uint64_t attempt = ++attempts_;
        const std::string text = PreferencesToJson(values_.Entries());
        lock.unlock();

        const std::string error = WriteOnce(text);

        lock.lock();
        writing_ = false;
        if (error.empty()) {
            if (!lastError_.empty()) {
                LogTo(log_, LogLevel::Info, "[Prefs] saving works again: " + copies_[0].string());
            }
            lastError_.clear();
            backoff_ = retryDelay_;
            retryAt_ = {};
            written_ = version;
            if (version_ != written_) dirtySince_ = std::chrono::steady_clock::now();
        } else {
            if (lastError_.empty()) {
                LogTo(log_, LogLevel::Error,
                      "[Prefs] could not save " + copies_[0].string() + ": " + error +
                          "; the changes are kept and the save is tried again");
            }
            lastError_ = error;
            ++failures_;
            lastFailedAttempt_ = attempt;
            retryAt_ = std::chrono::steady_clock::now() + backoff_;
            backoff_ = std::min(backoff_ * 2, maxRetryDelay_);
        }
        done_.notify_all();
        // A closing store tries once more and then gives up.
        if (lastTry && !error.empty()) return;
    }
}

}  // namespace engine
