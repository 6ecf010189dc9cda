#include "engine/platform/posix/DataFolder.h"

#include <cstdlib>
#include <system_error>

namespace engine {

std::filesystem::path DefaultDataFolder() {
    // The XDG rules ignore a relative XDG_DATA_HOME.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
        return std::filesystem::path(xdg) / "perch";
    }
    if (const char* home = std::getenv("HOME"); home && home[0] != '\0') {
        return std::filesystem::path(home) / ".local" / "share" / "perch";
    }
    // A working folder that cannot be named (removed meanwhile) leaves the
    // name relative to it.
    std::error_code ec;
    const std::filesystem::path here = std::filesystem::current_path(ec);
    return (ec ? std::filesystem::path() : here) / "perch-data";
}

}  // namespace engine
