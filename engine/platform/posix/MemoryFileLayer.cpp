/*
 * Keeps files as shared nodes in two maps keyed by full path: live_ is what calls see, durable_ is
 * what a power loss leaves for certain. Open, Rename, Link and Unlink change live_ and append the
 * change to pending_; SyncFolder copies live_ over durable_ and empties that list. File data has
 * its own pair of texts inside the node, made equal by Fsync. PowerCut builds the state after a
 * crash from durable_, a leading part of pending_ and the nodes' unsynced data.
 */
#include "engine/platform/posix/MemoryFileLayer.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace engine {

// Makes spellings of one path compare equal without looking at links: "/a/./b/../c/" becomes
// "/a/c/" and then "/a/c". The size check keeps the root "/" from becoming empty.
std::string MemoryFileLayer::Key(const std::filesystem::path& path) {
    std::string key = path.lexically_normal().string();
    while (key.size() > 1 && key.back() == '/') key.pop_back();
    return key;
}

// Used both for the live change and for its replay in PowerCut, so the two cannot differ. Callers
// hold mutex_.
void MemoryFileLayer::Apply(Folder& folder, const Change& change) {
    switch (change.kind) {
        case Change::Add:
            folder[change.name] = change.node;
            break;
        case Change::Rename:
            if (auto it = folder.find(change.name); it != folder.end()) {
                // The pointer is copied before the erase, which makes the iterator invalid. A node
                // already under the new name is replaced, as rename() does.
                auto node = it->second;
                folder.erase(it);
                folder[change.to] = node;
            }
            break;
        case Change::Remove:
            folder.erase(change.name);
            break;
    }
}

int MemoryFileLayer::Open(const std::filesystem::path& file, int flags, mode_t) {
    std::lock_guard lock(mutex_);
    const std::string key = Key(file);
    auto it = live_.find(key);
    std::shared_ptr<Node> node;
    if (it == live_.end()) {
        if (folders_.count(key)) {
            errno = EISDIR;  // a folder is never opened as a file
            return -1;
        }
        if (!(flags & O_CREAT)) {
            errno = ENOENT;
            return -1;
        }
        if (!folders_.count(Key(std::filesystem::path(key).parent_path()))) {
            errno = ENOENT;
            return -1;
        }
        node = std::make_shared<Node>();
        live_[key] = node;
        // The new name is only pending: until a folder sync, a power cut may lose it even when the
        // file's data was synced.
        pending_.push_back({Change::Add, key, {}, node});
    } else {
        if ((flags & O_CREAT) && (flags & O_EXCL)) {
            errno = EEXIST;
            return -1;
        }
        node = it->second;
        // Only the live text is emptied; the durable one stays, so a power cut before the next
        // Fsync can bring the old contents back.
        if ((flags & O_TRUNC) && (flags & O_ACCMODE) != O_RDONLY) node->data.clear();
    }
    const int fd = nextFd_++;
    handles_[fd] = Handle{node, 0, (flags & O_ACCMODE) != O_RDONLY, (flags & O_APPEND) != 0};
    return fd;
}

ssize_t MemoryFileLayer::Read(int fd, void* buffer, size_t size) {
    std::lock_guard lock(mutex_);
    auto it = handles_.find(fd);
    if (it == handles_.end()) {
        errno = EBADF;
        return -1;
    }
    Handle& h = it->second;
    if (h.node->fifo) {
        errno = EAGAIN;
        return -1;
    }
    // The inner min keeps the subtraction from wrapping when the file was truncated below this
    // handle's position. With 10 bytes and position 8, a read of 16 gives 2 bytes, and the next
    // one gives 0, the end of the file.
    const std::size_t n =
        std::min(size, h.node->data.size() - std::min(h.position, h.node->data.size()));
    std::memcpy(buffer, h.node->data.data() + h.position, n);
    h.position += n;
    return static_cast<ssize_t>(n);
}

ssize_t MemoryFileLayer::Write(int fd, const void* data, size_t size) {
    std::lock_guard lock(mutex_);
    auto it = handles_.find(fd);
    if (it == handles_.end() || !it->second.write) {
        errno = EBADF;
        return -1;
    }
    Handle& h = it->second;
    std::string& text = h.node->data;
    if (h.append) h.position = text.size();
    // Grows the text but never shrinks it: 4 bytes written at position 3 of a 5-byte file make it
    // 7 long. A gap left by a position past the end is filled with zero bytes.
    if (text.size() < h.position + size) text.resize(h.position + size);
    std::memcpy(text.data() + h.position, data, size);
    h.position += size;
    return static_cast<ssize_t>(size);
}

int MemoryFileLayer::Fsync(int fd) {
    std::lock_guard lock(mutex_);
    auto it = handles_.find(fd);
    if (it == handles_.end()) {
        errno = EBADF;
        return -1;
    }
    // Makes the data durable, not the name. The text belongs to the node, so this holds for each
    // name linked to it, and also after a rename.
    it->second.node->durable = it->second.node->data;
    return 0;
}

int MemoryFileLayer::Fstat(int fd, struct stat& info) {
    std::lock_guard lock(mutex_);
    auto it = handles_.find(fd);
    if (it == handles_.end()) {
        errno = EBADF;
        return -1;
    }
    info = {};
    info.st_mode = it->second.node->fifo ? (S_IFIFO | 0644) : (S_IFREG | 0644);
    info.st_size = static_cast<off_t>(it->second.node->data.size());
    return 0;
}

int MemoryFileLayer::Close(int fd) {
    std::lock_guard lock(mutex_);
    if (handles_.erase(fd) == 0) {
        errno = EBADF;
        return -1;
    }
    return 0;
}

int MemoryFileLayer::Rename(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::lock_guard lock(mutex_);
    const std::string a = Key(from), b = Key(to);
    if (!live_.count(a)) {
        errno = ENOENT;
        return -1;
    }
    // Comes after the existence check, so renaming a missing file to itself still fails; otherwise
    // it succeeds with nothing to record.
    if (a == b) return 0;
    const Change change{Change::Rename, a, b, nullptr};
    Apply(live_, change);
    pending_.push_back(change);
    return 0;
}

int MemoryFileLayer::Link(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::lock_guard lock(mutex_);
    const std::string a = Key(from), b = Key(to);
    auto it = live_.find(a);
    if (it == live_.end()) {
        errno = ENOENT;
        return -1;
    }
    // Unlike Rename, a link never replaces an existing name. On success both names share one node,
    // so a write through either is seen through both.
    if (live_.count(b)) {
        errno = EEXIST;
        return -1;
    }
    const Change change{Change::Add, b, {}, it->second};
    Apply(live_, change);
    pending_.push_back(change);
    return 0;
}

int MemoryFileLayer::Unlink(const std::filesystem::path& file) {
    std::lock_guard lock(mutex_);
    const std::string key = Key(file);
    if (!live_.count(key)) {
        errno = ENOENT;
        return -1;
    }
    const Change change{Change::Remove, key, {}, nullptr};
    // Only the name goes; a handle still open keeps the node alive and can go on reading and
    // writing it.
    Apply(live_, change);
    pending_.push_back(change);
    return 0;
}

int MemoryFileLayer::SyncFolder(const std::filesystem::path& folder) {
    std::lock_guard lock(mutex_);
    if (!folders_.count(Key(folder))) {
        errno = ENOENT;
        return -1;
    }
    // Copies names and node pointers for all folders, not just the one given. Unsynced file data
    // stays unsynced, since each node keeps its own durable text.
    durable_ = live_;
    pending_.clear();
    return 0;
}

int MemoryFileLayer::MakeFolders(const std::filesystem::path& folder) {
    std::lock_guard lock(mutex_);
    // Walks from the deepest folder up to the root, or to the first part of a relative path.
    // Folders are not put in pending_, so a power cut does not remove them.
    for (std::filesystem::path p = std::filesystem::path(Key(folder));; p = p.parent_path()) {
        const std::string key = Key(p);
        if (live_.count(key)) {
            errno = ENOTDIR;
            return -1;
        }
        folders_.insert(key);
        if (!p.has_parent_path() || p.parent_path() == p) break;
    }
    return 0;
}

FolderListing MemoryFileLayer::List(const std::filesystem::path& folder) {
    std::lock_guard lock(mutex_);
    const std::string key = Key(folder);
    FolderListing out;
    if (!folders_.count(key)) {
        out.error = live_.count(key) ? ENOTDIR : ENOENT;
        return out;
    }
    for (const auto& [name, node] : live_) {
        // Only files directly in the folder are listed; subfolders live in folders_ and do not
        // appear.
        const std::filesystem::path p(name);
        if (Key(p.parent_path()) == key) out.names.push_back(p.filename().string());
    }
    return out;
}

bool MemoryFileLayer::Exists(const std::filesystem::path& file) {
    std::lock_guard lock(mutex_);
    const std::string key = Key(file);
    if (live_.count(key) || folders_.count(key)) return true;
    errno = ENOENT;
    return false;
}

void MemoryFileLayer::Put(const std::filesystem::path& file, const std::string& text) {
    // Must run before the lock is taken: MakeFolders locks mutex_ itself, and the mutex is not
    // recursive.
    MakeFolders(std::filesystem::path(Key(file)).parent_path());
    std::lock_guard lock(mutex_);
    auto node = std::make_shared<Node>();
    node->data = node->durable = text;
    live_[Key(file)] = node;
    durable_[Key(file)] = node;
}

void MemoryFileLayer::PutFifo(const std::filesystem::path& file) {
    Put(file, "");
    std::lock_guard lock(mutex_);
    // The node is shared with durable_, so the flag set here survives a power cut too.
    live_[Key(file)]->fifo = true;
}

std::optional<std::string> MemoryFileLayer::Contents(const std::filesystem::path& file) const {
    std::lock_guard lock(mutex_);
    auto it = live_.find(Key(file));
    if (it == live_.end()) return std::nullopt;
    return it->second->data;
}

void MemoryFileLayer::PowerCut(std::mt19937_64& random) {
    std::lock_guard lock(mutex_);
    // Both ends are possible, from no change to all of them. Keeping a prefix preserves their
    // order: of add tmp, rename prefs to bak, rename tmp to prefs, keeping two leaves bak and tmp
    // but no prefs.
    const std::size_t kept = std::uniform_int_distribution<std::size_t>(0, pending_.size())(random);
    Folder after = durable_;
    for (std::size_t i = 0; i < kept; ++i) Apply(after, pending_[i]);
    std::set<Node*> done;
    for (auto& [name, node] : after) {
        // A node with two names gets one outcome, and synced data is left untouched.
        if (!done.insert(node.get()).second || node->data == node->durable) continue;
        switch (std::uniform_int_distribution<int>(0, 3)(random)) {
            case 0:  // never reached the disk
                node->data = node->durable;
                break;
            case 1:  // all of it did
                break;
            case 2:  // cut short
                node->data.resize(
                    std::uniform_int_distribution<std::size_t>(0, node->data.size())(random));
                break;
            default:  // garbled where it was not yet written back
                if (!node->data.empty()) {
                    const int flips = std::uniform_int_distribution<int>(1, 8)(random);
                    for (int k = 0; k < flips; ++k) {
                        const std::size_t at = std::uniform_int_distribution<std::size_t>(
                            0, node->data.size() - 1)(random);
                        node->data[at] = static_cast<char>(random());
                    }
                }
                break;
        }
        // What survived is now what the disk holds, so a second cut starts from it.
        node->durable = node->data;
    }
    live_ = after;
    durable_ = after;
    pending_.clear();
    // Descriptors from before the cut now fail with EBADF; nextFd_ is not reset, so they cannot
    // match a file opened later.
    handles_.clear();
}

}  // namespace engine
