/*
 * Walks the path part by part and returns the first reason to refuse it, or an empty string when
 * no part is empty, "." or "..".
 */
#include "engine/platform/ITextResources.h"

namespace engine {

std::string ResourcePathRefusal(std::string_view path) {
    if (path.empty()) return "the resource path is empty";
    if (path.front() == '/') return "the resource path '" + std::string(path) + "' is absolute";
    if (path.find('\\') != std::string_view::npos || path.find('\0') != std::string_view::npos) {
        return "the resource path '" + std::string(path) + "' holds '\\' or a NUL";
    }
    std::size_t start = 0;
    // The `<=` lets a trailing slash be seen: for "a/" start becomes 2, equal to the size, and the
    // empty last part is refused.
    while (start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::size_t end = slash == std::string_view::npos ? path.size() : slash;
        const std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") {
            return "the resource path '" + std::string(path) + "' leaves or skips a folder";
        }
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return {};
}

}  // namespace engine
