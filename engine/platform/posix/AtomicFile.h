// File steps of a crash-safe store on POSIX, made through an IFileLayer: a
// bounded read of a regular file, a synced write of a fresh file, and the
// clean-up of the temporary files that killed writers left behind.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/posix/FileLayer.h"

namespace engine {

enum class ReadStatus {
    Ok,
    Missing,     // no such file
    IoError,     // the file is there but cannot be read now (retry later)
    NotRegular,  // a folder, a FIFO, a device...: not a file of ours
    TooLarge,    // larger than the cap
};

struct FileRead {
    ReadStatus status = ReadStatus::Missing;
    std::string text;
    std::string error;  // what failed, for the log; empty when Ok
};

// Reads `file` when it is a regular file of at most `cap` bytes. Never
// blocks on a FIFO and never reads more than cap + 1 bytes.
FileRead ReadBoundedFile(IFileLayer& files, const std::filesystem::path& file, std::size_t cap);

// Opens `file` for appending, creating it when missing (or emptying it when
// `truncate`), when it is a regular file. Never blocks on a FIFO, never
// follows a link in its place and refuses anything that is not a regular
// file (a FIFO, a device, a folder). The descriptor, or -1 with `error`
// saying what failed.
int OpenForAppend(IFileLayer& files, const std::filesystem::path& file, bool truncate,
                  std::string& error);

// Writes all of `text` to `fd` (a short write goes on where it stopped).
// Empty on success, else what failed.
std::string WriteAll(IFileLayer& files, int fd, const std::filesystem::path& file,
                     std::string_view text);

// Creates `file`, which must not exist yet (a name there, a link too, makes
// it fail), writes `text` and syncs it. Empty on success, else what failed.
std::string WriteSynced(IFileLayer& files, const std::filesystem::path& file,
                        std::string_view text);

// What marks a temporary file: "<file>.tmp-<pid>".
inline constexpr const char* kTemporaryMark = ".tmp-";

// This process's temporary file for `file`. Each process writes its own, so
// two copies of the game sharing a data folder never rename each other's
// half-written file.
std::filesystem::path TemporaryFor(const std::filesystem::path& file);

// Removes from `folder` the temporary files of `ownFiles` (names of files in
// that folder) that processes which no longer run (killed mid-write) left
// behind. Any other file, whatever its name, is left alone. Returns the
// names removed.
std::vector<std::string> RemoveStaleTemporaries(IFileLayer& files,
                                                const std::filesystem::path& folder,
                                                const std::vector<std::string>& ownFiles);

}  // namespace engine
