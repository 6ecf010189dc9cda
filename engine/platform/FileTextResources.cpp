#include "engine/platform/FileTextResources.h"

#include <fstream>
#include <sstream>
#include <system_error>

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
    if (!moved_.files.empty() && !folder.empty() && path.size() > folder.size() &&
        path.starts_with(folder) && path[folder.size()] == '/') {
        return moved_.files / name.substr(folder.size() + 1);
    }
    return root_ / name;
}

TextResult FileTextResources::Load(std::string_view path) const {
    const std::string refusal = ResourcePathRefusal(path);
    if (!refusal.empty()) return TextResult::Missing(refusal);
    const std::filesystem::path file = FileFor(path);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        return TextResult::Missing("no text resource '" + std::string(path) + "' (" +
                                   file.string() + " is not a file)");
    }
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec || size > kMaxBytes) {
        return TextResult::Missing("text resource '" + std::string(path) + "' at " + file.string() +
                                   " is unreadable or too large");
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in && !in.eof()) {
        return TextResult::Missing("could not read " + file.string());
    }
    return TextResult{text.str(), {}};
}

}  // namespace engine
