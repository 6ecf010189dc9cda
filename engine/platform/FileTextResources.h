// Text resources read from files: "<root>/<path>.json". The level files can
// come from a folder of their own (the app's --levels DIR): then
// "Data/Levels/level_N" is "<DIR>/level_N.json". A file that cannot be read
// (a disk error, no permission) is no text, with a reason that says so; it
// is never taken for a shorter or empty text.
#pragma once

#include <cstdint>
#include <filesystem>

#include "engine/platform/ITextResources.h"
#include "engine/platform/posix/FileLayer.h"

namespace engine {

class FileTextResources final : public ITextResources {
public:
    static constexpr std::string_view kLevelsPrefix = "Data/Levels/";
    static constexpr std::string_view kExtension = ".json";
    // Larger files are refused rather than read.
    static constexpr std::uintmax_t kMaxBytes = 16u << 20;

    // `files` is the file system read through (a test's failing one); the
    // real one when null.
    explicit FileTextResources(std::filesystem::path root = DefaultRoot(),
                               std::filesystem::path levelsFolder = {}, IFileLayer* files = nullptr)
        : root_(std::move(root)),
          levels_(std::move(levelsFolder)),
          files_(files ? *files : PosixFiles()) {}

    TextResult Load(std::string_view path) const override;

    // The file a path maps to (no check that it exists); empty when refused.
    std::filesystem::path FileFor(std::string_view path) const;

    const std::filesystem::path& root() const { return root_; }
    const std::filesystem::path& levelsFolder() const { return levels_; }
    void levelsFolder(std::filesystem::path folder) { levels_ = std::move(folder); }

    static std::filesystem::path DefaultRoot();

private:
    std::filesystem::path root_;
    std::filesystem::path levels_;
    IFileLayer& files_;
};

}  // namespace engine
