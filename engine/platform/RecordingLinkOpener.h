// Remembers every link the game asked to open and answers as the desktop
// would: the same links are refused, with the same log line.
#pragma once

#include <string>
#include <vector>

#include "engine/platform/ILinkOpener.h"
#include "engine/platform/ILog.h"

namespace engine {

struct LinkRequest {
    std::string url;
    bool opened = false;
};

class RecordingLinkOpener final : public ILinkOpener {
public:
    explicit RecordingLinkOpener(ILog* log = nullptr) : log_(log) {}

    bool OpenUrl(std::string_view url) override;

    const std::vector<LinkRequest>& requests() const { return requests_; }
    // The links that were opened, in order.
    std::vector<std::string> opened() const;
    void Clear() { requests_.clear(); }

private:
    ILog* log_;
    std::vector<LinkRequest> requests_;
};

}  // namespace engine
