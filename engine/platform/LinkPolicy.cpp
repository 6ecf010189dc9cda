/*
 * Checks a link in three steps, characters, then scheme, then what that scheme needs, and returns
 * the first reason to refuse it or an empty string.
 */
#include "engine/platform/LinkPolicy.h"

#include <array>
#include <cctype>

namespace engine {

std::string LinkRefusal(std::string_view url) {
    if (url.empty()) return "the link is empty";
    for (char c : url) {
        // Unsigned, since a signed char would make UTF-8 bytes negative and so refuse them as
        // control characters.
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7F) return "the link holds a space or a control character";
    }
    const std::size_t colon = url.find(':');
    if (colon == std::string_view::npos) return "the link has no scheme";
    std::string scheme;
    for (char c : url.substr(0, colon)) {
        scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    static constexpr std::array<std::string_view, 2> kWeb = {"http", "https"};
    for (std::string_view web : kWeb) {
        if (scheme == web) {
            const std::string_view rest = url.substr(colon + 1);
            if (rest.size() <= 2 || rest.substr(0, 2) != "//") return "a web link needs a host";
            return {};
        }
    }
    if (scheme == "mailto") {
        if (url.size() == colon + 1) return "a mail link needs an address";
        return {};
    }
    return "the scheme '" + scheme + "' is not opened (only http, https and mailto)";
}

}  // namespace engine
