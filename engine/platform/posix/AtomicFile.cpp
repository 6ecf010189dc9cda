#include "engine/platform/posix/AtomicFile.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <string>

namespace engine {

namespace {

std::string Failure(const char* what, const std::filesystem::path& path) {
    return std::string(what) + " " + path.string() + ": " + std::strerror(errno);
}

// Writes `text` to a fresh `file` and syncs it. Empty on success.
std::string WriteSynced(const std::filesystem::path& file, std::string_view text) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return Failure("cannot create", file);
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            std::string error = Failure("cannot write", file);
            ::close(fd);
            return error;
        }
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) {
        std::string error = Failure("cannot sync", file);
        ::close(fd);
        return error;
    }
    if (::close(fd) != 0) return Failure("cannot close", file);
    return {};
}

std::string SyncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return Failure("cannot open folder", folder);
    const int rc = ::fsync(fd);
    // Some file systems cannot sync a folder; the rename is then as safe as
    // that file system allows.
    const bool ok = rc == 0 || errno == EINVAL || errno == EROFS;
    std::string error = ok ? std::string() : Failure("cannot sync folder", folder);
    ::close(fd);
    return error;
}

// Each process writes its own temporary files, so two copies of the game
// sharing a data folder never rename each other's half-written file.
std::filesystem::path TemporaryFor(const std::filesystem::path& file) {
    std::filesystem::path out = file;
    out += kTemporaryMark;
    out += std::to_string(::getpid());
    return out;
}

// Makes `backup` hold what `target` holds now, atomically.
std::string KeepBackup(const std::filesystem::path& target, const std::filesystem::path& backup) {
    const std::filesystem::path staging = TemporaryFor(backup);
    ::unlink(staging.c_str());
    if (::link(target.c_str(), staging.c_str()) != 0) {
        if (errno == ENOENT) return {};  // nothing to keep yet
        std::string text, error;
        if (!ReadWholeFile(target, text, error)) return error;
        if (std::string failed = WriteSynced(staging, text); !failed.empty()) return failed;
    }
    if (::rename(staging.c_str(), backup.c_str()) != 0) return Failure("cannot rename", staging);
    return {};
}

}  // namespace

bool ReadWholeFile(const std::filesystem::path& file, std::string& text, std::string& error) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = Failure("cannot open", file);
        return false;
    }
    text.clear();
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = Failure("cannot read", file);
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return true;
}

std::string ReplaceFileAtomically(const std::filesystem::path& target, std::string_view text,
                                  const std::filesystem::path& backup) {
    const std::filesystem::path temp = TemporaryFor(target);
    if (std::string failed = WriteSynced(temp, text); !failed.empty()) {
        ::unlink(temp.c_str());
        return failed;
    }
    if (!backup.empty()) {
        if (std::string failed = KeepBackup(target, backup); !failed.empty()) {
            ::unlink(temp.c_str());
            return "backup failed: " + failed;
        }
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        std::string error = Failure("cannot rename", temp);
        ::unlink(temp.c_str());
        return error;
    }
    std::filesystem::path folder = target.parent_path();
    if (folder.empty()) folder = ".";
    return SyncFolder(folder);
}

void RemoveStaleTemporaries(const std::filesystem::path& folder) {
    std::error_code ec;
    for (const auto& item : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = item.path().filename().string();
        const std::size_t mark = name.rfind(kTemporaryMark);
        if (mark == std::string::npos) continue;
        const char* digits = name.c_str() + mark + std::strlen(kTemporaryMark);
        const char* end = name.c_str() + name.size();
        long pid = 0;
        const auto parsed = std::from_chars(digits, end, pid);
        if (parsed.ec != std::errc() || parsed.ptr != end || pid <= 0) continue;
        if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) {
            ::unlink(item.path().c_str());
        }
    }
}

}  // namespace engine
