/*
 * Passes each file operation to the matching system call and hands back its raw result, so short
 * reads and writes and EINTR are left to the caller. SyncFolder, MakeFolders and List take several
 * steps and settle themselves which error is reported. The layer keeps no state between calls: a
 * descriptor from Open belongs to the caller until Close.
 */
#include "engine/platform/posix/FileLayer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace engine {

namespace {

class PosixFileLayer final : public IFileLayer {
public:
    int Open(const std::filesystem::path& file, int flags, mode_t mode) override {
        return ::open(file.c_str(), flags | O_CLOEXEC, mode);
    }
    ssize_t Read(int fd, void* buffer, size_t size) override { return ::read(fd, buffer, size); }
    ssize_t Write(int fd, const void* data, size_t size) override {
        return ::write(fd, data, size);
    }
    int Fsync(int fd) override { return ::fsync(fd); }
    int Fstat(int fd, struct stat& info) override { return ::fstat(fd, &info); }
    int Close(int fd) override { return ::close(fd); }
    int Rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
        return ::rename(from.c_str(), to.c_str());
    }
    int Link(const std::filesystem::path& from, const std::filesystem::path& to) override {
        // Unlike rename, link fails with EEXIST when `to` exists, so KeepGenerations has to unlink
        // its staging name first.
        return ::link(from.c_str(), to.c_str());
    }
    int Unlink(const std::filesystem::path& file) override { return ::unlink(file.c_str()); }
    int SyncFolder(const std::filesystem::path& folder) override {
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return -1;
        int rc = ::fsync(fd);
        // Some file systems cannot sync a folder; a rename there is as safe
        // as that file system allows.
        if (rc != 0 && (errno == EINVAL || errno == EROFS)) rc = 0;
        // close may change errno, which would hide why fsync failed.
        const int saved = errno;
        ::close(fd);
        errno = saved;
        return rc;
    }
    int MakeFolders(const std::filesystem::path& folder) override {
        std::error_code made, checked;
        std::filesystem::create_directories(folder, made);
        if (std::filesystem::is_directory(folder, checked)) return 0;
        // The folder check decides, not the creation result; the creation error is the first
        // choice for errno, and ENOTDIR stands in when neither step gave one.
        errno = made ? made.value() : checked ? checked.value() : ENOTDIR;
        return -1;
    }
    FolderListing List(const std::filesystem::path& folder) override {
        FolderListing out;
        // A folder that fails to open leaves `ec` set, so the loop body never runs. The iterator
        // skips "." and "..", and its order is unspecified.
        std::error_code ec;
        // Stepped by hand: the range loop's step throws on a read error.
        for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
             it.increment(ec)) {
            out.names.push_back(it->path().filename().string());
        }
        if (ec) out.error = ec.value();
        return out;
    }
    bool Exists(const std::filesystem::path& file) override {
        struct stat info {};
        // lstat does not follow links, so a dangling link counts as existing and MoveAside will
        // not rename over it.
        return ::lstat(file.c_str(), &info) == 0;
    }
};

}  // namespace

IFileLayer& PosixFiles() {
    static PosixFileLayer layer;
    return layer;
}

}  // namespace engine
