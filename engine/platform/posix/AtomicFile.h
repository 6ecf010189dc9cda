// Crash-safe file replacement on POSIX: the new contents go to a temporary
// file that is synced before it is renamed over the old one, and the folder
// is synced after. Whatever moment the process dies at, the file holds either
// the old or the new contents, never a mix.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Replaces `target` with `text`. When `backup` is given and `target` exists,
// the old `target` becomes `backup` first (a hard link, or a synced copy
// where links are not allowed). Empty on success, else what failed.
std::string ReplaceFileAtomically(const std::filesystem::path& target, std::string_view text,
                                  const std::filesystem::path& backup = {});

// What marks a temporary file: "<file>.tmp-<pid>".
inline constexpr const char* kTemporaryMark = ".tmp-";

// Removes the temporary files that processes which no longer run (killed
// mid-write) left in `folder`.
void RemoveStaleTemporaries(const std::filesystem::path& folder);

// Reads a whole file; false (with `error`) when it cannot be read.
bool ReadWholeFile(const std::filesystem::path& file, std::string& text, std::string& error);

}  // namespace engine
