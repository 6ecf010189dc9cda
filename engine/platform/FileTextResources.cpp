/*
 * Turns a resource path into a .json file name and reads that file whole, up to a size limit. Load
 * checks the path itself before calling FileFor, because FileFor shows a refusal only as an empty
 * result, without the reason. Failed reads come back as Missing results whose text tells an absent
 * file from an oversized or unreadable one.
 */
#include "engine/platform/FileTextResources.h"

#include "engine/platform/posix/AtomicFile.h"

namespace engine {

std::filesystem::path FileTextResources::DefaultRoot() {
#ifdef PERCH_ASSETS_DIR
    return PERCH_ASSETS_DIR;
#else
    return "assets";
#endif
}

std::filesystem::path FileTextResources::FileFor(std::string_view path) const {
    if (!ResourcePathRefusal(path).empty()) return {};
    std::string name(path);
    name += kExtension;
    const std::string_view folder = moved_.resources;
    // The slash test keeps a neighbour such as "Data/LevelsOld/x" under the root, and the length
    // test makes path[folder.size()] a valid index.
    if (!moved_.files.empty() && !folder.empty() && path.size() > folder.size() &&
        path.starts_with(folder) && path[folder.size()] == '/') {
        // With folder "Data/Levels" (11 characters) the +1 also drops the slash:
        // "Data/Levels/level_3.json" leaves "level_3.json".
        return moved_.files / name.substr(folder.size() + 1);
    }
    return root_ / name;
}

TextResult FileTextResources::Load(std::string_view path) const {
    const std::string refusal = ResourcePathRefusal(path);
    if (!refusal.empty()) return TextResult::Missing(refusal);
    const std::filesystem::path file = FileFor(path);
    // A read error is an answer, never a short text: a stream would end at
    // the failing read as if the file ended there.
    FileRead read = ReadBoundedFile(files_, file, kMaxBytes);
    switch (read.status) {
        case ReadStatus::Ok:
            return TextResult{std::move(read.text), {}};
        case ReadStatus::Missing:
        case ReadStatus::NotRegular:
            return TextResult::Missing("no text resource '" + std::string(path) + "' (" +
                                       file.string() + " is not a file)");
        case ReadStatus::TooLarge:
            return TextResult::Missing("text resource '" + std::string(path) + "' is too large (" +
                                       read.error + ")");
        case ReadStatus::IoError:
            break;
    }
    return TextResult::Missing("text resource '" + std::string(path) + "' cannot be read now (" +
                               read.error + ")");
}

}  // namespace engine
