// Opens links with the desktop's xdg-open, started directly (no shell sees
// the link) after the link policy has accepted it.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "engine/platform/ILinkOpener.h"
#include "engine/platform/ILog.h"

namespace engine {

class XdgLinkOpener final : public ILinkOpener {
public:
    explicit XdgLinkOpener(ILog* log = nullptr, std::string program = "xdg-open")
        : log_(log), program_(std::move(program)) {}
    ~XdgLinkOpener() override;

    bool OpenUrl(std::string_view url) override;

private:
    // Collects the opener processes that have finished.
    void Reap();

    ILog* log_;
    std::string program_;
    std::vector<pid_t> children_;
};

}  // namespace engine
