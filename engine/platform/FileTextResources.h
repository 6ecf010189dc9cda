// Text resources read from files: "<root>/<path>.json". One resource folder
// can come from a folder of files of its own (the game's level files from the
// app's --levels DIR): with {"Data/Levels", DIR}, "Data/Levels/level_N" is
// "<DIR>/level_N.json". A file that cannot be read (a disk error, no
// permission) is no text, with a reason that says so; it is never taken for
// a shorter or empty text.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/platform/ITextResources.h"
#include "engine/platform/posix/FileLayer.h"

namespace engine {

// A resource folder whose files are somewhere else than under the root.
struct MovedFolder {
    std::string resources;        // the resource folder, e.g. "Data/Levels"
    std::filesystem::path files;  // where its files are; empty: under the root
};

class FileTextResources final : public ITextResources {
public:
    static constexpr std::string_view kExtension = ".json";
    // Larger files are refused rather than read.
    static constexpr std::uintmax_t kMaxBytes = 16u << 20;

    // `files` is the file system read through (a test's failing one); the
    // real one when null.
    explicit FileTextResources(std::filesystem::path root = DefaultRoot(), MovedFolder moved = {},
                               IFileLayer* files = nullptr)
        : root_(std::move(root)), moved_(std::move(moved)), files_(files ? *files : PosixFiles()) {}

    TextResult Load(std::string_view path) const override;

    // The file a path maps to (no check that it exists); empty when refused.
    std::filesystem::path FileFor(std::string_view path) const;

    const std::filesystem::path& root() const { return root_; }
    const MovedFolder& movedFolder() const { return moved_; }
    void movedFolder(MovedFolder moved) { moved_ = std::move(moved); }

    static std::filesystem::path DefaultRoot();

private:
    std::filesystem::path root_;
    MovedFolder moved_;
    IFileLayer& files_;
};

}  // namespace engine
