// A folder of level files, level_N.json for level number N (1 is the first
// level), as the game reads them. The generator writes records into one, and
// the level check reads one back.
//
// Writing never replaces a file the designer already has unless overwriting
// is allowed: a run whose level numbers would replace files is refused as a
// whole, before any record is made. Each file is written to a temporary name
// and renamed, so a file is either the old one or the whole new one.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/posix/FileLayer.h"
#include "game/tools/LevelEditor.h"

namespace game {

class LevelFolder final : public LevelOutput {
public:
    // `files` is the file system the folder is looked at through before
    // anything is written (a test's failing one); the real one by default.
    LevelFolder(std::filesystem::path folder, bool overwrite,
                engine::IFileLayer& files = engine::PosixFiles())
        : folder_(std::move(folder)), overwrite_(overwrite), files_(files) {}

    const std::filesystem::path& folder() const { return folder_; }

    bool Prepare(const std::vector<int>& levels, ToolLog& log) override;
    bool Write(const GeneratedLevel& record, ToolLog& log) override;

    struct Entry {
        int level = 0;
        std::filesystem::path file;
    };
    // The level files of a folder, by level number; other files are left out.
    // False with the reason when the folder cannot be listed (a read error
    // half-way too: a part of the folder is not taken for all of it).
    static bool List(const std::filesystem::path& folder, std::vector<Entry>& entries,
                     std::string& error, engine::IFileLayer& files = engine::PosixFiles());

    // Writes `text` to `file` through a temporary file in the same folder.
    static bool WriteFileAtomically(const std::filesystem::path& file, const std::string& text,
                                    std::string& error);

private:
    std::filesystem::path folder_;
    bool overwrite_;
    engine::IFileLayer& files_;
};

}  // namespace game
