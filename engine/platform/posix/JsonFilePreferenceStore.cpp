#include "engine/platform/posix/JsonFilePreferenceStore.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "engine/platform/posix/AtomicFile.h"

namespace engine {

namespace {

// Local time to the second, 15 characters long. localtime_r fills the caller's struct instead of a
// shared one, which matters because the writer thread comes here too.
std::string LocalStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// Reads errno, so it has to run straight after the failed call, before a cleanup call can change
// it.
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
      progressKeys_(std::move(options.progressKeys)),
      values_(options.log),
      backoff_(options.retryDelay) {
    copies_[0] = folder_ / options.fileName;
    copies_[1] = folder_ / (options.fileName + ".bak");
    copies_[2] = folder_ / (options.fileName + ".bak2");
    Load();
}

// stopping_ is set under the lock so that a writer about to wait cannot miss it, and the lock is
// released before join because the writer needs it to finish.
JsonFilePreferenceStore::~JsonFilePreferenceStore() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (writer_.joinable()) writer_.join();
}

JsonFilePreferenceStore::Copy JsonFilePreferenceStore::ReadCopy(const std::filesystem::path& file,
                                                                int attempts) {
    Copy out;
    FileRead read;
    std::chrono::milliseconds pause{10};
    for (int attempt = 1;; ++attempt) {
        read = ReadBoundedFile(files_, file, maxFileSize_);
        if (read.status != ReadStatus::IoError || attempt >= attempts) break;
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
    if (out.parsed.newer()) {
        out.kind = CopyKind::Newer;
        out.why = out.parsed.error;
        return out;
    }
    if (!out.parsed.ok()) {
        out.kind = CopyKind::Damaged;
        out.why = out.parsed.error;
        return out;
    }
    out.kind = CopyKind::Good;
    out.text = std::move(read.text);
    return out;
}

bool JsonFilePreferenceStore::LostItsProgress(const Copy& copy, int index) {
    if (progressKeys_.empty() || copy.parsed.format != kPreferenceFormatUnchecked) return false;
    auto holdsProgress = [&](const PreferenceParse& parsed) {
        for (const PrefEntry& entry : parsed.entries) {
            if (std::find(progressKeys_.begin(), progressKeys_.end(), entry.key) !=
                progressKeys_.end()) {
                return true;
            }
        }
        return false;
    };
    if (holdsProgress(copy.parsed)) return false;
    for (int older = index + 1; older < kCopies; ++older) {
        const Copy backup = ReadCopy(copies_[older], readAttempts_);
        if (backup.kind == CopyKind::Good && holdsProgress(backup.parsed)) return true;
    }
    return false;
}

void JsonFilePreferenceStore::Damaged(int index, const Copy& copy, bool atStart) {
    const std::string name = copies_[index].string();
    if (index > 0) {
        LogTo(log_, LogLevel::Error,
              "[Prefs] the backup " + name + " is unusable too (" + copy.why + ")");
        return;
    }
    std::filesystem::path kept;
    const std::string failed = MoveAside(copies_[index], copy.why, &kept);
    if (failed.empty()) {
        if (atStart) corrupt_ = kept;
        LogTo(log_, LogLevel::Error,
              "[Prefs] cannot read " + name + " (" + copy.why + "); kept it as " + kept.string());
    } else {
        LogTo(log_, LogLevel::Error,
              "[Prefs] cannot read " + name + " (" + copy.why + ") and cannot move it aside (" +
                  failed + "); it is not replaced until it can be");
    }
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

    bool troubled = false;   // a copy newer than the one used was damaged or unreadable
    std::string unreadable;  // the names of the copies that cannot be read now
    for (int i = 0; i < kCopies; ++i) {
        Copy copy = ReadCopy(copies_[i], readAttempts_);
        const std::string name = copies_[i].string();
        if (copy.kind == CopyKind::Missing) continue;
        if (copy.kind == CopyKind::Newer) {
            // A newer game's data: playing from an older copy or saving
            // (which renames the store file into the backup) would lose it.
            newerVersion_ = true;
            for (bool& unread : unread_) unread = false;
            lastError_ = name +
                         " is from a newer version of the game, which this one cannot "
                         "save over";
            LogTo(log_, LogLevel::Error,
                  "[Prefs] " + name + " is from a newer version of the game (" + copy.why +
                      "); it is kept as it is, this run starts with defaults and saves nothing");
            return;
        }
        if (copy.kind == CopyKind::Good && LostItsProgress(copy, i)) {
            copy.kind = CopyKind::Damaged;
            copy.why =
                "an old-format store without checksum that holds no progress, while a "
                "backup does";
        }
        if (copy.kind == CopyKind::Unreadable) {
            troubled = true;
            unread_[i] = true;
            unreadable += (unreadable.empty() ? "" : ", ") + name;
            LogTo(log_, LogLevel::Error, "[Prefs] cannot read " + name + " now (" + copy.why + ")");
            continue;
        }
        if (copy.kind == CopyKind::Damaged) {
            troubled = true;
            Damaged(i, copy, true);
            continue;
        }
        for (const std::string& skipped : copy.parsed.skipped) {
            LogTo(log_, LogLevel::Warning, "[Prefs] " + name + ": left out " + skipped);
        }
        std::lock_guard lock(mutex_);
        for (PrefEntry& entry : copy.parsed.entries) values_.Put(entry.key, std::move(entry.value));
        startedFrom_ = i;
        if (!unreadable.empty()) {
            LogTo(log_, LogLevel::Warning,
                  "[Prefs] playing from the backup " + name + " until " + unreadable +
                      " can be read; nothing is saved over it until then");
            StartRetrying();
        } else if (i > 0) {
            LogTo(log_, LogLevel::Warning, "[Prefs] started from the backup " + name);
            // Bring the store file back from the table now rather than at
            // the next change.
            MarkDirty();
            saveNow_ = true;
        }
        return;
    }
    if (!unreadable.empty()) {
        LogTo(log_, LogLevel::Error,
              "[Prefs] starting with defaults until " + unreadable +
                  " can be read; nothing is saved over it until then");
        std::lock_guard lock(mutex_);
        StartRetrying();
    } else if (troubled) {
        LogTo(log_, LogLevel::Error, "[Prefs] no good copy of the store; starting with defaults");
    } else if (files_.Exists(copies_[1]) || files_.Exists(copies_[2])) {
        LogTo(log_, LogLevel::Warning, "[Prefs] no backup to start from; starting with defaults");
    }
}

void JsonFilePreferenceStore::StartRetrying() {
    retryAt_ = std::chrono::steady_clock::now() + backoff_;
    if (!writer_.joinable()) writer_ = std::thread([this] { WriterLoop(); });
}

bool JsonFilePreferenceStore::Waiting() const {
    for (bool unread : unread_) {
        if (unread) return true;
    }
    return false;
}

void JsonFilePreferenceStore::ReadWaitingCopies(int attempts) {
    for (int i = 0; i < kCopies; ++i) {
        {
            std::lock_guard lock(mutex_);
            if (!unread_[i]) continue;
        }
        Copy copy = ReadCopy(copies_[i], attempts);
        if (copy.kind == CopyKind::Unreadable) continue;
        const std::string name = copies_[i].string();
        if (copy.kind == CopyKind::Good && LostItsProgress(copy, i)) {
            copy.kind = CopyKind::Damaged;
            copy.why =
                "an old-format store without checksum that holds no progress, while a "
                "backup does";
        }
        if (copy.kind == CopyKind::Damaged) Damaged(i, copy, false);
        if (copy.kind == CopyKind::Newer) {
            // Written meanwhile by a newer game: it is left alone all the same.
            LogTo(log_, LogLevel::Error,
                  "[Prefs] " + name + " is from a newer version of the game (" + copy.why +
                      "); it is kept as it is and nothing is saved this run");
        }
        std::lock_guard lock(mutex_);
        unread_[i] = false;
        if (copy.kind == CopyKind::Newer) {
            for (bool& unread : unread_) unread = false;
            newerVersion_ = true;
            lastError_ = name +
                         " is from a newer version of the game, which this one cannot "
                         "save over";
            return;
        }
        if (copy.kind != CopyKind::Good) {
            if (!Waiting()) {
                LogTo(log_, LogLevel::Info,
                      "[Prefs] " + name + " reads again and is unusable; saving resumes");
                if (startedFrom_ > 0) {  // the store file comes back from the backup
                    MarkDirty();
                    saveNow_ = true;
                }
            }
            continue;
        }
        // The newest copy read so far: it holds more than the values played
        // since the start, which came from an older copy or the defaults.
        const bool changed = version_ != written_;
        values_.DeleteAll();
        for (PrefEntry& entry : copy.parsed.entries) values_.Put(entry.key, std::move(entry.value));
        for (int older = i; older < kCopies; ++older) unread_[older] = false;
        startedFrom_ = i;
        LogTo(log_, LogLevel::Warning,
              "[Prefs] " + name + " reads again; playing from it from now on" +
                  (changed ? " (it replaces the changes made since the start)" : ""));
        if (i == 0) {
            ++version_;
            written_ = version_;  // the values are the store file's
        } else {
            // A backup: the store file comes back from it once nothing newer
            // is left unread.
            MarkDirty();
            saveNow_ = !Waiting();
        }
    }
}

// Two files moved in the same second get the same stamp, so the loop tries base, base-2, base-3
// until a name is free; rename would replace the earlier file.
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
    const Copy current = ReadCopy(copies_[0], readAttempts_);
    switch (current.kind) {
        case CopyKind::Missing:
            return {};
        case CopyKind::Unreadable:
            return "cannot read " + copies_[0].string() + " now to keep it as the backup (" +
                   current.why + ")";
        case CopyKind::Newer:
            // Written meanwhile by a newer game: the writer stops saving.
            newerFound_ = current.why;
            return copies_[0].string() + " is from a newer version of the game (" + current.why +
                   ")";
        case CopyKind::Damaged:
            // It is not a good copy: it neither becomes a backup nor is lost.
            return MoveAside(copies_[0], current.why);
        case CopyKind::Good:
            break;
    }
    // Only a copy that was read and found good or damaged makes room; one
    // that cannot be read now (or a newer game's) stays where it is.
    const Copy backup = ReadCopy(copies_[1], readAttempts_);
    if (backup.kind == CopyKind::Unreadable || backup.kind == CopyKind::Newer) {
        if (!backupUnreadableSaid_) {
            LogTo(log_, LogLevel::Error,
                  "[Prefs] the backup " + copies_[1].string() + " cannot be read now (" +
                      backup.why +
                      "); it is left as it is and the store is saved without a "
                      "new backup");
            backupUnreadableSaid_ = true;
        }
        return {};
    }
    backupUnreadableSaid_ = false;
    if (backup.kind == CopyKind::Good) {
        const Copy older = ReadCopy(copies_[2], readAttempts_);
        // An older backup that cannot be read is not replaced: the backup
        // gives way to the store file instead.
        if (older.kind != CopyKind::Unreadable && older.kind != CopyKind::Newer &&
            files_.Rename(copies_[1], copies_[2]) != 0) {
            return Errno("cannot rename", copies_[1]);
        }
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
    // Whatever has this name (a file left by a process of the same number, a
    // planted link) goes; the new file is created in its place.
    files_.Unlink(temp);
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
    // Deleting an absent key must not cause a write.
    if (!values_.HasKey(key)) return;
    values_.DeleteKey(key);
    MarkDirty();
}

// Marks a change even when the table was already empty, so a save follows then too.
void JsonFilePreferenceStore::DeleteAll() {
    std::lock_guard lock(mutex_);
    values_.DeleteAll();
    MarkDirty();
}

void JsonFilePreferenceStore::Save() {
    {
        std::lock_guard lock(mutex_);
        // Setting saveNow_ with nothing pending would make the next change skip writeDelay.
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
    if (newerVersion_) return false;  // nothing is saved this run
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

int JsonFilePreferenceStore::startedFrom() const {
    std::lock_guard lock(mutex_);
    return startedFrom_;
}

bool JsonFilePreferenceStore::newerVersionKept() const {
    std::lock_guard lock(mutex_);
    return newerVersion_;
}

bool JsonFilePreferenceStore::waitingForCopy() const {
    std::lock_guard lock(mutex_);
    return Waiting();
}

bool JsonFilePreferenceStore::saved() const {
    std::lock_guard lock(mutex_);
    return version_ == written_;
}

std::string JsonFilePreferenceStore::lastSaveError() const {
    std::lock_guard lock(mutex_);
    return lastError_;
}

// dirtySince_ is set at the first pending change and not moved by later ones: with a 100 ms delay,
// changes at 0, 30 and 60 ms go out together at 100 ms, and steady changes cannot put the write
// off.
void JsonFilePreferenceStore::MarkDirty() {
    if (version_ == written_) dirtySince_ = std::chrono::steady_clock::now();
    ++version_;
    // Started at the first change, so a store that is just read has no thread. A new thread checks
    // the counters itself and needs no wake.
    if (!writer_.joinable()) {
        writer_ = std::thread([this] { WriterLoop(); });
    } else {
        wake_.notify_all();
    }
}

void JsonFilePreferenceStore::WriterLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || closed_ || version_ != written_ || Waiting(); });
        if (closed_) return;
        if (version_ == written_ && (stopping_ || !Waiting())) return;
        // Gather a burst of changes into one write, and after a failure (or
        // while a copy cannot be read) wait out the backoff, unless someone
        // waits or the store closes.
        const auto due =
            version_ != written_ ? std::max(dirtySince_ + writeDelay_, retryAt_) : retryAt_;
        wake_.wait_until(lock, due,
                         [&] { return stopping_ || closed_ || saveNow_ || flushWaiters_ > 0; });
        if (closed_) return;
        saveNow_ = false;
        const bool lastTry = stopping_;
        // A flush asked while the copies are being read waits for the next try,
        // which sees what the disk gives by then.
        std::uint64_t readAttempt = 0;
        if (Waiting()) {
            readAttempt = ++attempts_;
            // Close waits for this read as it waits for a save.
            writing_ = true;
            lock.unlock();
            ReadWaitingCopies(lastTry ? readAttempts_ : 1);
            lock.lock();
            writing_ = false;
            done_.notify_all();
            if (closed_) return;
        }
        if (Waiting() || newerVersion_) {
            // Any save would write over a copy that may hold more: the
            // changes are kept in memory until it reads.
            if (version_ != written_) {
                lastFailedAttempt_ = readAttempt != 0 ? readAttempt : ++attempts_;
                ++failures_;
                lastError_ = newerVersion_ ? lastError_
                                           : "a newer copy of the store cannot be read yet; "
                                             "nothing is saved over it";
            }
            retryAt_ = std::chrono::steady_clock::now() + backoff_;
            backoff_ = std::min(backoff_ * 2, maxRetryDelay_);
            done_.notify_all();
            if (lastTry || newerVersion_) return;
            continue;
        }
        if (version_ == written_) {
            done_.notify_all();
            continue;
        }
        writing_ = true;
        const std::uint64_t version = version_;
        const std::uint64_t attempt = ++attempts_;
        const std::string text = PreferencesToJson(values_.Entries());
        lock.unlock();

        const std::string error = WriteOnce(text);

        lock.lock();
        writing_ = false;
        if (!newerFound_.empty()) {
            // Another copy of the game, a newer version, saved the store
            // meanwhile: as at start, it is the player's latest progress and
            // nothing of this run is saved over it (nor is it read again).
            LogTo(log_, LogLevel::Error,
                  "[Prefs] " + copies_[0].string() +
                      " was written meanwhile by a newer version of the game (" + newerFound_ +
                      "); it is kept as it is and nothing more is saved this run");
            newerVersion_ = true;
            lastError_ = copies_[0].string() +
                         " is from a newer version of the game, which this one cannot save over";
            ++failures_;
            lastFailedAttempt_ = attempt;
            done_.notify_all();
            return;
        }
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
