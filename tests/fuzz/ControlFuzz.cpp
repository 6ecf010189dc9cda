// Feeds random request lines to the control protocol of one running game.
// Every line must get exactly one well-formed reply, and nothing may crash.
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string_view>

#include "app/harness/GameHost.h"
#include "app/harness/control/ControlSession.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static GameHost* host = new GameHost(GameHostSetup{});
    // Short frame requests keep each input fast; the parser is what is under test.
    static ControlSession session(*host, /*maxFrames=*/30);
    std::string_view all(reinterpret_cast<const char*>(data), size);
    while (!all.empty()) {
        const size_t nl = all.find('\n');
        const std::string_view line = all.substr(0, nl);
        const std::string reply = session.HandleLine(line);
        const auto parsed = nlohmann::json::parse(reply, nullptr, false);
        if (parsed.is_discarded() || !parsed.is_object() || !parsed.contains("ok")) std::abort();
        if (nl == std::string_view::npos) break;
        all.remove_prefix(nl + 1);
    }
    return 0;
}
