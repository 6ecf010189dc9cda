// The control session's line reader: the fuzzer's bytes are the input, cut
// into reads of sizes the first bytes choose, with a read error after a
// chosen read. The lines given are exactly the input's complete lines (and,
// at a clean end, the last unterminated one), each cut to the bound; a read
// error ends the input and drops the line it cut short.
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "app/harness/control/ControlInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    const std::size_t keep = 1 + data[0] % 64;
    const std::size_t failAt = data[1];  // the read that fails; 0: none
    const std::size_t step = 1 + data[2] % 32;
    const std::string_view text(reinterpret_cast<const char*>(data) + 3, size - 3);

    // The reads: sizes cycle from `step` up, so that line ends fall anywhere.
    std::size_t at = 0, reads = 0, delivered = 0;
    bool failed = false;
    ControlInput input(
        [&](char* buffer, std::size_t room) -> ssize_t {
            ++reads;
            if (failAt != 0 && reads == failAt) {
                failed = true;
                errno = EIO;
                return -1;
            }
            if (reads % 7 == 3) {  // an interrupted read, tried again
                errno = EINTR;
                return -1;
            }
            const std::size_t n = std::min({room, text.size() - at, step + reads % 5});
            std::memcpy(buffer, text.data() + at, n);
            at += n;
            delivered = at;
            return static_cast<ssize_t>(n);
        },
        keep);
    std::vector<std::string> got;
    for (std::string line; input.Next(line);) {
        if (line.size() > keep) std::abort();
        got.push_back(line);
    }
    if (failed != !input.error().empty()) std::abort();

    // What it should have given: the lines of what was delivered.
    const std::string_view seen = text.substr(0, delivered);
    std::vector<std::string> want;
    std::size_t from = 0;
    for (;;) {
        const std::size_t nl = seen.find('\n', from);
        if (nl == std::string_view::npos) break;
        want.emplace_back(seen.substr(from, std::min(nl - from, keep)));
        from = nl + 1;
    }
    if (!failed && from < seen.size()) {
        want.emplace_back(seen.substr(from, std::min(seen.size() - from, keep)));
    }
    if (got != want) std::abort();
    std::string more;
    if (input.Next(more)) std::abort();  // nothing after the end
    return 0;
}
