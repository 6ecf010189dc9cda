/*
 * Starts the opener program on an accepted link and returns without waiting for it. Its process id
 * goes into a list that the next call and the destructor poll, so finished children do not pile up
 * as zombies. A true result means the program was started, not that the link opened.
 */
#include "engine/platform/posix/XdgLinkOpener.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <string>

#include "engine/platform/LinkPolicy.h"

extern char** environ;

namespace engine {

XdgLinkOpener::~XdgLinkOpener() {
    Reap();
}

void XdgLinkOpener::Reap() {
    // WNOHANG keeps this from blocking: 0 means still running and stays listed, while a collected
    // pid or -1 drops the entry.
    std::erase_if(children_, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

bool XdgLinkOpener::OpenUrl(std::string_view url) {
    Reap();
    const std::string refusal = LinkRefusal(url);
    if (!refusal.empty()) {
        LogTo(log_, LogLevel::Warning,
              "[Links] not opening '" + std::string(url) + "': " + refusal);
        return false;
    }
    // argv needs writable, null-terminated strings, which a string_view does not promise.
    std::string program = program_;
    std::string link(url);
    char* argv[] = {program.data(), link.data(), nullptr};
    pid_t pid = 0;
    // The game blocks its stop signals for its own signal thread; the
    // opener must not inherit that.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
    const int rc = posix_spawnp(&pid, program.c_str(), nullptr, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    // posix_spawnp returns the error number itself, so errno is not consulted.
    if (rc != 0) {
        LogTo(log_, LogLevel::Error,
              "[Links] cannot start " + program_ + " for '" + link + "': " + std::strerror(rc));
        return false;
    }
    children_.push_back(pid);
    return true;
}

}  // namespace engine
