// A file layer that passes every call to another one but can make chosen
// calls fail, for tests of what the store does when the disk fails: the
// third write, every fsync of the folder, an I/O error on the next open.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "engine/platform/posix/FileLayer.h"

namespace engine {

enum class FileOp {
    Open,
    Read,
    Write,
    Fsync,
    Fstat,
    Close,
    Rename,
    Link,
    Unlink,
    SyncFolder,
    MakeFolders,
    List,
    Exists,
    kCount
};

const char* FileOpName(FileOp op);

class FaultyFileLayer final : public IFileLayer {
public:
    explicit FaultyFileLayer(IFileLayer& inner) : inner_(inner) {}

    // The `nth` call of `op` from now (1: the next one) and the `times - 1`
    // after it fail with `error` (a negative `times`: every call from then).
    void FailCall(FileOp op, int nth, int error, int times = 1);
    // The next `times` opens of `file` (negative: every one until Heal) fail
    // with `error`, as a file on a failing disk block does; other files open.
    void FailOpens(const std::filesystem::path& file, int error, int times = -1);
    // No more failures.
    void Heal();
    // Calls of `op` made so far.
    int calls(FileOp op) const;
    // Called before every call with its kind (a drill kills the process there).
    void beforeCall(std::function<void(FileOp)> hook);

    int Open(const std::filesystem::path& file, int flags, mode_t mode) override;
    ssize_t Read(int fd, void* buffer, size_t size) override;
    ssize_t Write(int fd, const void* data, size_t size) override;
    int Fsync(int fd) override;
    int Fstat(int fd, struct stat& info) override;
    int Close(int fd) override;
    int Rename(const std::filesystem::path& from, const std::filesystem::path& to) override;
    int Link(const std::filesystem::path& from, const std::filesystem::path& to) override;
    int Unlink(const std::filesystem::path& file) override;
    int SyncFolder(const std::filesystem::path& folder) override;
    int MakeFolders(const std::filesystem::path& folder) override;
    FolderListing List(const std::filesystem::path& folder) override;
    bool Exists(const std::filesystem::path& file) override;

private:
    struct Rule {
        int skip = 0;   // calls to let through first
        int times = 0;  // then calls to fail (negative: all)
        int error = 0;
    };
    // Counts the call; the errno to fail it with, or 0.
    int Enter(FileOp op);

    IFileLayer& inner_;
    mutable std::mutex mutex_;
    std::array<Rule, static_cast<std::size_t>(FileOp::kCount)> rules_{};
    std::array<int, static_cast<std::size_t>(FileOp::kCount)> calls_{};
    std::map<std::string, Rule> fileRules_;  // by path, for opens
    std::function<void(FileOp)> hook_;
};

}  // namespace engine
