/*
 * Cuts a byte stream into lines out of one reused block: Next scans the block for a line break and
 * has Fill read another when it has used this one up. Once Fill has met the end or an error it
 * answers false without reading again.
 */
#include "app/harness/control/ControlInput.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

ControlInput::ControlInput(ReadFn read, std::size_t keep) : read_(std::move(read)), keep_(keep) {}

ControlInput ControlInput::StandardInput(std::size_t keep) {
    return ControlInput(
        [](char* buffer, std::size_t size) -> ssize_t {
            for (;;) {
                const ssize_t n = ::read(STDIN_FILENO, buffer, size);
                if (n >= 0) return n;
                if (errno == EINTR) continue;
                if (errno != EAGAIN && errno != EWOULDBLOCK) return -1;
                // Left non-blocking by whoever shares it: wait for a line.
                pollfd wait{STDIN_FILENO, POLLIN, 0};
                // A signal during the endless wait is no failure; the loop simply reads again.
                if (::poll(&wait, 1, -1) < 0 && errno != EINTR) return -1;
            }
        },
        keep);
}

bool ControlInput::Fill() {
    if (ended_) return false;
    block_.resize(kBlock);
    for (;;) {
        const ssize_t n = read_(block_.data(), block_.size());
        if (n < 0 && errno == EINTR) continue;
        // The block shrinks to the bytes read, because Next takes its size as the end of the data.
        if (n > 0) {
            block_.resize(static_cast<std::size_t>(n));
            at_ = 0;
            return true;
        }
        if (n < 0) error_ = std::strerror(errno);
        ended_ = true;
        block_.clear();
        at_ = 0;
        return false;
    }
}

bool ControlInput::Next(std::string& line) {
    line.clear();
    bool any = false;
    for (;;) {
        if (at_ >= block_.size() && !Fill()) {
            if (!error_.empty()) line.clear();  // cut short by the error
            // With `any`, "a\nb" gives "a", "b", then false, and "a\n" gives no empty extra line.
            return any && error_.empty();
        }
        any = true;
        const char* start = block_.data() + at_;
        const std::size_t left = block_.size() - at_;
        const void* found = std::memchr(start, '\n', left);
        const std::size_t take =
            found ? static_cast<std::size_t>(static_cast<const char*>(found) - start) : left;
        // With keep 4, "abcdef" is stored as "abcd", while at_ still passes all six bytes.
        if (line.size() < keep_) line.append(start, std::min(take, keep_ - line.size()));
        at_ += take;
        if (found) {
            ++at_;
            return true;
        }
    }
}
