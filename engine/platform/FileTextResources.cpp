/*
 * Maps resource names to files and loads them whole. Both FileFor and Load check the name first,
 * and Load reports each failure it detects as a Missing result with a reason.
 */
#include "engine/platform/FileTextResources.h"

#include <fstream>
#include <sstream>
#include <system_error>

namespace engine {

std::filesystem::path FileTextResources::DefaultRoot() {
#ifdef PERCH_ASSETS_DIR
    return PERCH_ASSETS_DIR;
#else
    // Relative, so it depends on the working directory.
    return "assets";
#endif
}

std::filesystem::path FileTextResources::FileFor(std::string_view path) const {
    if (!ResourcePathRefusal(path).empty()) return {};
    std::string name(path);
    name += kExtension;
    // The extension is already appended, so only the prefix is cut: with folder "lv",
    // "Data/Levels/level_3" becomes "lv/level_3.json". With no folder set, the same name stays
    // under the root.
    if (!levels_.empty() && path.substr(0, kLevelsPrefix.size()) == kLevelsPrefix) {
        return levels_ / name.substr(kLevelsPrefix.size());
    }
    return root_ / name;
}

TextResult FileTextResources::Load(std::string_view path) const {
    const std::string refusal = ResourcePathRefusal(path);
    if (!refusal.empty()) return TextResult::Missing(refusal);
    const std::filesystem::path file = FileFor(path);
    std::error_code ec;
    // Passing ec keeps a filesystem error from throwing; it counts as not a file.
    if (!std::filesystem::is_regular_file(file, ec)) {
        return TextResult::Missing("no text resource '" + std::string(path) + "' (" +
                                   file.string() + " is not a file)");
    }
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec || size > kMaxBytes) {
        return TextResult::Missing("text resource '" + std::string(path) + "' at " + file.string() +
                                   " is unreadable or too large");
    }
    // Binary mode keeps line endings as stored.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in && !in.eof()) {
        return TextResult::Missing("could not read " + file.string());
    }
    return TextResult{text.str(), {}};
}

}  // namespace engine
