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

struct FolderListing {
    std::vector<std::string> names;
    int error = 0;  // the errno of a listing that failed; 0 when it worked
};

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
    // The names of the entries in `folder`; when the folder cannot be listed
    // (or a read of it fails half-way), `error` says why and the names are
    // those read before.
    virtual FolderListing List(const std::filesystem::path& folder) = 0;
    // Whether a name exists (lstat(2) succeeds). When it does not, errno says
    // why: ENOENT (or ENOTDIR) when nothing is there, anything else when the
    // disk cannot tell now.
    virtual bool Exists(const std::filesystem::path& file) = 0;
};

// The real file system.
IFileLayer& PosixFiles();

}  // namespace engine
