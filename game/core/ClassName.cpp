#include "game/core/ClassName.h"

#include <cctype>
#include <cstring>

namespace game {
namespace {

// Reads one <source-name> (a length, then that many characters) at `at`.
bool SourceName(const char* s, std::size_t n, std::size_t& at, std::string& out) {
    if (at >= n || !std::isdigit(static_cast<unsigned char>(s[at]))) return false;
    std::size_t len = 0;
    while (at < n && std::isdigit(static_cast<unsigned char>(s[at]))) {
        len = len * 10 + std::size_t(s[at] - '0');
        if (len > n) return false;
        ++at;
    }
    if (len == 0 || len > n - at) return false;
    out.assign(s + at, len);
    at += len;
    return true;
}

}  // namespace

std::string UnqualifiedClassName(const char* mangled) {
    const std::size_t n = std::strlen(mangled);
    std::size_t at = 0;
    std::string last;
    if (n > 0 && mangled[0] == 'N') {
        // A nested name: N <prefix names> <name> E, or St for std:: first.
        at = 1;
        if (at + 1 < n && mangled[at] == 'S' && mangled[at + 1] == 't') at += 2;
        const bool inStd = at > 1;
        std::string part;
        int parts = 0;
        while (at < n && mangled[at] != 'E') {
            if (!SourceName(mangled, n, at, part)) return mangled;
            last = part;
            ++parts;
        }
        if (at + 1 != n || parts + int(inStd) < 2) return mangled;
        return last;
    }
    if (!SourceName(mangled, n, at, last) || at != n) return mangled;
    return last;
}

}  // namespace game
