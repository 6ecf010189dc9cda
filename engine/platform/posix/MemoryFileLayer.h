// A file system in memory that knows what has reached the disk: file data
// is durable once the file is synced, a folder's new names, renames and
// removals once the folder is synced. PowerCut() then drops, cuts short or
// garbles what was not durable, as a power loss may, so a test can show that
// a store comes back old or new and never in between. Also the fuzz targets'
// file system.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/posix/FileLayer.h"

namespace engine {

class MemoryFileLayer final : public IFileLayer {
public:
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

    // A durable file with `text` (its folders are made).
    void Put(const std::filesystem::path& file, const std::string& text);
    // A durable FIFO, which a reader must not wait on.
    void PutFifo(const std::filesystem::path& file);
    // What a file holds now, or nothing.
    std::optional<std::string> Contents(const std::filesystem::path& file) const;
    // The power fails: of the folder changes since the last folder sync, the
    // first few (a random number of them) are kept; each file's data written
    // since its last sync is dropped, kept, cut short or garbled at random.
    // Open files are closed.
    void PowerCut(std::mt19937_64& random);

private:
    struct Node {
        std::string data;     // what reads see
        std::string durable;  // what survives a power cut
        bool fifo = false;
    };
    using Folder = std::map<std::string, std::shared_ptr<Node>>;  // full paths
    struct Change {
        enum Kind { Add, Rename, Remove } kind;
        std::string name, to;
        std::shared_ptr<Node> node;
    };
    struct Handle {
        std::shared_ptr<Node> node;
        std::size_t position = 0;
        bool write = false;
        bool append = false;  // every write goes at the end (O_APPEND)
    };
    static std::string Key(const std::filesystem::path& path);
    static void Apply(Folder& folder, const Change& change);

    mutable std::mutex mutex_;
    Folder live_, durable_;
    std::vector<Change> pending_;
    std::set<std::string> folders_{"/", "."};
    std::map<int, Handle> handles_;
    int nextFd_ = 3;
};

}  // namespace engine
