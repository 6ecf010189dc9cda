/*
 * Builds the path from the environment and creates nothing; without a usable variable it falls
 * back to perch-data in the current folder.
 */
#include "engine/platform/posix/DataFolder.h"

#include <cstdlib>

namespace engine {

std::filesystem::path DefaultDataFolder() {
    // The XDG rules ignore a relative XDG_DATA_HOME.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
        return std::filesystem::path(xdg) / "perch";
    }
    // An empty HOME counts as unset.
    if (const char* home = std::getenv("HOME"); home && home[0] != '\0') {
        return std::filesystem::path(home) / ".local" / "share" / "perch";
    }
    return std::filesystem::current_path() / "perch-data";
}

}  // namespace engine
