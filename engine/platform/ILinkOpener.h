// Opens a web or mail link outside the game (the store page, a social page).
#pragma once

#include <string_view>

namespace engine {

class ILinkOpener {
public:
    virtual ~ILinkOpener() = default;
    // True when the link was handed on; false (with a log line) when it was
    // refused or could not be started.
    virtual bool OpenUrl(std::string_view url) = 0;
};

}  // namespace engine
