// The desktop preference store: one JSON file (prefs.json) in the data
// folder, with two older good copies: prefs.json.bak (the store before the
// last write) and prefs.json.bak2 (the one before that). Every copy carries
// a checksum (see PreferenceJson.h).
//
// Setting a value only changes the table in memory and wakes the writer
// thread; the writer serialises, writes a temporary file, syncs it, reads it
// back, turns the current store into the backup and renames the new file
// over the store, then syncs the folder; a frame never waits for the disk and
// a killed process (or a power cut) leaves the old or the new store. Changes
// reach the disk within writeDelay (a burst of changes is written once), at
// once after Save(), and before the store is destroyed. A save that fails
// keeps its changes and is tried again after retryDelay, doubling up to
// maxRetryDelay, at every Flush and once more when the store is destroyed.
//
// At start the newest good copy is used. A copy that is damaged (it does not
// parse, its checksum does not match, it is no regular file or too large; an
// old-format copy without checksum that holds none of the progress keys while
// an older copy does) is named in an error line; the damaged store file is
// kept as prefs.json.corrupt-<time>. A copy that cannot be read now (an I/O
// error, too many open files, no permission) is tried again a few times and
// never taken for damage. When one newer than the copy played from still
// cannot be read, the store plays from the newest copy read so far, says so
// once, saves nothing (a save would write over it) and keeps trying it, with
// a back-off, until it reads: a good one then replaces the values played
// since the start, a damaged one is set aside and saving resumes. A copy is
// only replaced or renamed once it was read and found good or damaged: a
// backup that cannot be read is left as it is (the store is then saved
// without a new backup), and a good copy is only replaced by a newer one.
//
// A copy written by a newer version of the game (a higher format) is never
// renamed, read or written over: the store starts with defaults and saves
// nothing this run (newerVersionKept()). One that a newer game saves while
// this one runs is found by the next save, which does not replace it; from
// then on nothing more is saved this run either.
//
// New files are created, never opened over what is there, and links are
// not followed: a link planted in the data folder cannot make the store
// write elsewhere, nor become the store file.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/platform/ILog.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/platform/PreferenceJson.h"
#include "engine/platform/posix/FileLayer.h"

namespace engine {

struct JsonFileStoreOptions {
    std::filesystem::path folder{};  // created when missing
    std::string fileName = "prefs.json";
    ILog* log = nullptr;
    std::chrono::milliseconds writeDelay{100};
    IFileLayer* files = nullptr;  // the real file system when null
    // A copy larger than this is not read (the game's store is a few KB).
    std::size_t maxFileSize = 1 << 20;
    std::chrono::milliseconds retryDelay{250};
    std::chrono::milliseconds maxRetryDelay{8000};
    // How often a read that meets an I/O error is tried at start, 10 ms
    // apart and four times longer after each try; later tries follow
    // retryDelay up to maxRetryDelay.
    int readAttempts = 4;
    // Keys that hold the player's progress. An old-format copy (no checksum)
    // that holds none of them while an older copy holds one is taken for
    // damage. Empty: no such check.
    std::vector<std::string> progressKeys{};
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

    // Writes every change made so far now and waits for it (tests,
    // shutdown); false when that write failed (the changes stay pending).
    bool Flush();
    // The last write, as the program ends: every change made so far is
    // written now (tried once more at once when that fails), and then the
    // store writes nothing more, so that what this answers stays true: false
    // when the latest changes are not on disk. Reads and changes still work,
    // in memory only.
    bool Close();
    // Whether every change made so far is on disk.
    bool saved() const;
    // Why the last save failed; empty when it worked.
    std::string lastSaveError() const;

    const std::filesystem::path& file() const { return copies_[0]; }
    const std::filesystem::path& backupFile() const { return copies_[1]; }
    const std::filesystem::path& olderBackupFile() const { return copies_[2]; }
    // Where a damaged store file was moved at start-up; empty if none.
    const std::filesystem::path& keptCorruptFile() const { return corrupt_; }
    // The copy the values were read from (0 the store file, 1 the backup, 2
    // the older backup), or -1 when the store started empty. A newer copy
    // that could not be read at start and reads later takes over.
    int startedFrom() const;
    // Whether a copy newer than the one played from cannot be read yet (the
    // store then saves nothing).
    bool waitingForCopy() const;
    // The stored data is from a newer version of the game (at the start, or
    // saved by one meanwhile): kept as it is, and nothing (more) is saved
    // this run.
    bool newerVersionKept() const override;

    static constexpr int kCopies = 3;

private:
    enum class CopyKind { Missing, Unreadable, Damaged, Newer, Good };
    struct Copy {
        CopyKind kind = CopyKind::Missing;
        std::string why;  // for Unreadable, Damaged and Newer
        std::string text;
        PreferenceParse parsed;
    };

    void Load();
    // Reads and checks one copy; an I/O error is tried `attempts` times.
    Copy ReadCopy(const std::filesystem::path& file, int attempts);
    // Whether copy `index` is an old-format copy without any progress key
    // while an older copy holds one: a store emptied by damage.
    bool LostItsProgress(const Copy& copy, int index);
    // Copy `index` is damaged: the store says so and sets the store file
    // aside (at start, keptCorruptFile() names where).
    void Damaged(int index, const Copy& copy, bool atStart);
    // Reads again the copies that could not be read, newest first, and takes
    // the first good one that is newer than the values played from. Called
    // by the writer without mutex_ held.
    void ReadWaitingCopies(int attempts);
    // With mutex_ held: the writer tries the unread copies again from
    // retryDelay on; whether a copy newer than the values is still unread.
    void StartRetrying();
    bool Waiting() const;
    // Renames a damaged copy to <file>.corrupt-<time>; empty on success.
    std::string MoveAside(const std::filesystem::path& file, const std::string& why,
                          std::filesystem::path* keptAs = nullptr);
    // One save: empty on success, else what failed (nothing good was lost).
    std::string WriteOnce(const std::string& text);
    // Makes the store file the backup (and the backup the older backup)
    // when each is a good copy. Empty on success.
    std::string KeepGenerations();
    // Both called with mutex_ held.
    void Set(std::string_view key, PrefValue value);
    void MarkDirty();
    void WriterLoop();

    std::filesystem::path folder_;
    std::filesystem::path copies_[kCopies];
    std::filesystem::path corrupt_;
    ILog* log_;
    IFileLayer& files_;
    std::chrono::milliseconds writeDelay_;
    std::size_t maxFileSize_;
    std::chrono::milliseconds retryDelay_;
    std::chrono::milliseconds maxRetryDelay_;
    int readAttempts_;
    std::vector<std::string> progressKeys_;
    int startedFrom_ = -1;               // guarded by mutex_ once the writer runs
    bool unread_[kCopies] = {};          // guarded by mutex_: copies newer than
                                         // startedFrom_ not read yet
    bool newerVersion_ = false;          // guarded by mutex_ once the writer runs
    bool backupUnreadableSaid_ = false;  // the writer's own
    std::string newerFound_;             // the writer's own: why the store file
                                         // turned out to be a newer game's

    mutable std::mutex mutex_;
    std::condition_variable wake_;  // the writer waits on it
    std::condition_variable done_;  // Flush waits on it
    MemoryPreferenceStore values_;
    std::uint64_t version_ = 0;   // bumped by every change
    std::uint64_t written_ = 0;   // the version last written
    std::uint64_t failures_ = 0;  // failed saves so far
    // Saves begun so far, and the number of the latest one that failed: a
    // flush judges only the saves that began after it was asked for.
    std::uint64_t attempts_ = 0;
    std::uint64_t lastFailedAttempt_ = 0;
    std::chrono::steady_clock::time_point dirtySince_{};
    std::chrono::steady_clock::time_point retryAt_{};
    std::chrono::milliseconds backoff_;
    bool saveNow_ = false;
    int flushWaiters_ = 0;
    bool stopping_ = false;
    bool closed_ = false;   // Close() was called: nothing more is written
    bool writing_ = false;  // a save is under way (the lock is not held)
    std::string lastError_;
    std::thread writer_;
};

}  // namespace engine
