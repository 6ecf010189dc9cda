/*
 * Reads, appends to and creates files through an IFileLayer, and reports failures as values with a
 * message for the log instead of throwing them. Opened descriptors are checked with Fstat before
 * use, so the check and the later reads or writes concern the same file even if its name is
 * replaced meanwhile. WriteSynced() makes a complete new file, TemporaryFor() gives a name for one
 * that carries the process id, and RemoveStaleTemporaries() uses that id to find files whose
 * writer is gone.
 */
#include "engine/platform/posix/AtomicFile.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>

namespace engine {

namespace {

// The error number is passed by value, so the message is built from it before a later Close can
// change errno.
std::string Failure(const char* what, const std::filesystem::path& path, int error) {
    return std::string(what) + " " + path.string() + ": " + std::strerror(error);
}

}  // namespace

FileRead ReadBoundedFile(IFileLayer& files, const std::filesystem::path& file, std::size_t cap) {
    FileRead out;
    // Non-blocking, so that a FIFO in the file's place cannot stall the start.
    const int fd = files.Open(file, O_RDONLY | O_NONBLOCK | O_NOCTTY, 0);
    if (fd < 0) {
        // Saved at once, since the calls that follow may change errno.
        const int error = errno;
        // A folder that is a file (ENOTDIR) holds no file either.
        out.status =
            error == ENOENT || error == ENOTDIR ? ReadStatus::Missing : ReadStatus::IoError;
        out.error = Failure("cannot open", file, error);
        return out;
    }
    struct stat info {};
    if (files.Fstat(fd, info) != 0) {
        out.status = ReadStatus::IoError;
        out.error = Failure("cannot examine", file, errno);
        files.Close(fd);
        return out;
    }
    if (!S_ISREG(info.st_mode)) {
        out.status = ReadStatus::NotRegular;
        out.error = file.string() + " is not a regular file";
        files.Close(fd);
        return out;
    }
    // The negative test comes first, as the cast would turn a negative size into a huge one. This
    // check avoids reading a file known to be too large; the loop below checks again.
    if (info.st_size < 0 || static_cast<std::size_t>(info.st_size) > cap) {
        out.status = ReadStatus::TooLarge;
        out.error = file.string() + " is larger than " + std::to_string(cap) + " bytes";
        files.Close(fd);
        return out;
    }
    char buffer[8192];
    for (;;) {
        // Allows one byte beyond the cap, which is how growth shows. With a cap of 10000 the first
        // read asks for up to 8192 bytes and, if filled, the next for 1809. The text is within the
        // cap at each turn, so room is at least 1 and a read of 0 means the end of the file.
        const std::size_t room = std::min(sizeof buffer, cap + 1 - out.text.size());
        const ssize_t n = files.Read(fd, buffer, room);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            out.status = ReadStatus::IoError;
            out.error = Failure("cannot read", file, errno);
            // Cleared so that a caller cannot take a partial text for the whole file.
            out.text.clear();
            files.Close(fd);
            return out;
        }
        if (n == 0) break;
        out.text.append(buffer, static_cast<std::size_t>(n));
        if (out.text.size() > cap) {  // it grew while being read
            out.status = ReadStatus::TooLarge;
            out.error = file.string() + " is larger than " + std::to_string(cap) + " bytes";
            out.text.clear();
            files.Close(fd);
            return out;
        }
    }
    files.Close(fd);
    out.status = ReadStatus::Ok;
    return out;
}

int OpenForAppend(IFileLayer& files, const std::filesystem::path& file, bool truncate,
                  std::string& error) {
    // Non-blocking, so that opening a FIFO without a reader fails at once
    // instead of waiting for one; a link in the file's place is not followed
    // (it could point anywhere outside the data folder).
    const int fd = files.Open(file,
                              O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW |
                                  (truncate ? O_TRUNC : 0),
                              0644);
    if (fd < 0) {
        const int failed = errno;
        // ENXIO: a FIFO with no reader, or a socket. ELOOP: a link.
        error = failed == ENXIO   ? file.string() + " is not a regular file"
                : failed == ELOOP ? file.string() + " is a link, which is not followed"
                                  : Failure("cannot open", file, failed);
        return -1;
    }
    struct stat info {};
    if (files.Fstat(fd, info) != 0) {
        error = Failure("cannot examine", file, errno);
        files.Close(fd);
        return -1;
    }
    // Still needed after a successful open: a FIFO that has a reader, or a device, can be opened
    // for writing.
    if (!S_ISREG(info.st_mode)) {
        error = file.string() + " is not a regular file";
        files.Close(fd);
        return -1;
    }
    // The caller now owns the descriptor and has to close it.
    return fd;
}

std::string WriteAll(IFileLayer& files, int fd, const std::filesystem::path& file,
                     std::string_view text) {
    // If 60 of 100 bytes are taken, the next call passes the remaining 40. An empty text makes no
    // call at all. The descriptor stays open on failure too; closing it is the caller's part.
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = files.Write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // A write of 0 bytes sets no errno, so it is reported as a full disk; carrying on could
        // loop forever.
        if (n <= 0) return Failure("cannot write", file, n < 0 ? errno : ENOSPC);
        done += static_cast<std::size_t>(n);
    }
    return {};
}

std::string WriteSynced(IFileLayer& files, const std::filesystem::path& file,
                        std::string_view text) {
    // A new file, never one that is there: a link planted in its place is
    // neither followed nor written through.
    const int fd = files.Open(file, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0644);
    if (fd < 0) return Failure("cannot create", file, errno);
    if (std::string error = WriteAll(files, fd, file, text); !error.empty()) {
        files.Close(fd);
        return error;
    }
    // Synced before success is reported, so that a caller who then renames the file does not put a
    // name on data that is not stored yet. The folder's entry is not synced here.
    if (files.Fsync(fd) != 0) {
        std::string error = Failure("cannot sync", file, errno);
        files.Close(fd);
        return error;
    }
    // Checked as well, because some file systems report a failed write only at the close.
    if (files.Close(fd) != 0) return Failure("cannot close", file, errno);
    return {};
}

std::filesystem::path TemporaryFor(const std::filesystem::path& file) {
    std::filesystem::path out = file;
    // += adds to the file name itself, where / would start a new path component: "prefs" in
    // process 4321 becomes "prefs.tmp-4321".
    out += kTemporaryMark;
    out += std::to_string(::getpid());
    return out;
}

std::vector<std::string> RemoveStaleTemporaries(IFileLayer& files,
                                                const std::filesystem::path& folder,
                                                const std::vector<std::string>& ownFiles) {
    std::vector<std::string> removed;
    for (const std::string& name : files.List(folder).names) {
        // The last mark counts, so "a.tmp-1.tmp-20" is process 20's temporary for "a.tmp-1".
        const std::size_t mark = name.rfind(kTemporaryMark);
        if (mark == std::string::npos) continue;
        if (std::find(ownFiles.begin(), ownFiles.end(), name.substr(0, mark)) == ownFiles.end()) {
            continue;  // another program's file
        }
        const char* digits = name.c_str() + mark + std::strlen(kTemporaryMark);
        const char* end = name.c_str() + name.size();
        long pid = 0;
        const auto parsed = std::from_chars(digits, end, pid);
        // The whole rest of the name must be a positive number: "", "12x" and "-5" are all passed
        // over. kill() would take 0 or a negative number as a group of processes.
        if (parsed.ec != std::errc() || parsed.ptr != end || pid <= 0) continue;
        // Signal 0 sends nothing and only asks whether the process exists. Just ESRCH proves it
        // gone; EPERM means that it runs under another user, so its file stays.
        if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) {
            if (files.Unlink(folder / name) == 0) removed.push_back(name);
        }
    }
    return removed;
}

}  // namespace engine
