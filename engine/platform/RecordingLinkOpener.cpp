/*
 * Judges each link with LinkRefusal, logs a refusal and records the request with its outcome; no
 * link is really opened.
 */
#include "engine/platform/RecordingLinkOpener.h"

#include "engine/platform/LinkPolicy.h"

namespace engine {

bool RecordingLinkOpener::OpenUrl(std::string_view url) {
    const std::string refusal = LinkRefusal(url);
    if (!refusal.empty()) {
        LogTo(log_, LogLevel::Warning,
              "[Links] not opening '" + std::string(url) + "': " + refusal);
    }
    // Refused links are recorded too, with their flag false, and opened() filters them out.
    requests_.push_back(LinkRequest{std::string(url), refusal.empty()});
    return refusal.empty();
}

std::vector<std::string> RecordingLinkOpener::opened() const {
    std::vector<std::string> out;
    for (const LinkRequest& request : requests_) {
        if (request.opened) out.push_back(request.url);
    }
    return out;
}

}  // namespace engine
