/*
 * Wraps another file layer and makes chosen calls fail with a chosen errno, to exercise error
 * handling. Operations first go through Enter(), which counts the call, applies the rule set for
 * that kind of operation and runs the hook; without a fault the call passes on to inner_. Open()
 * also consults rules for single paths. The mutex guards the rules, counts and hook, but is not
 * held during the hook or the inner call.
 */
#include "engine/platform/posix/FaultyFileLayer.h"

#include <cerrno>

namespace engine {

const char* FileOpName(FileOp op) {
    // Indexed by the enum's value, so the names have to stay in the order of FileOp.
    static const char* const kNames[] = {"open",  "read",   "write", "fsync",  "fstat",
                                         "close", "rename", "link",  "unlink", "folder fsync",
                                         "mkdir", "list",   "exists"};
    return kNames[static_cast<std::size_t>(op)];
}

void FaultyFileLayer::FailCall(FileOp op, int nth, int error, int times) {
    std::lock_guard lock(mutex_);
    // nth starts at 1 and counts from this call on, not from the first call ever made. With nth 3
    // and times 2, two calls pass, the third and fourth fail and the fifth passes. A negative
    // times never runs out, and 0 sets no fault. An earlier rule for the same operation is
    // replaced.
    rules_[static_cast<std::size_t>(op)] = Rule{nth - 1, times, error};
}

void FaultyFileLayer::FailOpens(const std::filesystem::path& file, int error, int times) {
    std::lock_guard lock(mutex_);
    // Matched by the exact path string, so another spelling of the same path is not caught.
    fileRules_[file.string()] = Rule{0, times, error};
}

void FaultyFileLayer::Heal() {
    std::lock_guard lock(mutex_);
    // The call counts and the hook are kept.
    rules_ = {};
    fileRules_.clear();
}

int FaultyFileLayer::calls(FileOp op) const {
    std::lock_guard lock(mutex_);
    return calls_[static_cast<std::size_t>(op)];
}

void FaultyFileLayer::beforeCall(std::function<void(FileOp)> hook) {
    std::lock_guard lock(mutex_);
    hook_ = std::move(hook);
}

int FaultyFileLayer::Enter(FileOp op) {
    std::function<void(FileOp)> hook;
    int error = 0;
    {
        std::lock_guard lock(mutex_);
        ++calls_[static_cast<std::size_t>(op)];
        Rule& rule = rules_[static_cast<std::size_t>(op)];
        // Calls to be skipped are used up first; only then does times count down.
        if (rule.times != 0) {
            if (rule.skip > 0) {
                --rule.skip;
            } else {
                error = rule.error;
                if (rule.times > 0) --rule.times;
            }
        }
        // Copied under the lock and run after it is released, so the hook may itself call
        // FailCall() or calls() without a deadlock. The error for this call is already decided by
        // then; a new rule for the operation counts from the next one.
        hook = hook_;
    }
    if (hook) hook(op);
    return error;
}

// errno is set after Enter() has returned, so the hook cannot overwrite it. An error of 0 lets the
// call through.
#define PERCH_FAULT(op, fail) \
    if (int e = Enter(op)) {  \
        errno = e;            \
        return fail;          \
    }

int FaultyFileLayer::Open(const std::filesystem::path& file, int flags, mode_t mode) {
    PERCH_FAULT(FileOp::Open, -1);
    {
        std::lock_guard lock(mutex_);
        // Reached only when the rule for all opens let the call pass, so a failure from that rule
        // does not use up a path's count. A path rule set by the hook already applies to this
        // open.
        if (auto it = fileRules_.find(file.string()); it != fileRules_.end() && it->second.times) {
            if (it->second.times > 0) --it->second.times;
            errno = it->second.error;
            return -1;
        }
    }
    return inner_.Open(file, flags, mode);
}
ssize_t FaultyFileLayer::Read(int fd, void* buffer, size_t size) {
    PERCH_FAULT(FileOp::Read, -1);
    return inner_.Read(fd, buffer, size);
}
ssize_t FaultyFileLayer::Write(int fd, const void* data, size_t size) {
    PERCH_FAULT(FileOp::Write, -1);
    return inner_.Write(fd, data, size);
}
int FaultyFileLayer::Fsync(int fd) {
    PERCH_FAULT(FileOp::Fsync, -1);
    return inner_.Fsync(fd);
}
int FaultyFileLayer::Fstat(int fd, struct stat& info) {
    PERCH_FAULT(FileOp::Fstat, -1);
    return inner_.Fstat(fd, info);
}
int FaultyFileLayer::Close(int fd) {
    // A failed close still closes the file, as close(2) does.
    if (int e = Enter(FileOp::Close)) {
        inner_.Close(fd);
        // Set after the inner close, which may change errno itself.
        errno = e;
        return -1;
    }
    return inner_.Close(fd);
}
int FaultyFileLayer::Rename(const std::filesystem::path& from, const std::filesystem::path& to) {
    PERCH_FAULT(FileOp::Rename, -1);
    return inner_.Rename(from, to);
}
int FaultyFileLayer::Link(const std::filesystem::path& from, const std::filesystem::path& to) {
    PERCH_FAULT(FileOp::Link, -1);
    return inner_.Link(from, to);
}
int FaultyFileLayer::Unlink(const std::filesystem::path& file) {
    PERCH_FAULT(FileOp::Unlink, -1);
    return inner_.Unlink(file);
}
int FaultyFileLayer::SyncFolder(const std::filesystem::path& folder) {
    PERCH_FAULT(FileOp::SyncFolder, -1);
    return inner_.SyncFolder(folder);
}
int FaultyFileLayer::MakeFolders(const std::filesystem::path& folder) {
    PERCH_FAULT(FileOp::MakeFolders, -1);
    return inner_.MakeFolders(folder);
}
FolderListing FaultyFileLayer::List(const std::filesystem::path& folder) {
    // A listing carries its error in the result, so this does not go through the macro, which sets
    // errno.
    if (int e = Enter(FileOp::List)) return FolderListing{.names = {}, .error = e};
    return inner_.List(folder);
}
bool FaultyFileLayer::Exists(const std::filesystem::path& file) {
    // A failing lstat: nothing can be told about the name.
    PERCH_FAULT(FileOp::Exists, false);
    return inner_.Exists(file);
}

#undef PERCH_FAULT

}  // namespace engine
