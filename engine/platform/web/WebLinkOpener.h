// Links from the page open in a new tab, after the same refusal of anything
// but http(s) and mailto links as on the desktop (LinkPolicy). The new tab
// gets no handle on the game's page. Web build only.
#pragma once

#include "engine/platform/ILinkOpener.h"
#include "engine/platform/ILog.h"

namespace engine {

class WebLinkOpener final : public ILinkOpener {
public:
    explicit WebLinkOpener(ILog* log) : log_(log) {}
    bool OpenUrl(std::string_view url) override;

private:
    ILog* log_;
};

}  // namespace engine
