#include "game/tools/LevelFolder.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <system_error>

#include "game/core/LevelFile.h"

namespace game {

bool LevelFolder::Prepare(const std::vector<int>& levels, ToolLog& log) {
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    if (error || !std::filesystem::is_directory(folder_, error)) {
        log.LogError("Cannot make the output folder " + folder_.string() +
                     (error ? ": " + error.message() : std::string()));
        return false;
    }
    if (overwrite_) return true;
    std::set<int> present;
    for (const int level : levels) {
        if (std::filesystem::exists(folder_ / LevelFileName(level), error)) present.insert(level);
    }
    if (present.empty()) return true;
    std::string names;
    int shown = 0;
    for (const int level : present) {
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
    if (record.solverMoves >= 0) {
        line += ", won in " + std::to_string(record.solverMoves) + " moves";
        if (record.draws > 1) line += " (" + std::to_string(record.draws) + " deals)";
    }
    log.Log(line);
    return true;
}

bool LevelFolder::List(const std::filesystem::path& folder, std::vector<Entry>& entries,
                       std::string& error) {
    entries.clear();
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec);
    if (ec) {
        error = "cannot list " + folder.string() + ": " + ec.message();
        return false;
    }
    // Stepped by hand: the range loop's step throws on a read error.
    for (const std::filesystem::directory_iterator end; !ec && it != end; it.increment(ec)) {
        const std::filesystem::directory_entry& item = *it;
        const std::string name = item.path().filename().string();
        const std::optional<int> level = LevelOfFileName(name);
        if (!level) continue;
        entries.push_back({*level, item.path()});
    }
    if (ec) {
        error = "cannot list " + folder.string() + ": " + ec.message();
        return false;
    }
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.level < b.level; });
    return true;
}

bool LevelFolder::WriteFileAtomically(const std::filesystem::path& file, const std::string& text,
                                      std::string& error) {
    std::filesystem::path temp = file;
    temp += ".tmp";
    {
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
        error = ec.message();
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace game
