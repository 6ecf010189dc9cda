// The file system calls the preference store makes, behind one interface, so
// that tests can make any single call fail or cut the power in the middle of
// a save. The real layer passes each call to POSIX; every call reports a
// failure as -1 with errno set, as the system call does.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace engine {

class IFileLayer {
public:
    virtual ~IFileLayer() = default;

    // open(2) with O_CLOEXEC added; `flags` as for open.
    virtual int Open(const std::filesystem::path& file, int flags, mode_t mode) = 0;
    virtual ssize_t Read(int fd, void* buffer, size_t size) = 0;
    virtual ssize_t Write(int fd, const void* data, size_t size) = 0;
    virtual int Fsync(int fd) = 0;
    virtual int Fstat(int fd, struct stat& info) = 0;
    virtual int Close(int fd) = 0;
    virtual int Rename(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
    // link(2): a second name for the same file.
    virtual int Link(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
    virtual int Unlink(const std::filesystem::path& file) = 0;
    // Makes the folder's entries (new names, renames, removals) durable.
    virtual int SyncFolder(const std::filesystem::path& folder) = 0;
    // Creates the folder and its parents; 0 when it exists afterwards.
    virtual int MakeFolders(const std::filesystem::path& folder) = 0;
    // The names of the entries in `folder` (empty when it cannot be listed).
    virtual std::vector<std::string> List(const std::filesystem::path& folder) = 0;
    // Whether a name exists (lstat(2) succeeds).
    virtual bool Exists(const std::filesystem::path& file) = 0;
};

// The real file system.
IFileLayer& PosixFiles();

}  // namespace engine
