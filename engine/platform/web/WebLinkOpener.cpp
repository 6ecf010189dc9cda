#include "engine/platform/web/WebLinkOpener.h"

#include <emscripten/emscripten.h>

#include <string>

#include "engine/platform/LinkPolicy.h"

namespace {

// With noopener the browser hands back no window even when it opens one, so
// a pop-up blocker's refusal cannot be seen from here.
EM_JS(void, perch_open_link, (const char* url),
      { window.open(UTF8ToString(url), "_blank", "noopener,noreferrer"); });

}  // namespace

namespace engine {

bool WebLinkOpener::OpenUrl(std::string_view url) {
    const std::string refusal = LinkRefusal(url);
    if (!refusal.empty()) {
        LogTo(log_, LogLevel::Warning,
              "[Links] not opening '" + std::string(url) + "': " + refusal);
        return false;
    }
    const std::string link(url);
    perch_open_link(link.c_str());
    return true;
}

}  // namespace engine
