/*
 * Stores generated records as level files and lists the level files of a folder. Prepare runs
 * before any Write: it makes the folder and, unless overwriting is allowed, refuses the run if a
 * target exists or cannot be checked. Write then relies on that answer and replaces its target
 * without looking again.
 */
#include "game/tools/LevelFolder.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <set>
#include <system_error>

#include "game/core/LevelFile.h"

namespace game {

bool LevelFolder::Prepare(const std::vector<int>& levels, ToolLog& log) {
    if (files_.MakeFolders(folder_) != 0) {
        log.LogError("Cannot make the output folder " + folder_.string() + ": " +
                     std::strerror(errno));
        return false;
    }
    if (overwrite_) return true;
    // A set gives the message its names in ascending level order, whatever order the run has.
    std::set<int> present;
    for (const int level : levels) {
        const std::filesystem::path file = folder_ / LevelFileName(level);
        if (files_.Exists(file)) {
            present.insert(level);
        } else if (errno != ENOENT && errno != ENOTDIR) {
            // A file that may be there is not written over.
            log.LogError("Cannot tell whether " + file.string() + " is already there (" +
                         std::strerror(errno) + "); nothing was written");
            return false;
        }
    }
    if (present.empty()) return true;
    std::string names;
    int shown = 0;
    for (const int level : present) {
        // At most five names are spelled out: with seven files present, the sixth pass adds " and
        // 2 more" and ends the loop.
        if (shown++ == 5) {
            names += " and " + std::to_string(present.size() - 5) + " more";
            break;
        }
        names += (names.empty() ? "" : ", ") + LevelFileName(level);
    }
    log.LogError(names + (present.size() == 1 ? " is" : " are") + " already in " +
                 folder_.string() +
                 "; nothing was written (choose another folder or allow overwriting)");
    return false;
}

bool LevelFolder::Write(const GeneratedLevel& record, ToolLog& log) {
    const std::filesystem::path file = folder_ / LevelFileName(record.level);
    std::string error;
    if (!WriteFileAtomically(file, record.data.ToJson() + "\n", error)) {
        log.LogError("Cannot write " + file.string() + ": " + error);
        return false;
    }
    std::string line = "Wrote " + LevelFileName(record.level) + ": " +
                       std::to_string(record.data.numStack) + " branches";
    // The default of -1 marks a record that was not certified, so no move count is claimed for it.
    if (record.solverMoves >= 0) {
        line += ", won in " + std::to_string(record.solverMoves) + " moves";
        if (record.draws > 1) line += " (" + std::to_string(record.draws) + " deals)";
    }
    log.Log(line);
    return true;
}

bool LevelFolder::List(const std::filesystem::path& folder, std::vector<Entry>& entries,
                       std::string& error, engine::IFileLayer& files) {
    entries.clear();
    const engine::FolderListing listing = files.List(folder);
    if (listing.error != 0) {
        error = "cannot list " + folder.string() + ": " + std::strerror(listing.error);
        return false;
    }
    for (const std::string& name : listing.names) {
        const std::optional<int> level = LevelOfFileName(name);
        if (!level) continue;
        entries.push_back({*level, folder / name});
    }
    // Sorting by number puts level 10 after level 2, which sorting by name would not.
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.level < b.level; });
    return true;
}

bool LevelFolder::WriteFileAtomically(const std::filesystem::path& file, const std::string& text,
                                      std::string& error) {
    std::filesystem::path temp = file;
    temp += ".tmp";
    {
        // The inner block closes the stream before the rename. The explicit flush brings out write
        // errors while they can still be reported; the destructor would swallow them.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out || !out.write(text.data(), static_cast<std::streamsize>(text.size())) ||
            !out.flush()) {
            error = "cannot write " + temp.string();
            std::error_code ignored;
            std::filesystem::remove(temp, ignored);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        // The message is taken first because the remove below reuses ec and would overwrite the
        // reason.
        error = ec.message();
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace game
